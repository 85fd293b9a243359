// Student t, chi-square and F: densities, tails and quantiles.
#include <cmath>

#include "stats/stats_args.hpp"
#include "stats/stats_functions.hpp"
#include "vorlane/functions/distributions.hpp"
#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions::stats {

using core::CellError;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kMaxChisqDf = 1e10;

// The two-tailed probability of |T| > |x| with v degrees of freedom.
double t_two_tailed(double x, double v) { return beta_regularized(v / (x * x + v), v / 2.0, 0.5); }

// Reads a value and then t or chi-square degrees of freedom (truncated), refusing df < 1
// before anything after them is read.
struct ValueAndDf {
  double x;
  double df;
};

FnExpected<ValueAndDf> value_and_df(Args args) {
  auto x = arg_number(args, 0);
  if (!x) return std::unexpected(x.error());
  auto df = arg_count(args, 1);
  if (!df) return std::unexpected(df.error());
  if (!(*df >= 1.0)) return std::unexpected(CellError::Num);
  return ValueAndDf{*x, *df};
}

// Reads a value and two F degrees of freedom, each truncated and within [1, 1e10).
struct ValueAndF {
  double x;
  double d1;
  double d2;
};

FnExpected<ValueAndF> value_and_f(Args args) {
  auto x = arg_number(args, 0);
  if (!x) return std::unexpected(x.error());
  auto d1 = arg_count(args, 1);
  if (!d1) return std::unexpected(d1.error());
  auto d2 = arg_count(args, 2);
  if (!d2) return std::unexpected(d2.error());
  auto ok = [](double d) { return d >= 1.0 && d < 1e10; };
  if (!ok(*d1) || !ok(*d2)) return std::unexpected(CellError::Num);
  return ValueAndF{*x, *d1, *d2};
}

}  // namespace

Value fn_t_dist(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  auto cumulative = arg_bool(args, 2);
  if (!cumulative) return result_to_value(cumulative.error());
  const double x = a->x;
  const double v = a->df;
  if (*cumulative) {
    const double h = t_two_tailed(x, v);
    return number_result(x >= 0.0 ? 1.0 - h / 2.0 : h / 2.0);
  }
  return number_result(std::exp(ln_gamma((v + 1.0) / 2.0) - ln_gamma(v / 2.0) - 0.5 * std::log(kPi * v) -
                                ((v + 1.0) / 2.0) * std::log(x * x / v + 1.0)));
}

Value fn_t_dist_2t(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  if (a->x < 0.0) return result_to_value(CellError::Num);
  return number_result(t_two_tailed(a->x, a->df));
}

Value fn_t_dist_rt(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  const double h = t_two_tailed(a->x, a->df);
  return number_result(a->x >= 0.0 ? h / 2.0 : 1.0 - h / 2.0);
}

Value fn_tdist(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  auto tails = arg_count(args, 2);
  if (!tails) return result_to_value(tails.error());
  if (a->x < 0.0 || (*tails != 1.0 && *tails != 2.0)) return result_to_value(CellError::Num);
  return number_result(*tails * t_two_tailed(a->x, a->df) / 2.0);
}

Value fn_t_inv(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  const double p = a->x;
  if (!(p > 0.0 && p < 1.0)) return result_to_value(CellError::Num);
  if (p < 0.5) return number_result(-t_right_inverse(p, a->df));
  if (p == 0.5) return number_result(0.0);
  return number_result(t_right_inverse(1.0 - p, a->df));
}

Value fn_t_inv_2t(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  const double p = a->x;
  if (!(p > 0.0 && p <= 1.0)) return result_to_value(CellError::Num);
  if (p == 1.0) return number_result(0.0);
  return number_result(t_right_inverse(p / 2.0, a->df));
}

Value fn_chisq_dist(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  auto cumulative = arg_bool(args, 2);
  if (!cumulative) return result_to_value(cumulative.error());
  const double x = a->x;
  const double k = a->df;
  if (x < 0.0 || k > kMaxChisqDf) return result_to_value(CellError::Num);
  if (*cumulative) return number_result(gamma_p(k / 2.0, x / 2.0));
  if (x == 0.0) {
    if (k == 2.0) return number_result(0.5);
    return k < 2.0 ? result_to_value(CellError::Num) : number_result(0.0);
  }
  return number_result(std::exp(-(k / 2.0) * kLn2 + (k / 2.0 - 1.0) * std::log(x) - x / 2.0 - ln_gamma(k / 2.0)));
}

Value fn_chisq_dist_rt(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  if (a->x < 0.0 || a->df > kMaxChisqDf) return result_to_value(CellError::Num);
  return number_result(gamma_q(a->df / 2.0, a->x / 2.0));
}

Value fn_chisq_inv(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  const double p = a->x;
  if (!(p >= 0.0 && p < 1.0) || a->df > kMaxChisqDf) return result_to_value(CellError::Num);
  if (p == 0.0) return number_result(0.0);
  return number_result(chisq_inverse(p, a->df));
}

Value fn_chisq_inv_rt(Args args, FunctionContext&) {
  auto a = value_and_df(args);
  if (!a) return result_to_value(a.error());
  const double p = a->x;
  if (!(p > 0.0 && p <= 1.0) || a->df > kMaxChisqDf) return result_to_value(CellError::Num);
  if (p == 1.0) return number_result(0.0);
  return number_result(chisq_right_inverse(p, a->df));
}

Value fn_f_dist(Args args, FunctionContext&) {
  auto a = value_and_f(args);
  if (!a) return result_to_value(a.error());
  auto cumulative = arg_bool(args, 3);
  if (!cumulative) return result_to_value(cumulative.error());
  const auto [x, d1, d2] = *a;
  if (x < 0.0) return result_to_value(CellError::Num);
  if (*cumulative) {
    if (x == 0.0) return number_result(0.0);
    return number_result(beta_regularized(x * d1 / (x * d1 + d2), d1 / 2.0, d2 / 2.0));
  }
  if (x == 0.0) {
    if (d1 < 2.0) return result_to_value(CellError::Num);
    return number_result(d1 == 2.0 ? 1.0 : 0.0);
  }
  return number_result(std::exp((d1 / 2.0 - 1.0) * std::log(x) + (d1 / 2.0) * std::log(d1 / d2) -
                                ((d1 + d2) / 2.0) * std::log(1.0 + x * d1 / d2) - ln_beta(d1 / 2.0, d2 / 2.0)));
}

Value fn_f_dist_rt(Args args, FunctionContext&) {
  auto a = value_and_f(args);
  if (!a) return result_to_value(a.error());
  const auto [x, d1, d2] = *a;
  if (x < 0.0) return result_to_value(CellError::Num);
  if (x == 0.0) return number_result(1.0);
  return number_result(beta_regularized(d2 / (x * d1 + d2), d2 / 2.0, d1 / 2.0));
}

Value fn_f_inv(Args args, FunctionContext&) {
  auto a = value_and_f(args);
  if (!a) return result_to_value(a.error());
  const auto [p, d1, d2] = *a;
  if (!(p >= 0.0 && p < 1.0)) return result_to_value(CellError::Num);
  if (p == 0.0) return number_result(0.0);
  return number_result(f_inverse(p, d1, d2));
}

Value fn_f_inv_rt(Args args, FunctionContext&) {
  auto a = value_and_f(args);
  if (!a) return result_to_value(a.error());
  const auto [p, d1, d2] = *a;
  if (!(p > 0.0 && p <= 1.0)) return result_to_value(CellError::Num);
  if (p == 1.0) return number_result(0.0);
  return number_result(f_right_inverse(p, d1, d2));
}

}  // namespace vorlane::functions::stats
