// Normal cdf through erfc (series near zero, incomplete gamma in the tails), its inverse by
// Acklam's approximation refined with two Halley steps, and the discrete probabilities.
#include "vorlane/functions/distributions.hpp"

#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions {

namespace {

constexpr double kSqrtPi = 1.7724538509055159;
constexpr double kSqrtTwoPi = 2.5066282746310002;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr double kA[6] = {-39.69683028665376, 220.9460984245205,  -275.9285104469687,
                          138.357751867269,   -30.66479806614716, 2.506628277459239};
constexpr double kB[5] = {-54.47609879822406, 161.5858368580409, -155.6989798598866, 66.80131188771972,
                          -13.28068155288572};
constexpr double kC[6] = {-0.007784894002430293, -0.3223964580411365, -2.400758277161838,
                          -2.549732539343734,    4.374664141464968,   2.938163982698783};
constexpr double kD[4] = {0.007784695709041462, 0.3224671290700398, 2.445134137142996, 3.754408661907416};

double acklam_tail(double q) noexcept {
  return (((((kC[0] * q + kC[1]) * q + kC[2]) * q + kC[3]) * q + kC[4]) * q + kC[5]) /
         ((((kD[0] * q + kD[1]) * q + kD[2]) * q + kD[3]) * q + 1.0);
}

double acklam_estimate(double p) noexcept {
  if (p < 0.02425) return acklam_tail(std::sqrt(-2.0 * std::log(p)));
  if (p <= 0.97575) {
    const double q = p - 0.5;
    const double r = q * q;
    return (((((kA[0] * r + kA[1]) * r + kA[2]) * r + kA[3]) * r + kA[4]) * r + kA[5]) * q /
           (((((kB[0] * r + kB[1]) * r + kB[2]) * r + kB[3]) * r + kB[4]) * r + 1.0);
  }
  return -acklam_tail(std::sqrt(-2.0 * std::log(1.0 - p)));
}

double halley_step(double z, double p) noexcept {
  const double e = normal_cdf(z) - p;
  const double u = std::exp(z * z * 0.5) * (e * kSqrtTwoPi);
  return z - u / (z * u * 0.5 + 1.0);
}

// ln C(n, k), grouped as the discrete probabilities form it.
double log_choose(double n, double k) noexcept {
  return (ln_gamma(n + 1.0) - ln_gamma(k + 1.0)) - ln_gamma(n - k + 1.0);
}

}  // namespace

double erf_series(double z) noexcept {
  if (z == 0.0) return 0.0;
  double sum = z;
  double term = z;
  for (int n = 1; n <= 59; ++n) {
    const double dn = static_cast<double>(n);
    term = ((-z * z) / dn) * term;
    const double part = term / (2.0 * dn + 1.0);
    sum += part;
    if (std::fabs(sum) * 1e-18 > std::fabs(part)) break;
  }
  return (sum + sum) / kSqrtPi;
}

double erfc_value(double z) noexcept {
  if (std::isnan(z)) return kNaN;
  if (std::fabs(z) < 0.5) return 1.0 - erf_series(z);
  if (z >= 0.5) return gamma_q(0.5, z * z);
  return gamma_p(0.5, z * z) + 1.0;
}

double normal_cdf(double x) noexcept {
  const double z = x / -1.4142135623730951;
  if (std::isnan(z)) return kNaN;
  if (std::fabs(z) < 0.5) return (1.0 - erf_series(z)) * 0.5;
  if (z >= 0.5) return gamma_q(0.5, z * z) * 0.5;
  return (gamma_p(0.5, z * z) + 1.0) * 0.5;
}

double normal_inverse(double p) noexcept {
  if (!(p > 0.0 && p < 1.0)) return kNaN;
  const double z0 = acklam_estimate(p);
  const double z1 = halley_step(z0, p);
  if (!std::isfinite(z1)) return z0;
  const double z2 = halley_step(z1, p);
  return std::isfinite(z2) ? z2 : z1;
}

double chisq_right_inverse(double p, double k) noexcept {
  return bracket_and_bisect([&](double x) { return gamma_q(k / 2.0, x / 2.0); }, p, 0.0, std::max(k, 1.0), 1e60);
}

double chisq_inverse(double p, double k) noexcept {
  return bracket_and_bisect([&](double x) { return gamma_p(k / 2.0, x / 2.0); }, p, 0.0, std::max(k, 1.0), 1e60);
}

double t_right_inverse(double p, double v) noexcept {
  return bracket_and_bisect([&](double x) { return 0.5 * beta_regularized(v / (x * x + v), v / 2.0, 0.5); }, p,
                            0.0, 1.0, 1e60);
}

double f_inverse(double p, double d1, double d2) noexcept {
  return bracket_and_bisect(
      [&](double x) { return x > 0.0 ? beta_regularized(d1 * x / (d1 * x + d2), d1 / 2.0, d2 / 2.0) : 0.0; }, p, 0.0,
      1.0, 1e60);
}

double f_right_inverse(double p, double d1, double d2) noexcept {
  return bracket_and_bisect(
      [&](double x) { return x > 0.0 ? beta_regularized(d2 / (d1 * x + d2), d2 / 2.0, d1 / 2.0) : 1.0; }, p, 0.0,
      1.0, 1e60);
}

double beta_inverse(double p, double alpha, double beta) noexcept {
  return bracket_and_bisect([&](double x) { return beta_regularized(x, alpha, beta); }, p, 0.0, 1.0, 1.0);
}

double gamma_inverse(double p, double alpha, double beta) noexcept {
  const double start = alpha * beta > 0.001 ? alpha * beta : 0.001;
  return bracket_and_bisect([&](double x) { return gamma_p(alpha, x / beta); }, p, 0.0, start, 1e60);
}

double binomial_pmf(double k, double n, double p) noexcept {
  if (k < 0.0 || k > n) return 0.0;
  if (p == 0.0) return k == 0.0 ? 1.0 : 0.0;
  if (p == 1.0) return k == n ? 1.0 : 0.0;
  return std::exp((n - k) * std::log(1.0 - p) + (k * std::log(p) + log_choose(n, k)));
}

double binomial_cdf(double k, double n, double p) noexcept {
  if (k < 0.0) return 0.0;
  if (k >= n) return 1.0;
  if (!(n <= 10000.0)) {
    if (p == 0.0) return 1.0;
    if (p == 1.0) return 0.0;
    return beta_regularized(1.0 - p, n - k, k + 1.0);
  }
  double sum = 0.0;
  if (p == 0.0) {
    sum = 1.0;  // only i = 0 contributes, and k >= 0 here
  } else if (p == 1.0) {
    sum = 0.0;  // only i = n contributes, and k < n here
  } else {
    const double ln_p = std::log(p);
    const double ln_q = std::log(1.0 - p);
    for (double i = 0.0; i <= k; i += 1.0) {
      if (i > n) continue;
      sum += std::exp((n - i) * ln_q + (i * ln_p + log_choose(n, i)));
    }
  }
  return std::min(sum, 1.0);
}

double hypergeometric_pmf(double x, double K, double N, double n) noexcept {
  const double a = (ln_gamma(K + 1.0) - ln_gamma(x + 1.0)) - ln_gamma(K - x + 1.0);
  const double b = (ln_gamma(N - K + 1.0) - ln_gamma(n - x + 1.0)) - ln_gamma((N - K) - (n - x) + 1.0);
  const double c = (ln_gamma(N + 1.0) - ln_gamma(n + 1.0)) - ln_gamma(N - n + 1.0);
  return std::exp((b + a) - c);
}

}  // namespace vorlane::functions
