#pragma once
// Constant-payment annuities and the rate search shared by RATE, IRR and XIRR.
#include <algorithm>
#include <array>
#include <cmath>
#include <expected>

#include "vorlane/core/value.hpp"

namespace vorlane::functions::finance {

using core::CellError;
using Num = std::expected<double, CellError>;

// t: payments at the start (1) or the end (0) of each period.
Num pmt(double rate, double nper, double pv, double fv, double t);
double pv_of(double rate, double nper, double pmt, double fv, double t);
double fv_of(double rate, double nper, double pmt, double pv, double t);
Num nper(double rate, double pmt, double pv, double fv, double t);
// The interest part of the payment of period `per`.
double interest_payment(double rate, double per, double nper, double pv, double fv, double t);
Num ipmt(double rate, double per, double nper, double pv, double fv, double t);
Num ppmt(double rate, double per, double nper, double pv, double fv, double t);
// CUMIPMT (principal false) and CUMPRINC (principal true).
Num cumulative_payment(double rate, double nper, double pv, double start_period, double end_period,
                       double type, bool principal);
Num ispmt(double rate, double per, double nper, double pv);
Num effect(double nominal_rate, double npery);
Num nominal(double effect_rate, double npery);
Num pduration(double rate, double pv, double fv);
Num rri(double nper, double pv, double fv);
// The annuity equation whose root RATE seeks.
double annuity_balance(double r, double nper, double pmt, double pv, double fv, double t);
Num rate(double nper, double pmt, double pv, double fv, double t, double guess);

// Finds r > -1 with f(r) = 0: Newton's method from a list of start values, then, when
// none converges, bisection of the first sign change on a fixed grid.
template <class F>
Num rate_search(F&& f, double guess) {
  const double at_guess = std::fabs(f(guess));
  const double tolerance = ((std::isnan(at_guess) ? 1e12 : std::min(at_guess, 1e12)) + 1) * 1e-7;
  const std::array<double, 10> starts = {guess, 0.1, 0.01, 0.5, -0.5, 1, 0.001, 5, -0.9, 10};
  for (double x : starts) {
    for (int step = 0; step < 200; ++step) {
      const double y = f(x);
      if (!std::isfinite(y)) break;
      const double h = std::max(std::fabs(x), 0.001) * 1e-6;
      const double slope = (f(x + h) - f(x - h)) / (2 * h);
      if (slope == 0 || !std::isfinite(slope)) break;
      double next = x - y / slope;
      if (next <= -1) {
        next = (x - 1) / 2;
        if (next <= -1) next = -0.999999999;
      }
      if (std::fabs(next - x) < std::max(std::fabs(next), 1.0) * 1e-12) {
        const double r = f(next);
        if (next > -1 && std::isfinite(r) && std::fabs(r) < tolerance) return next;
        break;
      }
      x = next;
    }
  }
  static constexpr std::array<double, 16> grid = {-0.999999, -0.99, -0.9, -0.5, -0.2, 0,   0.05, 0.1,
                                                  0.2,       0.5,   1,    2,    5,    10, 100,  1000};
  for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
    double lo = grid[i], hi = grid[i + 1];
    const double flo = f(lo), fhi = f(hi);
    if (!std::isfinite(flo) || !std::isfinite(fhi) || flo * fhi > 0) continue;
    const bool lo_negative = flo < 0;
    for (int k = 0; k < 200; ++k) {
      const double mid = (lo + hi) / 2;
      if ((f(mid) < 0) == lo_negative)
        lo = mid;
      else
        hi = mid;
    }
    return (lo + hi) / 2;
  }
  return std::unexpected(CellError::Num);
}

}  // namespace vorlane::functions::finance
