// Gamma, beta, exponential and Weibull distributions, GAMMA and GAMMALN.
#include <cmath>

#include "stats/stats_args.hpp"
#include "stats/stats_functions.hpp"
#include "vorlane/functions/distributions.hpp"
#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions::stats {

using core::CellError;

namespace {

// The optional bounds A and B at positions first and first + 1 (defaults 0 and 1), each read
// only when given (an empty referenced cell is given and reads as 0).
struct Bounds {
  double a = 0.0;
  double b = 1.0;
};

FnExpected<Bounds> read_bounds(Args args, std::size_t first) {
  Bounds out;
  if (arg_given(args, first)) {
    auto a = arg_number(args, first);
    if (!a) return std::unexpected(a.error());
    out.a = *a;
  }
  if (arg_given(args, first + 1)) {
    auto b = arg_number(args, first + 1);
    if (!b) return std::unexpected(b.error());
    out.b = *b;
  }
  return out;
}

// The beta density at y in [0, 1] over an interval of the given width.
Value beta_density(double y, double alpha, double beta, double width) {
  const double lb = ln_beta(alpha, beta);
  if (y == 0.0 || y == 1.0) {
    const double shape = y == 0.0 ? alpha : beta;
    if (shape < 1.0) return result_to_value(CellError::Num);
    return number_result(shape == 1.0 ? std::exp(-lb) / width : 0.0);
  }
  return number_result(std::exp((alpha - 1.0) * std::log(y) + (beta - 1.0) * std::log(1.0 - y) - lb) / width);
}

}  // namespace

Value fn_gamma(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  return number_result(gamma_function(*x));
}

Value fn_gammaln(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  if (!(*x > 0.0)) return result_to_value(CellError::Num);
  return number_result(ln_gamma(*x));
}

Value fn_gamma_dist(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  auto cumulative = arg_bool(args, 3);
  if (!cumulative) return result_to_value(cumulative.error());
  const auto [x, alpha, beta] = v;
  if (x < 0.0 || !(alpha > 0.0) || !(beta > 0.0)) return result_to_value(CellError::Num);
  if (*cumulative) return number_result(gamma_p(alpha, x / beta));
  if (x == 0.0) {
    if (alpha < 1.0) return result_to_value(CellError::Num);
    return number_result(alpha == 1.0 ? 1.0 / beta : 0.0);
  }
  return number_result(
      std::exp((alpha - 1.0) * std::log(x) - x / beta - alpha * std::log(beta) - ln_gamma(alpha)));
}

Value fn_gamma_inv(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  const auto [p, alpha, beta] = v;
  if (!(p >= 0.0 && p < 1.0) || !(alpha > 0.0) || !(beta > 0.0)) return result_to_value(CellError::Num);
  if (p == 0.0) return number_result(0.0);
  return number_result(gamma_inverse(p, alpha, beta));
}

Value fn_beta_dist(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  auto cumulative = arg_bool(args, 3);
  if (!cumulative) return result_to_value(cumulative.error());
  auto bounds = read_bounds(args, 4);
  if (!bounds) return result_to_value(bounds.error());
  const auto [x, alpha, beta] = v;
  const auto [a, b] = *bounds;
  if (args.size() >= 5 && a >= b) return result_to_value(CellError::Num);
  if (x > b || !(alpha > 0.0) || !(beta > 0.0) || x < a) return result_to_value(CellError::Num);
  const double y = (x - a) / (b - a);
  if (*cumulative) return number_result(beta_regularized(y, alpha, beta));
  return beta_density(y, alpha, beta, b - a);
}

Value fn_betadist(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  auto bounds = read_bounds(args, 3);
  if (!bounds) return result_to_value(bounds.error());
  const auto [x, alpha, beta] = v;
  const auto [a, b] = *bounds;
  if (args.size() >= 4 && b <= a) return result_to_value(CellError::Num);
  if (b < x || !(alpha > 0.0) || !(beta > 0.0) || x < a) return result_to_value(CellError::Num);
  return number_result(beta_regularized((x - a) / (b - a), alpha, beta));
}

Value fn_beta_inv(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  auto bounds = read_bounds(args, 3);
  if (!bounds) return result_to_value(bounds.error());
  const auto [p, alpha, beta] = v;
  const auto [a, b] = *bounds;
  if (args.size() >= 4 && a >= b) return result_to_value(CellError::Num);
  if (!(alpha > 0.0) || !(beta > 0.0) || !(p >= 0.0 && p <= 1.0)) return result_to_value(CellError::Num);
  const double q = p == 0.0 ? 0.0 : p == 1.0 ? 1.0 : beta_inverse(p, alpha, beta);
  return number_result(a + (b - a) * q);
}

Value fn_expon_dist(Args args, FunctionContext&) {
  double v[2];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  auto cumulative = arg_bool(args, 2);
  if (!cumulative) return result_to_value(cumulative.error());
  const auto [x, lambda] = v;
  if (x < 0.0 || !(lambda > 0.0)) return result_to_value(CellError::Num);
  if (*cumulative) return number_result(-std::expm1(-lambda * x));
  return number_result(lambda * std::exp(-lambda * x));
}

Value fn_weibull_dist(Args args, FunctionContext&) {
  double v[3];
  if (auto e = read_numbers(args, v)) return result_to_value(*e);
  auto cumulative = arg_bool(args, 3);
  if (!cumulative) return result_to_value(cumulative.error());
  const auto [x, alpha, beta] = v;
  if (x < 0.0 || !(alpha > 0.0) || !(beta > 0.0)) return result_to_value(CellError::Num);
  const double m = std::pow(x / beta, alpha);
  if (*cumulative) return number_result(-std::expm1(-m));
  return number_result((alpha / std::pow(beta, alpha)) * std::pow(x, alpha - 1.0) * std::exp(-m));
}

}  // namespace vorlane::functions::stats
