#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vorlane/functions/distributions.hpp"
#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void expect_rel(double got, double want, double tol) {
  EXPECT_NEAR(got / want, 1.0, tol) << "got " << got << " want " << want;
}

TEST(NormalCdf, EndsCentreAndContinuityAtTheSwitch) {
  EXPECT_EQ(normal_cdf(0.0), 0.5);
  EXPECT_EQ(normal_cdf(-kInf), 0.0);
  EXPECT_EQ(normal_cdf(kInf), 1.0);
  EXPECT_TRUE(std::isnan(normal_cdf(kNaN)));
  expect_rel(normal_cdf(1.0), 0.84134474606854294859, 4e-16);
  expect_rel(normal_cdf(-1.0), 0.15865525393145705141, 2e-15);
  // |x| = 0.5·√2 is where the series hands over to the incomplete gamma.
  const double s = 0.5 * 1.4142135623730951;
  for (double sign : {1.0, -1.0}) {
    const double below = normal_cdf(sign * std::nextafter(s, 0.0));
    const double above = normal_cdf(sign * std::nextafter(s, 1.0));
    EXPECT_NEAR(below, above, 4e-16);
    EXPECT_NEAR(normal_cdf(sign * s), 0.5 * std::erfc(-sign * 0.5), 2e-16);
  }
}

TEST(NormalInverse, KnownQuantilesAndDomain) {
  EXPECT_EQ(normal_inverse(0.5), 0.0);
  expect_rel(normal_inverse(0.975), 1.959963984540054, 1e-15);
  expect_rel(normal_inverse(0.025), -1.959963984540054, 1e-15);
  // Both break points of the initial estimate, and the far tail.
  expect_rel(normal_inverse(0.02425), -1.9729610513118848503, 2e-15);
  expect_rel(normal_inverse(0.97575), 1.9729610513118848503, 2e-15);
  expect_rel(normal_inverse(1e-10), -6.3613409024040562047, 1e-15);
  const double tiny = normal_inverse(1e-300);
  EXPECT_TRUE(std::isfinite(tiny));
  EXPECT_LT(tiny, -37.0);
  for (double p : {0.0, 1.0, -0.1, 1.1, kNaN}) EXPECT_TRUE(std::isnan(normal_inverse(p))) << p;
}

TEST(BracketAndBisect, ExpandsBracketsAndReportsFailure) {
  int calls = 0;
  const double x = bracket_and_bisect(
      [&](double v) {
        ++calls;
        return gamma_q(0.5, v / 2.0);
      },
      0.05, 0.0, 1.0, 1e60);
  EXPECT_NEAR(x, 3.841458820694124, 1e-13);
  EXPECT_LE(calls, 2 + 200 + 1 + 300);
  EXPECT_NEAR(chisq_right_inverse(0.05, 1.0), 3.841458820694124, 1e-13);
  // No sign change all the way to the cap.
  EXPECT_TRUE(std::isnan(bracket_and_bisect([](double) { return 0.0; }, 0.5, 0.0, 1.0, 1e60)));
  // A root at lo comes back without bisection.
  EXPECT_EQ(chisq_inverse(0.0, 3.0), 0.0);
}

TEST(QuantileInstances, InvertTheirTargets) {
  EXPECT_NEAR(chisq_inverse(0.95, 4.0), 9.4877290367811575, 1e-12);
  EXPECT_NEAR(chisq_right_inverse(0.05, 4.0), 9.4877290367811575, 1e-12);
  EXPECT_NEAR(t_right_inverse(0.025, 10.0), 2.2281388519862757, 1e-12);
  EXPECT_NEAR(f_right_inverse(0.05, 3.0, 10.0), 3.7082648190468439, 1e-12);
  EXPECT_NEAR(f_inverse(0.95, 3.0, 10.0), 3.7082648190468439, 1e-12);
  EXPECT_NEAR(beta_inverse(0.5, 2.0, 2.0), 0.5, 1e-15);
  EXPECT_NEAR(gamma_inverse(0.5, 3.0, 1.5), 4.0110904705853407, 1e-12);
  // alpha·beta below 0.001 starts the bracket at 0.001.
  EXPECT_NEAR(gamma_p(0.5, gamma_inverse(0.5, 0.5, 0.001) / 0.001), 0.5, 1e-14);
}

TEST(Binomial, PmfAndCdf) {
  expect_rel(binomial_cdf(3, 10, 0.5), 0.171875, 1e-15);
  expect_rel(binomial_pmf(3, 10, 0.5), 0.1171875, 2e-15);
  EXPECT_EQ(binomial_cdf(-1, 10, 0.3), 0.0);
  EXPECT_EQ(binomial_cdf(10, 10, 0.3), 1.0);
  EXPECT_EQ(binomial_pmf(0, 5, 0), 1.0);
  EXPECT_EQ(binomial_pmf(5, 5, 1), 1.0);
  EXPECT_EQ(binomial_pmf(6, 5, 0.5), 0.0);
  EXPECT_EQ(binomial_cdf(2, 5, 0.0), 1.0);
  EXPECT_EQ(binomial_cdf(2, 5, 1.0), 0.0);
  // Above 10,000 trials the incomplete beta takes over.
  const double big = binomial_cdf(5000, 20000, 0.25);
  expect_rel(big, 0.50380014499553849793, 1e-11);
  EXPECT_EQ(big, beta_regularized(0.75, 15000, 5001));
  EXPECT_EQ(binomial_cdf(5000, 20000, 0.0), 1.0);
}

TEST(Hypergeometric, PmfOfASmallPopulation) {
  auto pmf = [](double x) { return hypergeometric_pmf(x, 4, 20, 5); };
  EXPECT_NEAR(pmf(1), 4.0 * 1820.0 / 15504.0, 1e-14);
  double total = 0;
  for (int x = 0; x <= 4; ++x) total += pmf(x);
  EXPECT_NEAR(total, 1.0, 1e-13);
}

TEST(ErfSeries, MatchesTheLibraryNearZero) {
  EXPECT_EQ(erf_series(0.0), 0.0);
  for (double z : {-0.49, -0.1, 1e-8, 0.25, 0.4999}) expect_rel(erf_series(z), std::erf(z), 1e-15);
}

}  // namespace
}  // namespace vorlane::functions
