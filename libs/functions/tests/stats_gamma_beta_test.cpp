#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void expect_rel(double got, double want, double tol) {
  if (want == 0.0) {
    EXPECT_NEAR(got, want, tol);
  } else {
    EXPECT_NEAR(got / want, 1.0, tol) << "got " << got << " want " << want;
  }
}

TEST(LnGamma, ExactLogFactorialsAndLanczos) {
  EXPECT_EQ(ln_gamma(1.0), 0.0);
  EXPECT_EQ(ln_gamma(2.0), 0.0);
  EXPECT_EQ(ln_gamma(3.0), std::log(2.0));
  EXPECT_EQ(ln_gamma(10.0), std::log(362880.0));
  expect_rel(ln_gamma(0.5), 0.5723649429247001, 1e-15);
  expect_rel(ln_gamma(100.0), 359.13420536957540, 1e-14);
  expect_rel(ln_gamma(15.0), std::log(87178291200.0), 1e-14);  // an integer from 15 on takes Lanczos
  expect_rel(ln_gamma(-2.5), std::log(std::fabs(-0.9453087204829419)), 1e-13);
}

TEST(LnGamma, PolesAndNonFiniteAreNaN) {
  for (double x : {0.0, -0.0, -1.0, -3.0, kInf, -kInf, kNaN}) EXPECT_TRUE(std::isnan(ln_gamma(x))) << x;
}

TEST(GammaFunction, ProductsReflectionAndOverflow) {
  EXPECT_EQ(gamma_function(5.0), 24.0);
  EXPECT_EQ(gamma_function(1.0), 1.0);
  double product = 1.0;
  for (int i = 2; i <= 170; ++i) product *= i;
  EXPECT_EQ(gamma_function(171.0), product);
  expect_rel(gamma_function(171.0), 7.257415615307994e306, 1e-15);
  EXPECT_EQ(gamma_function(172.0), kInf);
  EXPECT_EQ(gamma_function(171.8), kInf);
  EXPECT_TRUE(std::isfinite(gamma_function(171.5)));
  expect_rel(gamma_function(-0.5), -3.5449077018110318, 1e-13);
  expect_rel(gamma_function(0.5), std::sqrt(3.141592653589793), 1e-14);
  EXPECT_TRUE(std::isnan(gamma_function(0.0)));
  EXPECT_TRUE(std::isnan(gamma_function(-2.0)));
  EXPECT_TRUE(std::isnan(gamma_function(kNaN)));
}

TEST(LnBetaAndBinomial, FromLogGamma) {
  expect_rel(ln_beta(2.0, 3.0), std::log(1.0 / 12.0), 1e-14);
  expect_rel(ln_binomial(10.0, 3.0), std::log(120.0), 1e-14);
  EXPECT_TRUE(std::isnan(ln_beta(0.0, 1.0)));
}

TEST(IncompleteGamma, DomainAndEnds) {
  EXPECT_EQ(gamma_p(2.5, 0.0), 0.0);
  EXPECT_EQ(gamma_q(2.5, 0.0), 1.0);
  EXPECT_EQ(gamma_p(2.5, kInf), 1.0);
  EXPECT_EQ(gamma_q(2.5, kInf), 0.0);
  for (auto [a, x] : {std::pair{0.0, 1.0}, {-1.0, 1.0}, {1.0, -1.0}, {kInf, 1.0}, {kNaN, 1.0}, {1.0, kNaN}}) {
    EXPECT_TRUE(std::isnan(gamma_p(a, x))) << a << "," << x;
    EXPECT_TRUE(std::isnan(gamma_q(a, x))) << a << "," << x;
  }
}

TEST(IncompleteGamma, ExponentialCaseOnBothSidesOfTheSwitch) {
  // P(1, x) = 1 − e^(−x); the series runs below x = 2, the continued fraction from there.
  for (double x : {0.1, 0.5, 1.0, 1.9, 1.999, 2.0, 2.001, 3.0, 10.0, 30.0}) {
    expect_rel(gamma_p(1.0, x), -std::expm1(-x), 1e-15);
    expect_rel(gamma_q(1.0, x), std::exp(-x), 1e-14);  // 1 − P below the switch
  }
}

TEST(IncompleteGamma, KnownValues) {
  // P(0.5, x) = erf(√x); Q(3, 2) = 5e^(−2).
  expect_rel(gamma_p(0.5, 0.25), std::erf(0.5), 1e-15);
  expect_rel(gamma_q(0.5, 4.0), std::erfc(2.0), 1e-14);
  expect_rel(gamma_q(3.0, 2.0), 5.0 * std::exp(-2.0), 1e-14);
}

TEST(RegularizedBeta, DirectAndSymmetricFractions) {
  EXPECT_EQ(beta_regularized(0.5, 1.0, 1.0), 0.5);
  EXPECT_EQ(beta_regularized(0.0, 2.0, 3.0), 0.0);
  EXPECT_EQ(beta_regularized(1.0, 2.0, 3.0), 1.0);
  for (double x : {0.3, 0.7}) expect_rel(beta_regularized(x, 2.0, 2.0), 3 * x * x - 2 * x * x * x, 1e-14);
  expect_rel(beta_regularized(0.4, 2.0, 3.0), 0.5248, 1e-14);
  for (auto [x, a, b] : {std::tuple{0.5, 0.0, 1.0}, {1.5, 1.0, 1.0}, {-0.1, 1.0, 1.0}, {0.5, 1.0, -1.0},
                         {kNaN, 1.0, 1.0}}) {
    EXPECT_TRUE(std::isnan(beta_regularized(x, a, b))) << x << "," << a << "," << b;
  }
}

}  // namespace
}  // namespace vorlane::functions
