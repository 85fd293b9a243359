// Student's t-test, the chi-square test, the F-test and the z-test.
#include <algorithm>
#include <cmath>
#include <vector>

#include "stats/stats_args.hpp"
#include "stats/stats_functions.hpp"
#include "vorlane/functions/distributions.hpp"
#include "vorlane/functions/order_stats.hpp"
#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions::stats {

using core::CellError;

namespace {

constexpr double kSqrtTwo = 1.4142135623730951;

double mean_of(const std::vector<double>& xs) {
  double s = 0.0;
  for (double x : xs) s += x;
  return s / static_cast<double>(xs.size());
}

// The t statistic and its degrees of freedom, or the error that ends the test.
struct TStatistic {
  double t;
  double v;
};

FnExpected<TStatistic> paired_t(const Value& a, const Value& b) {
  auto pairs = paired_numbers(a, b);
  if (!pairs) return std::unexpected(pairs.error());
  const std::size_t n = pairs->x.size();
  if (n < 2) return std::unexpected(CellError::Div0);
  std::vector<double> d(n);
  for (std::size_t i = 0; i < n; ++i) d[i] = pairs->x[i] - pairs->y[i];
  const double mean = mean_of(d);
  double ss = 0.0;
  for (double x : d) ss += (x - mean) * (x - mean);
  const double dn = static_cast<double>(n);
  const double s2 = ss / (dn - 1.0);
  if (s2 == 0.0) return std::unexpected(CellError::Div0);
  return TStatistic{mean / (std::sqrt(s2) / std::sqrt(dn)), dn - 1.0};
}

FnExpected<TStatistic> two_sample_t(const Value& a, const Value& b, bool equal_variances) {
  auto x1 = value_numbers(a);
  if (!x1) return std::unexpected(x1.error());
  auto x2 = value_numbers(b);
  if (!x2) return std::unexpected(x2.error());
  auto v1 = sample_variance(*x1);
  if (!v1) return std::unexpected(v1.error());
  auto v2 = sample_variance(*x2);
  if (!v2) return std::unexpected(v2.error());
  const double n1 = static_cast<double>(x1->size());
  const double n2 = static_cast<double>(x2->size());
  const double diff = mean_of(*x1) - mean_of(*x2);
  if (equal_variances) {
    const double v = n1 + n2 - 2.0;
    const double s = (1.0 / n1 + 1.0 / n2) * ((n2 - 1.0) * *v2 + (n1 - 1.0) * *v1) / v;
    if (s == 0.0) return std::unexpected(CellError::Div0);
    return TStatistic{diff / std::sqrt(s), v};
  }
  const double qa = *v1 / n1;
  const double qb = *v2 / n2;
  const double s = qa + qb;
  if (s == 0.0) return std::unexpected(CellError::Div0);
  const double v = s * s / (qa * qa / (n1 - 1.0) + qb * qb / (n2 - 1.0));
  return TStatistic{diff / std::sqrt(s), v};
}

}  // namespace

Value fn_t_test(Args args, FunctionContext&) {
  auto tails = arg_count(args, 2);
  if (!tails) return result_to_value(tails.error());
  auto type = arg_count(args, 3);
  if (!type) return result_to_value(type.error());
  if ((*tails != 1.0 && *tails != 2.0) || !(*type >= 1.0 && *type <= 3.0)) return result_to_value(CellError::Num);
  auto stat = *type == 1.0 ? paired_t(args[0].value, args[1].value)
                           : two_sample_t(args[0].value, args[1].value, *type == 2.0);
  if (!stat) return result_to_value(stat.error());
  const double h = beta_regularized(stat->v / (stat->t * stat->t + stat->v), stat->v / 2.0, 0.5);
  return number_result(*tails * h * 0.5);
}

Value fn_chisq_test(Args args, FunctionContext&) {
  const auto actual = value_as_array(args[0].value);
  const auto expected = value_as_array(args[1].value);
  if (actual->rows != expected->rows || actual->cols != expected->cols) return result_to_value(CellError::NA);
  double x = 0.0;
  for (std::size_t i = 0; i < actual->data.size(); ++i) {
    const Value& a = actual->data[i];
    const Value& e = expected->data[i];
    if (a.is_error()) return result_to_value(a.as_error());
    if (e.is_error()) return result_to_value(e.as_error());
    if (a.is_number() && e.is_number()) {
      if (e.as_number() == 0.0) return result_to_value(CellError::Div0);
      const double d = a.as_number() - e.as_number();
      x += d * d / e.as_number();
    }
  }
  const double rows = static_cast<double>(actual->rows);
  const double cols = static_cast<double>(actual->cols);
  double df;
  if (rows >= 2 && cols >= 2) {
    df = (rows - 1.0) * (cols - 1.0);
  } else {
    if (rows * cols == 1.0) return result_to_value(CellError::NA);
    df = rows * cols - 1.0;
  }
  return number_result(gamma_q(df / 2.0, x / 2.0));
}

Value fn_f_test(Args args, FunctionContext&) {
  auto x1 = value_numbers(args[0].value);
  if (!x1) return result_to_value(x1.error());
  auto x2 = value_numbers(args[1].value);
  if (!x2) return result_to_value(x2.error());
  if (x1->size() < 2 || x2->size() < 2) return result_to_value(CellError::Div0);
  const double s1 = *sample_variance(*x1);
  const double s2 = *sample_variance(*x2);
  if (s1 == 0.0 || s2 == 0.0) return result_to_value(CellError::Div0);
  const double f = s1 / s2;
  const double d1 = static_cast<double>(x1->size()) - 1.0;
  const double d2 = static_cast<double>(x2->size()) - 1.0;
  const double u = f <= 0.0 ? 0.0 : beta_regularized(f * d1 / (f * d1 + d2), d1 / 2.0, d2 / 2.0);
  return number_result(std::min(2.0 * std::min(u, 1.0 - u), 1.0));
}

Value fn_z_test(Args args, FunctionContext&) {
  auto xs = value_numbers(args[0].value);
  if (!xs) return result_to_value(xs.error());
  auto x = arg_number(args, 1);
  if (!x) return result_to_value(x.error());
  if (xs->empty()) return result_to_value(CellError::NA);
  const double n = static_cast<double>(xs->size());
  const double mean = mean_of(*xs);
  double sigma;
  if (arg_given(args, 2)) {
    auto s = arg_number(args, 2);
    if (!s) return result_to_value(s.error());
    if (!(*s > 0.0)) return result_to_value(CellError::Num);
    sigma = *s;
  } else {
    if (xs->size() == 1) return result_to_value(CellError::Div0);
    double ss = 0.0;
    for (double v : *xs) ss += (v - mean) * (v - mean);
    sigma = std::sqrt(ss / (n - 1.0));
    if (sigma == 0.0) return result_to_value(CellError::Div0);
  }
  const double z = (mean - *x) / (sigma / std::sqrt(n));
  return number_result(1.0 - erfc_value(-z / kSqrtTwo) / 2.0);
}

}  // namespace vorlane::functions::stats
