// SUBTOTAL/AGGREGATE by function number over values the evaluator has chosen.
#include "vorlane/functions/aggregate.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "vorlane/functions/args.hpp"
#include "vorlane/functions/order_stats.hpp"

namespace vorlane::functions {

using core::CellError;
using core::Value;
using core::ValueKind;

namespace {

struct Collected {
  std::vector<double> numbers;
  std::uint64_t non_empty = 0;
};

// Adds one value (an array element or a value itself); gives the error that stops the walk.
bool collect_one(const Value& v, Collected& out, CellError& error) {
  switch (v.kind()) {
    case ValueKind::Empty: return true;
    case ValueKind::Number:
      out.numbers.push_back(v.as_number());
      ++out.non_empty;
      return true;
    case ValueKind::Error: error = v.as_error(); return false;
    default: ++out.non_empty; return true;  // text, bool, a nested array: counted only
  }
}

NumberOutcome population_variance(const std::vector<double>& xs) {
  if (xs.empty()) return std::unexpected(CellError::Div0);
  double sum = -0.0;
  for (double x : xs) sum += x;
  const double mean = sum / static_cast<double>(xs.size());
  double ss = 0.0;
  for (double x : xs) ss += (x - mean) * (x - mean);
  return ss / static_cast<double>(xs.size());
}

NumberOutcome compute(std::uint32_t code, Collected& c, double k) {
  std::vector<double>& xs = c.numbers;
  switch (code) {
    case 1: {
      if (xs.empty()) return std::unexpected(CellError::Div0);
      double sum = -0.0;
      for (double x : xs) sum += x;
      return sum / static_cast<double>(xs.size());
    }
    case 2: return static_cast<double>(xs.size());
    case 3: return static_cast<double>(c.non_empty);
    case 4: {
      if (xs.empty()) return 0.0;
      double m = -std::numeric_limits<double>::infinity();
      for (double x : xs) m = x > m ? x : m;
      return m;
    }
    case 5: {
      if (xs.empty()) return 0.0;
      double m = std::numeric_limits<double>::infinity();
      for (double x : xs) m = x < m ? x : m;
      return m;
    }
    case 6: {
      if (xs.empty()) return 0.0;
      double p = 1.0;
      for (double x : xs) p *= x;
      return p;
    }
    case 7: {
      auto v = sample_variance(xs);
      if (!v) return v;
      return std::sqrt(*v);
    }
    case 8: {
      auto v = population_variance(xs);
      if (!v) return v;
      return std::sqrt(*v);
    }
    case 9: {
      if (xs.empty()) return 0.0;
      double sum = -0.0;
      for (double x : xs) sum += x;
      return sum;
    }
    case 10: return sample_variance(xs);
    case 11: return population_variance(xs);
    case 12: return median_of(std::move(xs));
    case 13: return mode_single(xs);
    case 14: return kth_value(std::move(xs), k, true);
    case 15: return kth_value(std::move(xs), k, false);
    case 16: return percentile_inclusive(std::move(xs), k);
    case 17: return quartile_inclusive(std::move(xs), k);
    case 18: return percentile_exclusive(std::move(xs), k);
    case 19: return quartile_exclusive(std::move(xs), k);
    default: return std::unexpected(CellError::Value);
  }
}

}  // namespace

std::expected<double, CellError> aggregate_by_function_number(std::uint32_t code, std::span<const Value> values,
                                                              const Value* k) {
  if (code >= 101 && code <= 111) code -= 100;
  Collected c;
  CellError error{};
  for (const Value& v : values) {
    if (v.is_array()) {
      for (const Value& e : v.as_array().data) {
        if (!collect_one(e, c, error)) return std::unexpected(error);
      }
    } else if (!collect_one(v, c, error)) {
      return std::unexpected(error);
    }
  }
  if (code < 1 || code > 19) return std::unexpected(CellError::Value);
  double kv = 0.0;
  if (code >= 14) {
    if (!k) return std::unexpected(CellError::Value);
    // Number reading of the top-left scalar: text is trimmed and read as typed input (1900).
    auto r = core::value_to_number_1900(*k);
    if (!r) return std::unexpected(r.error());
    kv = *r;
  }
  auto r = compute(code, c, kv);
  if (!r) return r;
  if (!std::isfinite(*r)) return std::unexpected(CellError::Num);
  return *r + 0.0;  // −0 reads as 0
}

Value subtotal_by_code(std::uint32_t code, std::span<const Value> values) {
  return number_result(aggregate_by_function_number(code, values, nullptr));
}

Value aggregate_by_code(std::uint32_t code, std::span<const Value> values, const Value* k) {
  return number_result(aggregate_by_function_number(code, values, k));
}

}  // namespace vorlane::functions
