// The normal family: normal and lognormal distributions, PHI, GAUSS, the Fisher
// transformation and the confidence half-widths.
#include <cmath>

#include "stats/stats_args.hpp"
#include "stats/stats_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/distributions.hpp"
#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions::stats {

using core::CellError;

namespace {

constexpr double kSqrtTwoPi = 2.5066282746310002;
constexpr double kSqrtTwo = 1.4142135623730951;

double standard_density(double z) { return std::exp(-z * z / 2.0) / kSqrtTwoPi; }

}  // namespace

Value fn_norm_dist(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  auto cumulative = arg_bool(args, 3);
  if (!cumulative) return result_to_value(cumulative.error());
  const auto [x, mean, sd] = v;
  if (!(sd > 0.0)) return result_to_value(CellError::Num);
  const double z = (x - mean) / sd;
  return number_result(*cumulative ? normal_cdf(z) : standard_density(z) / sd);
}

Value fn_norm_inv(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  const auto [p, mean, sd] = v;
  if (!(p > 0.0 && p < 1.0) || !(sd > 0.0)) return result_to_value(CellError::Num);
  return number_result(mean + sd * normal_inverse(p));
}

Value fn_norm_s_dist(Args args, FunctionContext&) {
  auto z = arg_number(args, 0);
  if (!z) return result_to_value(z.error());
  if (args.size() > 1) {
    auto cumulative = arg_bool(args, 1);
    if (!cumulative) return result_to_value(cumulative.error());
    if (!*cumulative) return number_result(standard_density(*z));
  }
  return number_result(normal_cdf(*z));
}

Value fn_norm_s_inv(Args args, FunctionContext&) {
  auto p = arg_number(args, 0);
  if (!p) return result_to_value(p.error());
  if (!(*p > 0.0 && *p < 1.0)) return result_to_value(CellError::Num);
  return number_result(normal_inverse(*p));
}

Value fn_lognorm_dist(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  bool cumulative = true;
  if (args.size() >= 4) {
    auto c = arg_bool(args, 3);
    if (!c) return result_to_value(c.error());
    cumulative = *c;
  }
  const auto [x, mean, sd] = v;
  if (!(x > 0.0) || !(sd > 0.0)) return result_to_value(CellError::Num);
  const double z = (std::log(x) - mean) / sd;
  return number_result(cumulative ? normal_cdf(z) : standard_density(z) / (x * sd));
}

Value fn_lognorm_inv(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  const auto [p, mean, sd] = v;
  if (!(p > 0.0 && p < 1.0) || !(sd > 0.0)) return result_to_value(CellError::Num);
  return number_result(std::exp(mean + sd * normal_inverse(p)));
}

Value fn_phi(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  return number_result(standard_density(*x));
}

Value fn_gauss(Args args, FunctionContext&) {
  auto z = arg_number(args, 0);
  if (!z) return result_to_value(z.error());
  const double a = *z / kSqrtTwo;
  if (std::isnan(a)) return result_to_value(CellError::Num);
  if (a == 0.0) return number_result(0.0);
  double erf;
  if (std::fabs(a) < 0.5) {
    erf = erf_series(a);
  } else {
    erf = std::copysign(gamma_p(0.5, a * a), a);
  }
  return number_result(erf / 2.0);
}

Value fn_fisher(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  if (!(std::fabs(*x) < 1.0)) return result_to_value(CellError::Num);
  return number_result(0.5 * std::log((1.0 + *x) / (1.0 - *x)));
}

Value fn_fisherinv(Args args, FunctionContext&) {
  auto y = arg_number(args, 0);
  if (!y) return result_to_value(y.error());
  return number_result(std::tanh(*y));
}

Value fn_confidence_norm(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  const double alpha = v[0];
  const double sd = v[1];
  const double size = std::trunc(v[2]);
  if (!(alpha > 0.0 && alpha < 1.0) || !(sd > 0.0) || !(size >= 1.0)) return result_to_value(CellError::Num);
  return number_result(normal_inverse(1.0 - alpha / 2.0) * sd / std::sqrt(size));
}

Value fn_confidence_t(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  const double alpha = v[0];
  const double sd = v[1];
  const double size = std::trunc(v[2]);
  if (!(alpha > 0.0) || !(alpha < 1.0) || !(sd > 0.0) || !(size >= 1.0)) return result_to_value(CellError::Num);
  if (size == 1.0) return result_to_value(CellError::Div0);
  const double t = alpha / 2.0 >= 0.5 ? 0.0 : t_right_inverse(alpha / 2.0, size - 1.0);
  return number_result(sd * t / std::sqrt(size));
}

}  // namespace vorlane::functions::stats
