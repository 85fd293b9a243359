#pragma once
// Numeric cores of the probability distributions: the standard normal cdf and its inverse,
// the bracketing-and-bisection quantile search and its instances, and the binomial and
// hypergeometric probabilities.
//
// Pure functions of doubles: the worksheet functions validate their arguments first; the
// kernels report nothing but NaN (and infinities from overflow).
#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlane::functions {

// erf(z) by its Maclaurin series; meant for |z| < 0.5, where it is exact to the last place.
double erf_series(double z) noexcept;
// erfc(z) as the normal cdf forms it: the series below |z| = 0.5, the incomplete gamma above.
double erfc_value(double z) noexcept;
// Φ(x), the standard normal cumulative probability.
double normal_cdf(double x) noexcept;
// z with Φ(z) = p, for 0 < p < 1 (NaN otherwise).
double normal_inverse(double p) noexcept;

// x with target(x) = p, found by doubling the bracket [lo, hi] (at most 200 times, hi capped
// at hi_max) until target − p changes sign, then bisecting (at most 300 times) to a relative
// width of 1e-15. NaN when no sign change is found.
template <class Target>
double bracket_and_bisect(Target&& target, double p, double lo, double hi, double hi_max) {
  auto g = [&](double x) { return target(x) - p; };
  const double f_start = g(lo);
  double f_hi = g(hi);
  if (hi < hi_max && f_start * f_hi > 0.0) {
    for (int i = 0; i < 200; ++i) {
      lo = hi;
      hi = std::isnan(hi_max) ? 2.0 * hi : std::min(2.0 * hi, hi_max);
      f_hi = g(hi);
      if (hi >= hi_max || !(f_start * f_hi > 0.0)) break;
    }
  }
  const double f_lo = g(lo);
  if (f_lo == 0.0) return lo;
  if (f_hi == 0.0) return hi;
  if (std::isnan(f_lo) || std::isnan(f_hi) || f_lo * f_hi > 0.0) return std::numeric_limits<double>::quiet_NaN();
  const bool lo_negative = f_lo < 0.0;
  for (int i = 0; i < 300; ++i) {
    const double mid = (hi + lo) * 0.5;
    if (lo >= mid || mid >= hi) return mid;
    const double f_mid = g(mid);
    if (f_mid == 0.0) return mid;
    if ((f_mid < 0.0) == lo_negative) {
      lo = mid;
    } else {
      hi = mid;
    }
    if (std::max(std::fabs(mid), 1e-300) * 1e-15 >= std::fabs(hi - lo)) return (hi + lo) * 0.5;
  }
  return (hi + lo) * 0.5;
}

// Quantiles by bracket_and_bisect, each with the bracket its worksheet functions use.
// Chi-square with k degrees of freedom: right tail p, left tail p.
double chisq_right_inverse(double p, double k) noexcept;
double chisq_inverse(double p, double k) noexcept;
// Student t with v degrees of freedom: the t >= 0 whose upper tail is p.
double t_right_inverse(double p, double v) noexcept;
// F with d1, d2 degrees of freedom: left tail p, right tail p.
double f_inverse(double p, double d1, double d2) noexcept;
double f_right_inverse(double p, double d1, double d2) noexcept;
// Beta on [0, 1] with shapes alpha, beta (no bracket expansion).
double beta_inverse(double p, double alpha, double beta) noexcept;
// Gamma with shape alpha and scale beta.
double gamma_inverse(double p, double alpha, double beta) noexcept;

// P(X = k) and P(X <= k) for X binomial over n trials with success probability p.
double binomial_pmf(double k, double n, double p) noexcept;
double binomial_cdf(double k, double n, double p) noexcept;

// P(X = x) for X hypergeometric: sample of n from a population of N holding K successes.
// The caller has validated 0 <= x <= min(n, K), n <= N, K <= N and max(0, n − N + K) <= x.
double hypergeometric_pmf(double x, double K, double N, double n) noexcept;

}  // namespace vorlane::functions
