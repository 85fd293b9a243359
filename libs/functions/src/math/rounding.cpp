// ROUND and its directed forms, multiples (MROUND, CEILING, FLOOR and their
// variants), INT, MOD, QUOTIENT, EVEN and ODD.
#include <cmath>

#include "math_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/conditional.hpp"
#include "vorlane/functions/math.hpp"

namespace vorlane::functions {

namespace {
// The 15-digit cleanup: decimal inputs such as 0.1 give decimal results.
double r15(double x) noexcept { return round_significant(x, 15); }
}  // namespace

double round_directed(double x, std::int64_t digits, bool away) noexcept {
  if (x == 0 || !std::isfinite(x)) return x;
  double c = r15(std::fabs(x));
  double magnitude;
  if (digits >= 0) {
    double s = std::pow(10.0, static_cast<double>(digits));
    double scaled = c * s;
    if (!std::isfinite(scaled) || scaled >= 1e17) return x;
    double f = r15(scaled);
    magnitude = r15((away ? std::ceil(f) : std::floor(f)) / s);
  } else {
    double s = std::pow(10.0, static_cast<double>(-digits));
    double scaled = c / s;
    if (!std::isfinite(scaled) || scaled >= 1e17) return x;
    double f = r15(scaled);
    if (away) {
      magnitude = s * std::ceil(f);
    } else {
      double fl = std::floor(f);
      magnitude = fl == 0 ? 0.0 : s * fl;
    }
  }
  return std::copysign(magnitude, x);
}

namespace math {

using core::CellError;

namespace {

// The digit count of ROUND and its kin: default 0, truncated, clamped to ±400.
FnExpected<std::int64_t> digits_arg(Args args) {
  auto d = arg_number_or(args, 1, 0);
  if (!d) return std::unexpected(d.error());
  double t = std::trunc(*d);
  if (std::isnan(t)) return 0;
  if (t < -400) return -400;
  if (t > 400) return 400;
  return static_cast<std::int64_t>(t);
}

Value directed(Args args, bool away) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto d = digits_arg(args);
  if (!d) return result_to_value(d.error());
  return number_result(round_directed(*x, *d, away));
}

// The significance of the .MATH and .PRECISE forms: 1 unless given and not omitted.
FnExpected<double> significance_arg(Args args) {
  if (!arg_given(args, 1)) return 1.0;
  return arg_number(args, 1);
}

Value multiple_math(Args args, bool ceiling) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto sig = significance_arg(args);
  if (!sig) return result_to_value(sig.error());
  auto mode = arg_number_or(args, 2, 0);
  if (!mode) return result_to_value(mode.error());
  if (*x == 0 || *sig == 0) return Value::number(0);
  double s = std::fabs(*sig);
  double q = r15(*x / s);
  // A negative number with a non-zero mode turns the direction around.
  bool plain_direction = *x >= 0 || *mode == 0;
  double n = ceiling == plain_direction ? std::ceil(q) : std::floor(q);
  return number_result(r15(s * n));
}

}  // namespace

Value fn_round(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto d = digits_arg(args);
  if (!d) return result_to_value(d.error());
  return number_result(round_to_decimals(*x, *d));
}

Value fn_roundup(Args args, FunctionContext&) { return directed(args, true); }
Value fn_rounddown(Args args, FunctionContext&) { return directed(args, false); }

Value fn_mround(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto m = arg_number(args, 1);
  if (!m) return result_to_value(m.error());
  if (*x == 0 || *m == 0) return Value::number(0);
  if ((*x > 0) != (*m > 0)) return Value::error(CellError::Num);
  return number_result(r15(round_to_decimals(*x / *m, 0) * *m));
}

Value fn_ceiling(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto s = arg_number(args, 1);
  if (!s) return result_to_value(s.error());
  if (*x == 0 || *s == 0) return Value::number(0);
  if (*x > 0 && *s < 0) return Value::error(CellError::Num);
  return number_result(r15(std::ceil(r15(*x / *s)) * *s));
}

Value fn_floor(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto s = arg_number(args, 1);
  if (!s) return result_to_value(s.error());
  if (*s == 0) return *x == 0 ? Value::number(0) : Value::error(CellError::Div0);
  if (*x == 0) return Value::number(0);
  if (*x > 0 && *s < 0) return Value::error(CellError::Num);
  return number_result(r15(std::floor(r15(*x / *s)) * *s));
}

Value fn_ceiling_math(Args args, FunctionContext&) { return multiple_math(args, true); }
Value fn_floor_math(Args args, FunctionContext&) { return multiple_math(args, false); }

Value fn_ceiling_precise(Args args, FunctionContext&) { return ceiling_precise(args); }

Value fn_floor_precise(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto sig = significance_arg(args);
  if (!sig) return result_to_value(sig.error());
  if (*x == 0 || *sig == 0) return Value::number(0);
  double s = std::fabs(*sig);
  return number_result(r15(std::floor(r15(*x / s)) * s));
}

Value fn_int(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  return number_result(std::floor(*x));
}

Value fn_mod(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto d = arg_number(args, 1);
  if (!d) return result_to_value(d.error());
  if (*d == 0) return Value::error(CellError::Div0);
  double r = *x - std::floor(*x / *d) * *d;
  if (r != 0 && (r < 0) != (*d < 0)) return number_result(r + *d);
  if (std::fabs(r) >= std::fabs(*d)) return Value::number(0);
  return number_result(r15(r));
}

Value fn_quotient(Args args, FunctionContext&) {
  auto n = arg_number(args, 0);
  if (!n) return result_to_value(n.error());
  auto d = arg_number(args, 1);
  if (!d) return result_to_value(d.error());
  if (*d == 0) return Value::error(CellError::Div0);
  return number_result(std::trunc(r15(*n / *d)));
}

namespace {
Value even_odd(Args args, bool odd) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  double b = std::ceil(r15(std::fabs(*x)));
  bool b_odd = std::fmod(b, 2.0) != 0;
  if (b_odd != odd) b += 1;
  return number_result(*x < 0 ? -b : b);
}
}  // namespace

Value fn_even(Args args, FunctionContext&) { return even_odd(args, false); }
Value fn_odd(Args args, FunctionContext&) { return even_odd(args, true); }

}  // namespace math
}  // namespace vorlane::functions
