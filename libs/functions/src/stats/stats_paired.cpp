// Correlation, covariance and the least-squares line through paired data.
#include <algorithm>
#include <cmath>
#include <vector>

#include "stats/stats_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/order_stats.hpp"

namespace vorlane::functions::stats {

using core::CellError;

namespace {

// Centred sums of paired data. The deviations are scaled by powers of two (exact) before
// squaring, so the sums cannot overflow or underflow for data of any magnitude: the true
// Sxx is sxx·2^(2·ex), Syy is syy·2^(2·ey) and Sxy is sxy·2^(ex + ey).
struct Moments {
  double n = 0;
  double mx = 0;
  double my = 0;
  double sxx = 0;
  double syy = 0;
  double sxy = 0;
  int ex = 0;
  int ey = 0;

  double slope() const { return std::ldexp(sxy / sxx, ey - ex); }
  double correlation() const { return sxy / std::sqrt(syy * sxx); }
};

int scale_exponent(const std::vector<double>& xs, double mean) {
  double m = 0.0;
  for (double x : xs) m = std::max(m, std::fabs(x - mean));
  if (!(m > 0.0) || !std::isfinite(m)) return 0;
  return std::ilogb(m);
}

Moments moments_of(const PairedNumbers& p) {
  Moments m;
  m.n = static_cast<double>(p.x.size());
  if (p.x.empty()) return m;
  double sx = 0.0;
  double sy = 0.0;
  for (double x : p.x) sx += x;
  for (double y : p.y) sy += y;
  m.mx = sx / m.n;
  m.my = sy / m.n;
  m.ex = scale_exponent(p.x, m.mx);
  m.ey = scale_exponent(p.y, m.my);
  for (std::size_t i = 0; i < p.x.size(); ++i) {
    const double dx = std::ldexp(p.x[i] - m.mx, -m.ex);
    const double dy = std::ldexp(p.y[i] - m.my, -m.ey);
    m.sxx += dx * dx;
    m.syy += dy * dy;
    m.sxy += dx * dy;
  }
  return m;
}

// The moments of the arguments at `first` and `second`, paired in that order (errors of the
// first are met first); x is the first list unless first_is_x is false.
FnExpected<Moments> paired_moments(Args args, std::size_t first, std::size_t second, bool first_is_x) {
  auto pairs = paired_numbers(args, first, second);
  if (!pairs) return std::unexpected(pairs.error());
  if (!first_is_x) std::swap(pairs->x, pairs->y);
  return moments_of(*pairs);
}

Value correlation(Args args, bool squared) {
  auto m = paired_moments(args, 0, 1, true);
  if (!m) return result_to_value(m.error());
  if (m->n < 2 || m->sxx == 0.0 || m->syy == 0.0) return result_to_value(CellError::Div0);
  const double r = m->correlation();
  return number_result(squared ? r * r : r);
}

// The line functions take (known_ys, known_xs): the ys are walked first.
FnExpected<Moments> line_moments(Args args, std::size_t ys_pos) {
  auto m = paired_moments(args, ys_pos, ys_pos + 1, false);
  if (!m) return m;
  if (m->n == 0 || m->sxx == 0.0) return std::unexpected(CellError::Div0);
  return m;
}

Value covariance(Args args, bool sample) {
  auto m = paired_moments(args, 0, 1, true);
  if (!m) return result_to_value(m.error());
  if (m->n < (sample ? 2 : 1)) return result_to_value(CellError::Div0);
  return number_result(std::ldexp(m->sxy, m->ex + m->ey) / (sample ? m->n - 1 : m->n));
}

}  // namespace

Value fn_correl(Args args, FunctionContext&) { return correlation(args, false); }
Value fn_rsq(Args args, FunctionContext&) { return correlation(args, true); }

Value fn_slope(Args args, FunctionContext&) {
  auto m = line_moments(args, 0);
  if (!m) return result_to_value(m.error());
  return number_result(m->slope());
}

Value fn_intercept(Args args, FunctionContext&) {
  auto m = line_moments(args, 0);
  if (!m) return result_to_value(m.error());
  return number_result(m->my - m->slope() * m->mx);
}

Value fn_steyx(Args args, FunctionContext&) {
  auto m = paired_moments(args, 0, 1, false);
  if (!m) return result_to_value(m.error());
  if (m->n < 3 || m->sxx == 0.0) return result_to_value(CellError::Div0);
  const double scaled = (m->syy - m->sxy * m->sxy / m->sxx) / (m->n - 2);
  return number_result(std::ldexp(std::sqrt(std::max(0.0, scaled)), m->ey));
}

Value fn_forecast_linear(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto m = line_moments(args, 1);
  if (!m) return result_to_value(m.error());
  const double b = m->slope();
  return number_result(*x * b + (m->my - m->mx * b));
}

Value fn_covariance_p(Args args, FunctionContext&) { return covariance(args, false); }
Value fn_covariance_s(Args args, FunctionContext&) { return covariance(args, true); }

}  // namespace vorlane::functions::stats
