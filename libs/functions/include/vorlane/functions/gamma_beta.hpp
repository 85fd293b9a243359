#pragma once
// Special functions under every statistical distribution: log-gamma, gamma, log-beta,
// log-binomial, the regularised incomplete gamma and beta functions.
//
// Pure functions of doubles: an argument outside the domain gives NaN, an overflow an
// infinity; they never fail otherwise and hold no state (safe on any thread).
namespace vorlane::functions {

// ln |Γ(x)|; NaN for non-finite x and for 0 and the negative integers.
double ln_gamma(double x) noexcept;
// Γ(x); NaN for non-finite x and for 0 and the negative integers, +inf above 171.7.
double gamma_function(double x) noexcept;
// ln B(a, b) = ln Γ(a) + ln Γ(b) − ln Γ(a + b).
double ln_beta(double a, double b) noexcept;
// ln C(n, k) = ln Γ(n + 1) − ln Γ(k + 1) − ln Γ(n − k + 1).
double ln_binomial(double n, double k) noexcept;
// Regularised lower incomplete gamma P(a, x); a > 0, x >= 0.
double gamma_p(double a, double x) noexcept;
// Regularised upper incomplete gamma Q(a, x) = 1 − P(a, x); a > 0, x >= 0.
double gamma_q(double a, double x) noexcept;
// Regularised incomplete beta I_x(a, b); a > 0, b > 0, 0 <= x <= 1.
double beta_regularized(double x, double a, double b) noexcept;
// The continued fraction that beta_regularized multiplies by its front factor.
double beta_continued_fraction(double a, double b, double x) noexcept;

}  // namespace vorlane::functions
