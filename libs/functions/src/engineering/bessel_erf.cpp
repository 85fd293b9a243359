// DELTA, GESTEP, the error functions and the four Bessel functions.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engineering/engineering_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/distributions.hpp"
#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions::eng {

namespace {

using core::CellError;
using core::Value;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kFourOverPi = 1.2732395447351628;
constexpr double kEuler = 0.5772156649015329;

double erf_value(double x) noexcept {
  if (x == 0) return 0.0;
  if (std::isnan(x)) return x;
  if (std::fabs(x) < 0.5) return erf_series(x);
  const double p = gamma_p(0.5, x * x);
  return x < 0 ? -p : p;
}

struct Hankel {
  double j;
  double y;
};

// The large-argument asymptotic expansion of J_n and Y_n at t with phase f, summed
// until its terms start to grow.
Hankel hankel_expansion(double n, double t, double f) noexcept {
  const double mu = 4 * n * n;
  double term = 1;
  double p = 0;
  double q = 0;
  double previous = INFINITY;
  for (int j = 0; j < 200; ++j) {
    if (std::fabs(term) > previous) break;
    const double signed_term = (j % 4 == 2 || j % 4 == 3) ? -term : term;
    if (j % 2 == 0) {
      p += signed_term;
    } else {
      q += signed_term;
    }
    if (std::fabs(term) < 1e-17) break;
    previous = std::fabs(term);
    const double odd = 2.0 * j + 1;
    term = term * (mu - odd * odd) / (8.0 * (j + 1) * t);
  }
  const double g = std::sqrt(2 / (kPi * t));
  return {(std::cos(f) * p - std::sin(f) * q) * g, (std::sin(f) * p + std::cos(f) * q) * g};
}

// x and the order n of a Bessel call; the order truncated and within 0 .. 100,000.
struct BesselArgs {
  double x;
  unsigned n;
};

FnExpected<BesselArgs> bessel_args(std::span<const CallArg> args) {
  auto x = arg_number(args, 0);
  if (!x) return std::unexpected(x.error());
  auto n = arg_number(args, 1);
  if (!n) return std::unexpected(n.error());
  const double order = std::trunc(*n);
  if (!(order >= 0 && order <= 100000)) return std::unexpected(CellError::Num);
  return BesselArgs{*x, static_cast<unsigned>(order)};
}

// J_0 .. J_(m+1) at x > 0 up to a common factor, by Miller's backward recurrence from
// J_m = 1e-30, J_(m+1) = 0 (m even), rescaled before it overflows; returns the sum
// J_0 + 2 (J_2 + J_4 + ... + J_m) that normalises them.
double miller_table(double x, std::vector<double>& j, std::size_t m) {
  j.assign(m + 2, 0.0);
  j[m] = 1e-30;
  for (std::size_t k = m; k >= 1; --k) {
    double v = (2.0 * static_cast<double>(k) / x) * j[k] - j[k + 1];
    if (std::fabs(v) > 1e250) {
      for (double& e : j) e *= 1e-250;
      v *= 1e-250;
    }
    j[k - 1] = v;
  }
  double even = 0;
  for (std::size_t k = 2; k <= m; k += 2) even += j[k];
  return j[0] + 2 * even;
}

// An even table length comfortably past both the order and the argument.
std::size_t miller_length(double x, double order) {
  const double big = std::max({order, x, 1.0});
  auto m = static_cast<std::size_t>(std::ceil(big) + std::trunc(std::sqrt(40 * big)) + 30);
  return m % 2 == 1 ? m + 1 : m;
}

// J_n(x) for 0 < x < n by the backward recurrence, keeping only the two latest values,
// J_n and the running even sum (each rescaling is then O(1), not a pass over a table).
double miller_j(double x, unsigned n) {
  const std::size_t m = miller_length(x, n);
  double above = 0;
  double current = 1e-30;
  double even = current;  // m is even
  double jn = 0;
  for (std::size_t k = m; k >= 1; --k) {
    double v = (2.0 * static_cast<double>(k) / x) * current - above;
    if (std::fabs(v) > 1e250) {
      v *= 1e-250;
      current *= 1e-250;
      even *= 1e-250;
      jn *= 1e-250;
    }
    above = current;
    current = v;
    if (k - 1 == n) jn = v;
    if ((k - 1) % 2 == 0 && k - 1 >= 2) even += v;
  }
  return jn / (current + 2 * even);
}

FnExpected<double> bessel_j(double x, unsigned n) {
  if (std::fabs(x) < n) {
    // Below the turning point J_n is small, down to far below the rounding noise of the
    // quadrature (which would print J_1(0) as -9E-17); the backward recurrence keeps
    // every digit there.
    const double ax = std::fabs(x);
    if (ax == 0) return 0.0;
    const double r = miller_j(ax, n);
    return x < 0 && n % 2 == 1 ? -r : r;
  }
  const double points = std::ceil(2 * (std::fabs(x) + n) + 64);
  if (points <= 4'000'000) {
    // Trapezoidal rule on one period of cos(n t − x sin t): exact to rounding for
    // this many points, since the integrand is smooth and periodic.
    const auto count = static_cast<std::size_t>(points);
    const double h = kTwoPi / points;
    const double dn = n;
    double sum = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const double t = static_cast<double>(k) * h;
      sum += std::cos(t * dn - x * std::sin(t));
    }
    return sum / points;
  }
  const double t = std::fabs(x);
  const Hankel e = hankel_expansion(n, t, t - (n * 0.5 + 0.25) * kPi);
  if (!std::isfinite(e.j) || !std::isfinite(e.y)) return std::unexpected(CellError::Num);
  return x < 0 && n % 2 == 1 ? -e.j : e.j;
}

FnExpected<double> bessel_y(double x, unsigned n) {
  if (!(x > 0)) return std::unexpected(CellError::Num);
  double y0 = 0;
  double y1 = 0;
  if (x > 25) {
    const Hankel e0 = hankel_expansion(0, x, x - 0.7853981633974483);
    if (!std::isfinite(e0.j) || !std::isfinite(e0.y)) return std::unexpected(CellError::Num);
    const Hankel e1 = hankel_expansion(1, x, x - 2.356194490192345);
    if (!std::isfinite(e1.j) || !std::isfinite(e1.y)) return std::unexpected(CellError::Num);
    y0 = e0.y;
    y1 = e1.y;
  } else {
    // Neumann series over J values from Miller's backward recurrence.
    std::vector<double> j;
    const std::size_t m = miller_length(x, 0);
    const double s = miller_table(x, j, m);
    for (double& e : j) e /= s;
    const double l = std::log(0.5 * x) + kEuler;
    double a = 0;
    double b = 0;
    for (std::size_t k = 1; k <= m / 2; ++k) {
      const double sign = k % 2 == 1 ? -1.0 : 1.0;
      const double dk = static_cast<double>(k);
      a += sign * j[2 * k] / dk;
      b += sign * (j[2 * k - 1] - j[2 * k + 1]) / dk;
    }
    y0 = kTwoOverPi * l * j[0] - kFourOverPi * a;
    y1 = kTwoOverPi * b - kTwoOverPi * (j[0] / x - l * j[1]);
    if (!std::isfinite(y0) || !std::isfinite(y1)) return std::unexpected(CellError::Num);
  }
  if (n == 0) return y0;
  if (n == 1) return y1;
  double previous = y0;
  double current = y1;
  for (unsigned k = 1; k < n; ++k) {
    const double next = (2.0 * k / x) * current - previous;
    if (!std::isfinite(next)) return std::unexpected(CellError::Num);
    previous = current;
    current = next;
  }
  return current;
}

FnExpected<double> bessel_i(double x, unsigned n) {
  if (x == 0) return n == 0 ? 1.0 : 0.0;
  const double dn = n;
  const double h = dn * std::log(std::fabs(x) * 0.5) - ln_gamma(dn + 1);
  const double q = x * x * 0.25;
  double sum = 1;
  double term = 1;
  for (double k = 0; k < 1'000'000;) {
    k = k + 1;
    term = term * (q / ((k + dn) * k));
    sum = sum + term;
    if (!std::isfinite(sum)) return std::unexpected(CellError::Num);
    if (sum * 1e-17 > term) break;
  }
  const double r = std::exp(std::log(sum) + h);
  if (!std::isfinite(r)) return std::unexpected(CellError::Num);
  return x < 0 && n % 2 == 1 ? -r : r;
}

// ∫₀^∞ exp(ln cosh(v t) − x cosh t) dt by the trapezoidal rule, step 0.02.
double bessel_k_integral(double x, double v) {
  constexpr double kStep = 0.02;
  double sum = std::exp(-x) * 0.5;
  for (int i = 1;; ++i) {
    const double t = i * kStep;
    const double vt = std::fabs(v * t);
    const double c = vt + std::log1p(std::exp(-2 * vt)) - 0.6931471805599453;
    const double f = std::exp(c - x * std::cosh(t));
    sum += f;
    const double next = (i + 1) * kStep;
    if (next >= 800) break;
    if (f < sum * 1e-18 && x * std::cosh(t) > 50) break;
  }
  return sum * kStep;
}

FnExpected<double> bessel_k(double x, unsigned n) {
  if (!(x > 0)) return std::unexpected(CellError::Num);
  const double k0 = bessel_k_integral(x, 0);
  if (n == 0) return k0;
  const double k1 = bessel_k_integral(x, 1);
  if (n == 1) return k1;
  double previous = k0;
  double current = k1;
  for (unsigned k = 1; k < n; ++k) {
    const double next = (2.0 * k / x) * current + previous;
    if (!std::isfinite(next)) return std::unexpected(CellError::Num);
    previous = current;
    current = next;
  }
  return current;
}

template <class Kernel>
Value bessel(std::span<const CallArg> args, Kernel kernel) {
  auto a = bessel_args(args);
  if (!a) return result_to_value(a.error());
  return number_result(kernel(a->x, a->n));
}

}  // namespace

Value fn_delta(std::span<const CallArg> args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto y = arg_number_or(args, 1, 0);
  if (!y) return result_to_value(y.error());
  return number_result(*x == *y ? 1.0 : 0.0);
}

Value fn_gestep(std::span<const CallArg> args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto y = arg_number_or(args, 1, 0);
  if (!y) return result_to_value(y.error());
  return number_result(*x >= *y ? 1.0 : 0.0);
}

Value fn_erf(std::span<const CallArg> args, FunctionContext&) {
  auto lower = arg_number(args, 0);
  if (!lower) return result_to_value(lower.error());
  if (!arg_given(args, 1)) return number_result(erf_value(*lower));
  auto upper = arg_number(args, 1);
  if (!upper) return result_to_value(upper.error());
  return number_result(erf_value(*upper) - erf_value(*lower));
}

Value fn_erf_precise(std::span<const CallArg> args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  return number_result(erf_value(*x));
}

Value fn_erfc(std::span<const CallArg> args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  return number_result(erfc_value(*x));
}

Value fn_besselj(std::span<const CallArg> a, FunctionContext&) { return bessel(a, bessel_j); }
Value fn_bessely(std::span<const CallArg> a, FunctionContext&) { return bessel(a, bessel_y); }
Value fn_besseli(std::span<const CallArg> a, FunctionContext&) { return bessel(a, bessel_i); }
Value fn_besselk(std::span<const CallArg> a, FunctionContext&) { return bessel(a, bessel_k); }

}  // namespace vorlane::functions::eng
