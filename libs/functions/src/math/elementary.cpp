// ABS, SIGN, roots, powers, logarithms, PI, random numbers, the trigonometric
// and hyperbolic functions, DEGREES and RADIANS.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "math_functions.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions::math {

using core::CellError;

namespace {

constexpr double kPi = std::numbers::pi;
// Beyond this magnitude the trigonometric functions have lost every digit of
// the angle's fraction of a turn, so they refuse the argument.
constexpr double kTrigLimit = 134217728.0;  // 2^27

// One number in, one number (or an error) out.
template <class F>
Value unary(Args args, F&& f) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  return result_to_value(f(*x));
}

FnResult num(double x) { return Value::number(x); }
FnResult fail(CellError e) { return std::unexpected(e); }

bool beyond_trig(double x) { return std::fabs(x) >= kTrigLimit; }

}  // namespace

Value fn_abs(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num(std::fabs(x)); });
}
Value fn_sign(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num(x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0)); });
}
Value fn_sqrt(Args a, FunctionContext&) {
  return unary(a, [](double x) { return x < 0 ? fail(CellError::Num) : num(std::sqrt(x)); });
}
Value fn_sqrtpi(Args a, FunctionContext&) {
  return unary(a, [](double x) { return x < 0 ? fail(CellError::Num) : num(std::sqrt(x * kPi)); });
}

Value fn_power(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto p = arg_number(args, 1);
  if (!p) return result_to_value(p.error());
  if (*x == 0) {
    if (*p == 0) return Value::error(CellError::Num);
    if (*p < 0) return Value::error(CellError::Div0);
    return Value::number(0);
  }
  if (*x < 0 && std::trunc(*p) != *p) return Value::error(CellError::Num);
  return number_result(std::pow(*x, *p));
}

Value fn_exp(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num(std::exp(x)); });
}
Value fn_ln(Args a, FunctionContext&) {
  return unary(a, [](double x) { return x <= 0 ? fail(CellError::Num) : num(std::log(x)); });
}
Value fn_log10(Args a, FunctionContext&) {
  return unary(a, [](double x) { return x <= 0 ? fail(CellError::Num) : num(std::log10(x)); });
}

Value fn_log(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto base = arg_number_or(args, 1, 10);
  if (!base) return result_to_value(base.error());
  if (*x <= 0 || *base <= 0) return Value::error(CellError::Num);
  if (*base == 1) return Value::error(CellError::Div0);
  // Exact bases use their own logarithm so that LOG(8, 2) is exactly 3.
  if (*base == 10) return number_result(std::log10(*x));
  if (*base == 2) return number_result(std::log2(*x));
  return number_result(std::log(*x) / std::log(*base));
}

Value fn_pi(Args, FunctionContext&) { return Value::number(kPi); }

Value fn_rand(Args, FunctionContext& ctx) { return number_result(ctx.random()); }

Value fn_randbetween(Args args, FunctionContext& ctx) {
  auto bottom = arg_number(args, 0);
  if (!bottom) return result_to_value(bottom.error());
  auto top = arg_number(args, 1);
  if (!top) return result_to_value(top.error());
  double lo = std::ceil(*bottom);
  double hi = std::floor(*top);
  if (lo > hi) return Value::error(CellError::Num);
  double r = std::clamp(ctx.random(), 0.0, 1.0);
  return number_result(std::min(std::floor(r * (hi - lo + 1)) + lo, hi));
}

Value fn_sin(Args a, FunctionContext&) {
  return unary(a, [](double x) { return beyond_trig(x) ? fail(CellError::Num) : num(std::sin(x)); });
}
Value fn_cos(Args a, FunctionContext&) {
  return unary(a, [](double x) { return beyond_trig(x) ? fail(CellError::Num) : num(std::cos(x)); });
}
Value fn_tan(Args a, FunctionContext&) {
  return unary(a, [](double x) { return beyond_trig(x) ? fail(CellError::Num) : num(std::tan(x)); });
}
Value fn_cot(Args a, FunctionContext&) {
  return unary(a, [](double x) {
    if (beyond_trig(x)) return fail(CellError::Num);
    if (x == 0) return fail(CellError::Div0);
    return num(1 / std::tan(x));
  });
}
Value fn_csc(Args a, FunctionContext&) {
  return unary(a, [](double x) {
    if (beyond_trig(x)) return fail(CellError::Num);
    if (x == 0) return fail(CellError::Div0);
    return num(1 / std::sin(x));
  });
}
Value fn_sec(Args a, FunctionContext&) {
  return unary(a, [](double x) { return beyond_trig(x) ? fail(CellError::Num) : num(1 / std::cos(x)); });
}
Value fn_asin(Args a, FunctionContext&) {
  return unary(a, [](double x) { return std::fabs(x) > 1 ? fail(CellError::Num) : num(std::asin(x)); });
}
Value fn_acos(Args a, FunctionContext&) {
  return unary(a, [](double x) { return std::fabs(x) > 1 ? fail(CellError::Num) : num(std::acos(x)); });
}
Value fn_atan(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num(std::atan(x)); });
}
Value fn_acot(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num(kPi / 2 - std::atan(x)); });
}

Value fn_atan2(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto y = arg_number(args, 1);
  if (!y) return result_to_value(y.error());
  if (*x == 0 && *y == 0) return Value::error(CellError::Div0);
  return number_result(std::atan2(*y, *x));
}

Value fn_sinh(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num(std::sinh(x)); });
}
Value fn_cosh(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num(std::cosh(x)); });
}
Value fn_tanh(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num(std::tanh(x)); });
}
Value fn_coth(Args a, FunctionContext&) {
  return unary(a, [](double x) {
    if (beyond_trig(x)) return fail(CellError::Num);
    if (x == 0) return fail(CellError::Div0);
    return num(1 / std::tanh(x));
  });
}
Value fn_csch(Args a, FunctionContext&) {
  return unary(a, [](double x) {
    if (beyond_trig(x)) return fail(CellError::Num);
    if (x == 0) return fail(CellError::Div0);
    return num(1 / std::sinh(x));
  });
}
Value fn_sech(Args a, FunctionContext&) {
  return unary(a, [](double x) { return beyond_trig(x) ? fail(CellError::Num) : num(1 / std::cosh(x)); });
}
Value fn_asinh(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num(std::asinh(x)); });
}
Value fn_acosh(Args a, FunctionContext&) {
  return unary(a, [](double x) { return x < 1 ? fail(CellError::Num) : num(std::acosh(x)); });
}
Value fn_atanh(Args a, FunctionContext&) {
  return unary(a, [](double x) {
    return std::fabs(x) >= 1 ? fail(CellError::Num) : num(0.5 * std::log1p(2 * x / (1 - x)));
  });
}
Value fn_acoth(Args a, FunctionContext&) {
  return unary(a, [](double x) {
    return std::fabs(x) <= 1 ? fail(CellError::Num) : num(0.5 * std::log((1 + x) / (x - 1)));
  });
}

Value fn_degrees(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num((x * 180) / kPi); });
}
Value fn_radians(Args a, FunctionContext&) {
  return unary(a, [](double x) { return num((x * kPi) / 180); });
}

}  // namespace vorlane::functions::math
