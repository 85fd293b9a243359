// Sorting-based order statistics and the small sample kernels.
#include "vorlane/functions/order_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vorlane::functions {

using core::CellError;
using core::Value;
using core::ValueKind;

namespace {

// IEEE total order for the values that occur (no NaN in practice): −0 before +0.
bool total_less(double a, double b) noexcept {
  if (a < b) return true;
  if (a == b) return std::signbit(a) && !std::signbit(b);
  return false;
}

constexpr std::size_t kInsertionSortLimit = 20;

// Interpolates at a zero-based rank r of a sorted list.
NumberOutcome interpolate(const std::vector<double>& x, double r) {
  const double fl = std::floor(r);
  std::size_t i = 0;
  if (fl > 0) {
    i = fl >= static_cast<double>(std::numeric_limits<std::size_t>::max()) ? std::numeric_limits<std::size_t>::max()
                                                                          : static_cast<std::size_t>(fl);
  }
  if (i >= x.size()) return std::unexpected(CellError::Num);
  const double f = r - fl;
  if (f > 0 && i + 1 < x.size()) return f * (x[i + 1] - x[i]) + x[i];
  return x[i];
}

void sort_if_needed(std::vector<double>& list) {
  if (list.size() > 1) sort_numbers(list);
}

}  // namespace

void sort_numbers(std::span<double> xs) noexcept {
  if (xs.size() <= kInsertionSortLimit) {
    for (std::size_t i = 1; i < xs.size(); ++i) {
      const double v = xs[i];
      std::size_t j = i;
      while (j > 0 && total_less(v, xs[j - 1])) {
        xs[j] = xs[j - 1];
        --j;
      }
      xs[j] = v;
    }
    return;
  }
  std::sort(xs.begin(), xs.end(), total_less);
}

void stable_sort_numbers(std::span<double> xs) {
  if (xs.size() <= kInsertionSortLimit) {
    sort_numbers(xs);  // insertion sort is stable
    return;
  }
  std::stable_sort(xs.begin(), xs.end(), total_less);
}

NumberOutcome percentile_inclusive(std::vector<double> list, double p) {
  if (list.empty() || !(p >= 0.0 && p <= 1.0)) return std::unexpected(CellError::Num);
  sort_if_needed(list);
  return interpolate(list, p * static_cast<double>(list.size() - 1));
}

NumberOutcome percentile_exclusive(std::vector<double> list, double p) {
  if (!(p > 0.0 && p < 1.0) || list.empty()) return std::unexpected(CellError::Num);
  const double r1 = p * static_cast<double>(list.size() + 1);
  if (!(r1 >= 1.0 && r1 <= static_cast<double>(list.size()))) return std::unexpected(CellError::Num);
  sort_if_needed(list);
  return interpolate(list, r1 - 1.0);
}

NumberOutcome quartile_inclusive(std::vector<double> list, double q) {
  q = std::trunc(q);
  if (!(q >= 0.0 && q <= 4.0)) return std::unexpected(CellError::Num);
  return percentile_inclusive(std::move(list), q * 0.25);
}

NumberOutcome quartile_exclusive(std::vector<double> list, double q) {
  q = std::trunc(q);
  if (!(q >= 1.0 && q <= 3.0)) return std::unexpected(CellError::Num);
  return percentile_exclusive(std::move(list), q * 0.25);
}

NumberOutcome kth_value(std::vector<double> list, double k, bool largest) {
  k = std::ceil(k);
  const double n = static_cast<double>(list.size());
  if (std::isnan(k) || k < 1.0 || k > n) return std::unexpected(CellError::Num);
  sort_if_needed(list);
  const auto ki = static_cast<std::size_t>(k);
  return largest ? list[list.size() - ki] : list[ki - 1];
}

NumberOutcome median_of(std::vector<double> list) {
  const std::size_t n = list.size();
  if (n == 0) return std::unexpected(CellError::Num);
  if (n == 1) return list[0];
  sort_numbers(list);
  if (n % 2 == 1) return list[n / 2];
  const double b = list[n / 2];
  const double c = list[n / 2 - 1];
  constexpr double kHalfMax = 8.988465674311579e307;
  if (std::fabs(b) <= kHalfMax && std::fabs(c) <= kHalfMax) return (b + c) * 0.5;
  return b * 0.5 + c * 0.5;
}

std::vector<double> mode_values(std::span<const double> numbers) {
  // Group equal values by sorting (value, first position) pairs; O(n log n) on any input.
  struct Entry {
    double key;  // the value with −0 folded into +0
    std::size_t pos;
  };
  std::vector<Entry> entries;
  entries.reserve(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (std::isnan(numbers[i])) continue;  // never equal to anything, so never a mode
    entries.push_back({numbers[i] + 0.0, i});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key || (a.key == b.key && a.pos < b.pos); });
  std::size_t best = 1;
  std::vector<std::size_t> firsts;  // first positions of the values with the best count
  for (std::size_t i = 0; i < entries.size();) {
    std::size_t j = i + 1;
    while (j < entries.size() && entries[j].key == entries[i].key) ++j;
    const std::size_t count = j - i;
    if (count > best) {
      best = count;
      firsts.clear();
    }
    if (count == best && count >= 2) firsts.push_back(entries[i].pos);
    i = j;
  }
  std::sort(firsts.begin(), firsts.end());
  std::vector<double> out;
  out.reserve(firsts.size());
  for (std::size_t pos : firsts) out.push_back(numbers[pos]);
  return out;
}

NumberOutcome mode_single(std::span<const double> numbers) {
  auto modes = mode_values(numbers);
  if (modes.empty()) return std::unexpected(CellError::NA);
  return modes.front();
}

NumberOutcome sample_variance(std::span<const double> numbers) {
  const std::size_t n = numbers.size();
  if (n < 2) return std::unexpected(CellError::Div0);
  double sum = -0.0;
  for (double x : numbers) sum += x;
  const double mean = sum / static_cast<double>(n);
  double ss = 0.0;
  for (double x : numbers) ss += (x - mean) * (x - mean);
  return ss / static_cast<double>(n - 1);
}

double percent_rank_of(std::span<const double> sorted, bool exclusive, double count, double x) noexcept {
  const auto below = std::lower_bound(sorted.begin(), sorted.end(), x, [](double a, double b) { return a < b; });
  const double c = static_cast<double>(below - sorted.begin());
  if (exclusive) return (c + 1.0) / (count + 1.0);
  if (count <= 1.0) return 1.0;
  return c / (count - 1.0);
}

std::expected<PairedNumbers, CellError> paired_numbers(const Value& first, const Value& second) {
  const std::span<const Value> a = first.is_array() ? std::span<const Value>(first.as_array().data)
                                                    : std::span<const Value>(&first, 1);
  const std::span<const Value> b = second.is_array() ? std::span<const Value>(second.as_array().data)
                                                     : std::span<const Value>(&second, 1);
  if (a.size() != b.size()) return std::unexpected(CellError::NA);
  PairedNumbers out;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].is_error()) return std::unexpected(a[i].as_error());
    if (b[i].is_error()) return std::unexpected(b[i].as_error());
    if (a[i].is_number() && b[i].is_number()) {
      out.x.push_back(a[i].as_number());
      out.y.push_back(b[i].as_number());
    }
  }
  return out;
}

std::optional<CellError> append_mode_numbers(const Value& arg, std::vector<double>& out) {
  switch (arg.kind()) {
    case ValueKind::Empty: return CellError::Value;
    case ValueKind::Number: out.push_back(arg.as_number()); return std::nullopt;
    case ValueKind::Text:
    case ValueKind::Bool: return std::nullopt;
    case ValueKind::Error: return arg.as_error();
    case ValueKind::Array:
      for (const Value& v : arg.as_array().data) {
        if (v.is_number()) {
          out.push_back(v.as_number());
        } else if (v.is_error()) {
          return v.as_error();
        }
      }
      return std::nullopt;
  }
  return std::nullopt;
}

std::expected<std::vector<double>, CellError> mode_numbers(std::span<const Value> args) {
  std::vector<double> out;
  for (const Value& v : args) {
    if (auto err = append_mode_numbers(v, out)) return std::unexpected(*err);
  }
  return out;
}

std::expected<std::vector<double>, CellError> mode_numbers(std::span<const CallArg> args) {
  std::vector<double> out;
  for (const CallArg& a : args) {
    if (auto err = append_mode_numbers(a.value, out)) return std::unexpected(*err);
  }
  return out;
}

std::expected<PairedNumbers, CellError> paired_numbers(std::span<const CallArg> args, std::size_t i, std::size_t j) {
  if (i >= args.size() || j >= args.size()) return std::unexpected(CellError::Value);
  return paired_numbers(args[i].value, args[j].value);
}

}  // namespace vorlane::functions
