// Averages, spread, extremes and counts, and the deviation, shape and frequency functions.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "stats/stats_functions.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/order_stats.hpp"

namespace vorlane::functions::stats {

using core::CellError;
using core::ValueKind;

namespace {

using Numbers = FnExpected<std::vector<double>>;

double sum_of(const std::vector<double>& xs) {
  double s = 0.0;
  for (double x : xs) s += x;
  return s;
}

// The mean, then the sum of squared deviations from it (two passes).
struct Spread {
  double n;
  double mean;
  double ss;
};

Spread spread_of(const std::vector<double>& xs) {
  const double n = static_cast<double>(xs.size());
  const double mean = sum_of(xs) / n;
  double ss = 0.0;
  for (double x : xs) ss += (x - mean) * (x - mean);
  return {n, mean, ss};
}

Value average_of(const Numbers& xs) {
  if (!xs) return result_to_value(xs.error());
  if (xs->empty()) return result_to_value(CellError::Div0);
  return number_result(sum_of(*xs) / static_cast<double>(xs->size()));
}

// Variance or standard deviation: sample (n − 1) or population (n) divisor.
Value variance_of(const Numbers& xs, bool sample, bool root) {
  if (!xs) return result_to_value(xs.error());
  if (xs->size() < (sample ? 2u : 1u)) return result_to_value(CellError::Div0);
  const Spread s = spread_of(*xs);
  const double v = s.ss / (sample ? s.n - 1.0 : s.n);
  return number_result(root ? std::sqrt(v) : v);
}

Value extreme_of(const Numbers& xs, bool largest) {
  if (!xs) return result_to_value(xs.error());
  if (xs->empty()) return number_result(0.0);
  double m = largest ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  for (double x : *xs) {
    if (std::isnan(x)) continue;
    if (largest ? x > m : x < m) m = x;
  }
  return number_result(m);
}

bool is_empty_text(const Value& v) { return v.is_text() && v.as_text().empty(); }

}  // namespace

Value fn_average(Args args, FunctionContext&) { return average_of(collect_numbers(args)); }
Value fn_averagea(Args args, FunctionContext&) { return average_of(collect_numbers_a(args)); }

Value fn_median(Args args, FunctionContext&) {
  auto xs = collect_numbers(args);
  if (!xs) return result_to_value(xs.error());
  return number_result(median_of(std::move(*xs)));
}

Value fn_mode_sngl(Args args, FunctionContext&) {
  auto xs = mode_numbers(args);
  if (!xs) return result_to_value(xs.error());
  return number_result(mode_single(*xs));
}

Value fn_mode_mult(Args args, FunctionContext&) {
  auto xs = mode_numbers(args);
  if (!xs) return result_to_value(xs.error());
  const std::vector<double> modes = mode_values(*xs);
  if (modes.empty()) return result_to_value(CellError::NA);
  std::vector<Value> cells;
  cells.reserve(modes.size());
  for (double m : modes) cells.push_back(number_result(m));
  const std::uint64_t rows = cells.size();
  return array_result(rows, 1, std::move(cells));
}

Value fn_stdev_s(Args args, FunctionContext&) { return variance_of(collect_numbers(args), true, true); }
Value fn_stdev_p(Args args, FunctionContext&) { return variance_of(collect_numbers(args), false, true); }
Value fn_stdeva(Args args, FunctionContext&) { return variance_of(collect_numbers_a(args), true, true); }
Value fn_stdevpa(Args args, FunctionContext&) { return variance_of(collect_numbers_a(args), false, true); }
Value fn_var_s(Args args, FunctionContext&) { return variance_of(collect_numbers(args), true, false); }
Value fn_var_p(Args args, FunctionContext&) { return variance_of(collect_numbers(args), false, false); }
Value fn_vara(Args args, FunctionContext&) { return variance_of(collect_numbers_a(args), true, false); }
Value fn_varpa(Args args, FunctionContext&) { return variance_of(collect_numbers_a(args), false, false); }

Value fn_min(Args args, FunctionContext&) { return extreme_of(collect_numbers(args), false); }
Value fn_mina(Args args, FunctionContext&) { return extreme_of(collect_numbers_a(args), false); }
Value fn_max(Args args, FunctionContext&) { return extreme_of(collect_numbers(args), true); }
Value fn_maxa(Args args, FunctionContext&) { return extreme_of(collect_numbers_a(args), true); }

Value fn_count(Args args, FunctionContext&) {
  double count = 0;
  for (const CallArg& a : args) {
    const Value& v = a.value;
    switch (v.kind()) {
      case ValueKind::Number: count += 1; break;
      case ValueKind::Array:
        for (const Value& e : v.as_array().data) count += e.is_number() ? 1 : 0;
        break;
      case ValueKind::Bool: count += a.from_reference ? 0 : 1; break;
      case ValueKind::Text:
        if (!a.from_reference && core::parse_typed_number(core::utf8::trim(v.as_text()), false)) count += 1;
        break;
      default: break;
    }
  }
  return number_result(count);
}

Value fn_counta(Args args, FunctionContext&) {
  double count = 0;
  for (const CallArg& a : args) {
    const Value& v = a.value;
    if (v.is_empty()) {
      count += a.from_reference ? 0 : 1;
    } else if (v.is_array()) {
      for (const Value& e : v.as_array().data) count += e.is_empty() ? 0 : 1;
    } else {
      count += 1;
    }
  }
  return number_result(count);
}

Value fn_countblank(Args args, FunctionContext&) {
  const Value& v = args[0].value;
  double count = 0;
  if (v.is_empty() || is_empty_text(v)) {
    count = 1;
  } else if (v.is_array()) {
    for (const Value& e : v.as_array().data) count += (e.is_empty() || is_empty_text(e)) ? 1 : 0;
  }
  return number_result(count);
}

Value fn_devsq(Args args, FunctionContext&) {
  auto xs = collect_numbers(args);
  if (!xs) return result_to_value(xs.error());
  if (xs->empty()) return result_to_value(CellError::Num);
  return number_result(spread_of(*xs).ss);
}

Value fn_avedev(Args args, FunctionContext&) {
  auto xs = collect_numbers(args);
  if (!xs) return result_to_value(xs.error());
  if (xs->empty()) return result_to_value(CellError::Num);
  const double n = static_cast<double>(xs->size());
  const double mean = sum_of(*xs) / n;
  double s = 0.0;
  for (double x : *xs) s += std::fabs(x - mean);
  return number_result(s / n);
}

Value fn_geomean(Args args, FunctionContext&) {
  auto xs = collect_numbers(args);
  if (!xs) return result_to_value(xs.error());
  if (xs->empty()) return result_to_value(CellError::Num);
  if (std::any_of(xs->begin(), xs->end(), [](double x) { return !(x > 0.0); })) return result_to_value(CellError::Num);
  double s = 0.0;
  for (double x : *xs) s += std::log(x);
  return number_result(std::exp(s / static_cast<double>(xs->size())));
}

Value fn_harmean(Args args, FunctionContext&) {
  auto xs = collect_numbers(args);
  if (!xs) return result_to_value(xs.error());
  if (xs->empty()) return result_to_value(CellError::Num);
  if (std::any_of(xs->begin(), xs->end(), [](double x) { return !(x > 0.0); })) return result_to_value(CellError::Num);
  double s = 0.0;
  for (double x : *xs) s += 1.0 / x;
  return number_result(static_cast<double>(xs->size()) / s);
}

Value fn_trimmean(Args args, FunctionContext&) {
  auto xs = value_numbers(args[0].value);
  if (!xs) return result_to_value(xs.error());
  auto percent = arg_number(args, 1);
  if (!percent) return result_to_value(percent.error());
  const std::size_t n = xs->size();
  if (!(*percent >= 0.0 && *percent < 1.0) || n == 0) return result_to_value(CellError::Num);
  const double f = std::floor(*percent * static_cast<double>(n) * 0.5);
  const auto drop = static_cast<std::size_t>(f);
  stable_sort_numbers(*xs);
  if (n <= 2 * drop) return result_to_value(CellError::Div0);
  double s = 0.0;
  for (std::size_t i = drop; i < n - drop; ++i) s += (*xs)[i];
  return number_result(s / static_cast<double>(n - 2 * drop));
}

Value fn_kurt(Args args, FunctionContext&) {
  auto xs = collect_numbers(args);
  if (!xs) return result_to_value(xs.error());
  if (xs->size() < 4) return result_to_value(CellError::Div0);
  const Spread sp = spread_of(*xs);
  const double s2 = sp.ss / (sp.n - 1.0);
  if (s2 == 0.0) return result_to_value(CellError::Div0);
  const double s = std::sqrt(s2);
  double s4 = 0.0;
  for (double x : *xs) {
    const double z = (x - sp.mean) / s;
    s4 += z * z * z * z;
  }
  const double n = sp.n;
  return number_result(s4 * n * (n + 1.0) / ((n - 1.0) * (n - 2.0) * (n - 3.0)) -
                       3.0 * (n - 1.0) * (n - 1.0) / ((n - 2.0) * (n - 3.0)));
}

Value fn_skew(Args args, FunctionContext&) {
  auto xs = collect_numbers(args);
  if (!xs) return result_to_value(xs.error());
  if (xs->size() < 3) return result_to_value(CellError::Div0);
  const Spread sp = spread_of(*xs);
  const double s2 = sp.ss / (sp.n - 1.0);
  if (s2 == 0.0) return result_to_value(CellError::Div0);
  const double s = std::sqrt(s2);
  double s3 = 0.0;
  for (double x : *xs) {
    const double z = (x - sp.mean) / s;
    s3 += z * z * z;
  }
  return number_result(sp.n / ((sp.n - 1.0) * (sp.n - 2.0)) * s3);
}

Value fn_skew_p(Args args, FunctionContext&) {
  auto xs = collect_numbers(args);
  if (!xs) return result_to_value(xs.error());
  if (xs->empty()) return result_to_value(CellError::Div0);
  const Spread sp = spread_of(*xs);
  const double var = sp.ss / sp.n;
  if (var == 0.0) return result_to_value(CellError::Div0);
  const double sigma = std::sqrt(var);
  double s3 = 0.0;
  for (double x : *xs) {
    const double z = (x - sp.mean) / sigma;
    s3 += z * z * z;
  }
  return number_result(s3 / sp.n);
}

Value fn_standardize(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto mean = arg_number(args, 1);
  if (!mean) return result_to_value(mean.error());
  auto sd = arg_number(args, 2);
  if (!sd) return result_to_value(sd.error());
  if (!(*sd > 0.0)) return result_to_value(CellError::Num);
  return number_result((*x - *mean) / *sd);
}

Value fn_frequency(Args args, FunctionContext&) {
  auto data = value_numbers(args[0].value);
  if (!data) return result_to_value(data.error());
  if (args.size() < 2) return result_to_value(CellError::Value);
  auto bins = value_numbers(args[1].value);
  if (!bins) return result_to_value(bins.error());
  const std::size_t b = bins->size();
  if (b == 0) return array_result(1, 1, {number_result(static_cast<double>(data->size()))});
  // Bin positions sorted by value, equal bins in their given order; each value then finds
  // its bin by binary search, so the cost is (values + bins)·log(bins).
  std::vector<std::size_t> order(b);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return (*bins)[l] < (*bins)[r]; });
  std::vector<double> sorted(b);
  for (std::size_t i = 0; i < b; ++i) sorted[i] = (*bins)[order[i]];
  std::vector<double> counts(b + 1, 0.0);
  for (double x : *data) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), x);
    counts[it == sorted.end() ? b : order[static_cast<std::size_t>(it - sorted.begin())]] += 1.0;
  }
  std::vector<Value> cells;
  cells.reserve(b + 1);
  for (double c : counts) cells.push_back(Value::number(c));
  return array_result(b + 1, 1, std::move(cells));
}

}  // namespace vorlane::functions::stats
