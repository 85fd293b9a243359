// Factorials, combinations and permutations, MULTINOMIAL, GCD, LCM and SERIESSUM.
#include <cmath>
#include <numeric>

#include "math_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/conditional.hpp"
#include "vorlane/functions/math.hpp"
#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions {

using core::CellError;

FnExpected<double> binomial_coefficient(double n, double k) noexcept {
  double f = std::min(k, n - k);
  if (!std::isfinite(n) || !std::isfinite(f)) return std::unexpected(CellError::Num);
  if (f > 10'000'000) {
    double g = std::exp(ln_gamma(n + 1) - ln_gamma(f + 1) - ln_gamma(n - f + 1));
    if (!std::isfinite(g)) return std::unexpected(CellError::Num);
    return g;
  }
  // Multiplying before dividing keeps every partial product a whole binomial
  // coefficient, so the loop stays exact as long as the values fit 2^53.
  double g = 1;
  for (double h = 1; h <= f; ++h) {
    g = g * (n - f + h) / h;
    if (!std::isfinite(g)) return std::unexpected(CellError::Num);
  }
  if (g < 9e15) g = std::round(g);
  return g;
}

namespace math {

namespace {

// Two whole-number arguments, each truncated toward zero.
FnExpected<std::pair<double, double>> two_truncated(Args args) {
  auto a = arg_number(args, 0);
  if (!a) return std::unexpected(a.error());
  auto b = arg_number(args, 1);
  if (!b) return std::unexpected(b.error());
  return std::pair{std::trunc(*a), std::trunc(*b)};
}

}  // namespace

Value fn_fact(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  double t = std::trunc(*x);
  if (!(t >= 0 && t <= 170)) return Value::error(CellError::Num);
  double p = 1;
  for (double i = 2; i <= t; ++i) p *= i;
  return number_result(p);
}

Value fn_factdouble(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  double t = std::trunc(*x);
  if (!(t >= -1 && t <= 300)) return Value::error(CellError::Num);
  double p = 1;
  for (double f = t; f > 1; f -= 2) p *= f;
  return number_result(p);
}

Value fn_combin(Args args, FunctionContext&) {
  auto nk = two_truncated(args);
  if (!nk) return result_to_value(nk.error());
  auto [n, k] = *nk;
  if (k > n || n < 0 || k < 0) return Value::error(CellError::Num);
  return number_result(binomial_coefficient(n, k));
}

Value fn_combina(Args args, FunctionContext&) {
  auto nk = two_truncated(args);
  if (!nk) return result_to_value(nk.error());
  auto [n, k] = *nk;
  if (n < 0 || k < 0) return Value::error(CellError::Num);
  if (n == 0 && k > 0) return Value::error(CellError::Num);
  if (k == 0) return Value::number(1);
  double big_n = std::trunc(n + k - 1);
  if (big_n < k || big_n < 0) return Value::error(CellError::Num);
  return number_result(binomial_coefficient(big_n, k));
}

Value fn_permut(Args args, FunctionContext&) {
  auto nk = two_truncated(args);
  if (!nk) return result_to_value(nk.error());
  auto [n, k] = *nk;
  if (n < k || n < 0 || k < 0 || !std::isfinite(k)) return Value::error(CellError::Num);
  // Every factor is at least 1, so the product either stays small or overflows quickly.
  double p = 1;
  for (double e = 0; e < k; ++e) {
    p *= n - e;
    if (!std::isfinite(p)) return Value::error(CellError::Num);
  }
  return number_result(p);
}

Value fn_permutationa(Args args, FunctionContext&) {
  auto nk = two_truncated(args);
  if (!nk) return result_to_value(nk.error());
  auto [n, k] = *nk;
  if (n < 0 || k < 0) return Value::error(CellError::Num);
  return number_result(std::pow(n, k));
}

Value fn_multinomial(Args args, FunctionContext&) {
  auto numbers = collect_numbers(args);
  if (!numbers) return result_to_value(numbers.error());
  double product = 1, s = 0;
  for (double x : *numbers) {
    double e = std::trunc(x);
    if (e < 0) return Value::error(CellError::Num);
    s += e;
    auto c = binomial_coefficient(std::trunc(s), e);
    if (!c) return Value::error(CellError::Num);
    product *= *c;
    if (!std::isfinite(product)) return Value::error(CellError::Num);
  }
  return number_result(product);
}

Value fn_gcd(Args args, FunctionContext&) {
  auto values = integer_args(args);
  if (!values) return result_to_value(values.error());
  std::uint64_t g = 0;
  for (std::uint64_t v : *values) g = std::gcd(g, v);
  return Value::number(static_cast<double>(g));
}

Value fn_lcm(Args args, FunctionContext&) {
  auto values = integer_args(args);
  if (!values) return result_to_value(values.error());
  double x = 1;
  for (std::uint64_t v : *values) {
    if (v == 0) return Value::number(0);
    double g = static_cast<double>(std::gcd(static_cast<std::uint64_t>(x), v));
    x = static_cast<double>(v) * (x / g);
    if (x >= kMaxExactInteger) return Value::error(CellError::Num);
  }
  return Value::number(x);
}

Value fn_seriessum(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto n = arg_number(args, 1);
  if (!n) return result_to_value(n.error());
  auto m = arg_number(args, 2);
  if (!m) return result_to_value(m.error());
  if (args.size() < 4) return Value::error(CellError::Value);
  auto coefficients = arg_values(args[3].value);
  double sum = 0;
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    const Value& c = coefficients[i];
    if (c.is_error()) return Value::error(c.as_error());
    if (!c.is_number()) return Value::error(CellError::Value);
    double exponent = static_cast<double>(i) * *m + *n;
    double term;
    if (*x == 0) {
      if (exponent == 0) return Value::error(CellError::Num);
      if (exponent < 0) return Value::error(CellError::Div0);
      term = 0;
    } else {
      if (*x < 0 && std::trunc(exponent) != exponent) return Value::error(CellError::Num);
      double power = std::pow(*x, exponent);
      if (!std::isfinite(power)) return Value::error(CellError::Num);
      term = power * c.as_number();
    }
    sum += term;
  }
  return number_result(sum);
}

}  // namespace math
}  // namespace vorlane::functions
