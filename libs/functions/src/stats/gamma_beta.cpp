// Log-gamma by exact log-factorials and the Lanczos series (g = 7, nine terms);
// incomplete gamma and beta by series and modified-Lentz continued fractions.
#include "vorlane/functions/gamma_beta.hpp"

#include <cmath>
#include <limits>

namespace vorlane::functions {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLnSqrtTwoPi = 0.9189385332046727;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Lentz's guard against a zero denominator, and the double nearest its reciprocal.
constexpr double kTiny = 1e-300;
constexpr double kHuge = 9.999999999999999e299;

constexpr double kLanczos[9] = {
    0.9999999999998099,     676.5203681218851,     -1259.1392167224028,
    771.3234287776531,      -176.6150291621406,    12.507343278686905,
    -0.13857109526572012,   9.984369578019572e-6,  1.5056327351493116e-7,
};

bool is_integer(double x) noexcept { return std::trunc(x) == x; }

// (x − 1)! for an integer x > 2, multiplied up in floating point as 2·3·…·(x − 1).
double factorial_product(double x) noexcept {
  double product = 1.0;
  double f = 2.0;
  while (x > f) {
    product *= f;
    f += 1.0;
  }
  return product;
}

double lanczos_ln_gamma(double x) noexcept {
  const double y = x - 1.0;
  const double t = (y + 7.0) + 0.5;
  double s = kLanczos[0];
  for (int i = 1; i < 9; ++i) s += kLanczos[i] / (y + static_cast<double>(i));
  return std::log(t) * (y + 0.5) + kLnSqrtTwoPi - t + std::log(s);
}

double lentz_guard_reciprocal(double d) noexcept { return std::fabs(d) < kTiny ? kHuge : 1.0 / d; }
double lentz_guard(double c) noexcept { return std::fabs(c) < kTiny ? kTiny : c; }

struct GammaPair {
  double p;
  double q;
};

GammaPair incomplete_gamma(double a, double x) noexcept {
  if (!std::isfinite(a) || !(a > 0.0) || std::isnan(x) || x < 0.0) return {kNaN, kNaN};
  if (x == 0.0) return {0.0, 1.0};
  if (x == kInf) return {1.0, 0.0};
  const double front = std::exp(a * std::log(x) - x - ln_gamma(a));
  if (x < a + 1.0) {
    double term = 1.0 / a;
    double sum = term;
    double ap = a;
    for (int i = 0; i < 10000; ++i) {
      ap += 1.0;
      term = (x / ap) * term;
      sum += term;
      if (std::fabs(sum) * 1e-17 > std::fabs(term)) break;
    }
    return {sum * front, 1.0 - sum * front};
  }
  double b = x + 1.0 - a;
  double c = kHuge;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i <= 9999; ++i) {
    const double di = static_cast<double>(i);
    const double an = (di - a) * -di;
    b += 2.0;
    d = lentz_guard_reciprocal(an * d + b);
    c = lentz_guard(an / c + b);
    const double delta = c * d;
    h *= delta;
    if (std::fabs(delta - 1.0) < 1e-17) break;
  }
  return {1.0 - h * front, h * front};
}

}  // namespace

double ln_gamma(double x) noexcept {
  if (!std::isfinite(x)) return kNaN;
  if (x <= 0.0 && is_integer(x)) return kNaN;
  if (x < 0.5) return std::log(kPi / std::fabs(std::sin(kPi * x))) - ln_gamma(1.0 - x);
  if (x < 15.0 && is_integer(x)) return x <= 2.0 ? 0.0 : std::log(factorial_product(x));
  return lanczos_ln_gamma(x);
}

double gamma_function(double x) noexcept {
  if (!std::isfinite(x)) return kNaN;
  if (x <= 0.0 && is_integer(x)) return kNaN;
  if (x <= 171.0 && is_integer(x)) return x <= 2.0 ? 1.0 : factorial_product(x);
  if (x < 0.5) return kPi / (std::sin(kPi * x) * gamma_function(1.0 - x));
  if (x > 171.7) return kInf;
  return std::exp(ln_gamma(x));
}

double ln_beta(double a, double b) noexcept { return ln_gamma(a) + ln_gamma(b) - ln_gamma(a + b); }

double ln_binomial(double n, double k) noexcept {
  return (ln_gamma(n + 1.0) - ln_gamma(k + 1.0)) - ln_gamma(n - k + 1.0);
}

double gamma_p(double a, double x) noexcept { return incomplete_gamma(a, x).p; }

double gamma_q(double a, double x) noexcept { return incomplete_gamma(a, x).q; }

double beta_continued_fraction(double a, double b, double x) noexcept {
  const double qab = a + b;
  const double qap = a + 1.0;
  const double qam = a - 1.0;
  double c = 1.0;
  double d = lentz_guard_reciprocal(1.0 - qab * x / qap);
  double h = d;
  for (int m = 1; m <= 9999; ++m) {
    const double dm = static_cast<double>(m);
    const double m2 = 2.0 * dm;
    double aa = (b - dm) * dm * x / ((qam + m2) * (a + m2));
    d = lentz_guard_reciprocal(1.0 + aa * d);
    c = lentz_guard(1.0 + aa / c);
    h *= c * d;
    aa = -(a + dm) * (qab + dm) * x / ((a + m2) * (qap + m2));
    d = lentz_guard_reciprocal(1.0 + aa * d);
    c = lentz_guard(1.0 + aa / c);
    const double delta = c * d;
    h *= delta;
    if (std::fabs(delta - 1.0) < 1e-16) break;
  }
  return h;
}

double beta_regularized(double x, double a, double b) noexcept {
  if (!(a > 0.0) || !(b > 0.0) || !(x >= 0.0) || !(x <= 1.0)) return kNaN;
  if (x == 0.0) return 0.0;
  if (x == 1.0) return 1.0;
  const double ln_b = (ln_gamma(b) + ln_gamma(a)) - ln_gamma(a + b);
  const double front = std::exp(b * std::log(1.0 - x) + (a * std::log(x) - ln_b));
  if (x < (a + 1.0) / (a + b + 2.0)) return front * beta_continued_fraction(a, b, x) / a;
  return 1.0 - front * beta_continued_fraction(b, a, 1.0 - x) / b;
}

}  // namespace vorlane::functions
