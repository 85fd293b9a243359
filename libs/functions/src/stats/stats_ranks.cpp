// The k-th value, ranks, percentiles, quartiles, percent ranks and PROB.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "stats/stats_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/order_stats.hpp"

namespace vorlane::functions::stats {

using core::CellError;

namespace {

// The data set at position 0 and the scalar at position 1, then the kernel.
template <class Kernel>
Value data_and_scalar(Args args, Kernel kernel) {
  auto xs = value_numbers(args[0].value);
  if (!xs) return result_to_value(xs.error());
  auto k = arg_number(args, 1);
  if (!k) return result_to_value(k.error());
  return number_result(kernel(std::move(*xs), *k));
}

Value rank(Args args, bool average) {
  auto number = arg_number(args, 0);
  if (!number) return result_to_value(number.error());
  if (args.size() < 2) return result_to_value(CellError::Value);
  auto ref = value_numbers(args[1].value);
  if (!ref) return result_to_value(ref.error());
  auto order = arg_number_or(args, 2, 0.0);
  if (!order) return result_to_value(order.error());
  double ties = 0;
  double before = 0;
  const bool descending = *order == 0.0;
  for (double x : *ref) {
    if (x == *number) ties += 1;
    if (descending ? x > *number : x < *number) before += 1;
  }
  if (ties == 0) return result_to_value(CellError::NA);
  return number_result(average ? before + 1.0 + (ties - 1.0) / 2.0 : before + 1.0);
}

Value percent_rank(Args args, bool exclusive) {
  auto xs = value_numbers(args[0].value);
  if (!xs) return result_to_value(xs.error());
  sort_numbers(*xs);
  auto x = arg_number(args, 1);
  if (!x) return result_to_value(x.error());
  auto significance = arg_number_or(args, 2, 3.0);
  if (!significance) return result_to_value(significance.error());
  const double digits = std::trunc(*significance);
  if (!(digits >= 1.0) || xs->empty()) return result_to_value(CellError::Num);
  const std::vector<double>& data = *xs;
  if (*x < data.front() || *x > data.back()) return result_to_value(CellError::NA);
  auto f = [&](double v) { return percent_rank_of(data, exclusive, static_cast<double>(data.size()), v); };
  double h;
  const auto at = std::lower_bound(data.begin(), data.end(), *x);
  if (at != data.end() && *at == *x) {
    h = f(*x);
  } else {
    const double u = *at;             // the smallest value above x
    const double l = *std::prev(at);  // the largest value below x
    h = f(l) + (f(u) - f(l)) * (*x - l) / (u - l);
  }
  const double d = std::clamp(digits, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
  const double p = std::pow(10.0, d);
  return number_result(std::floor(h * p + 1e-9) / p);
}

}  // namespace

Value fn_large(Args args, FunctionContext&) {
  return data_and_scalar(args, [](std::vector<double> xs, double k) { return kth_value(std::move(xs), k, true); });
}
Value fn_small(Args args, FunctionContext&) {
  return data_and_scalar(args, [](std::vector<double> xs, double k) { return kth_value(std::move(xs), k, false); });
}
Value fn_rank_eq(Args args, FunctionContext&) { return rank(args, false); }
Value fn_rank_avg(Args args, FunctionContext&) { return rank(args, true); }
Value fn_percentile_inc(Args args, FunctionContext&) { return data_and_scalar(args, percentile_inclusive); }
Value fn_percentile_exc(Args args, FunctionContext&) { return data_and_scalar(args, percentile_exclusive); }
Value fn_quartile_inc(Args args, FunctionContext&) { return data_and_scalar(args, quartile_inclusive); }
Value fn_quartile_exc(Args args, FunctionContext&) { return data_and_scalar(args, quartile_exclusive); }
Value fn_percentrank_inc(Args args, FunctionContext&) { return percent_rank(args, false); }
Value fn_percentrank_exc(Args args, FunctionContext&) { return percent_rank(args, true); }

Value fn_prob(Args args, FunctionContext&) {
  auto pairs = paired_numbers(args, 0, 1);
  if (!pairs) return result_to_value(pairs.error());
  auto lower = arg_number(args, 2);
  if (!lower) return result_to_value(lower.error());
  double upper = *lower;
  if (arg_given(args, 3)) {
    auto u = arg_number(args, 3);
    if (!u) return result_to_value(u.error());
    upper = *u;
  }
  const std::vector<double>& xs = pairs->x;
  const std::vector<double>& ps = pairs->y;
  if (ps.empty()) return result_to_value(CellError::Num);
  double total = 0.0;
  for (double p : ps) {
    if (!(p > 0.0 && p <= 1.0)) return result_to_value(CellError::Num);
    total += p;
  }
  if (std::fabs(total - 1.0) > 1e-7) return result_to_value(CellError::Num);
  double in_range = 0.0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (xs[i] >= *lower && xs[i] <= upper) in_range += ps[i];
  }
  return number_result(in_range);
}

}  // namespace vorlane::functions::stats
