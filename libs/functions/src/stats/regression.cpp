// Least squares on the centred k×k normal equations, inverted by Gauss–Jordan without row
// exchanges; a pivot that has lost all but 1e-12 of its diagonal marks a collinear variable.
#include "vorlane/functions/regression.hpp"

#include <cmath>
#include <limits>

namespace vorlane::functions {

using core::CellError;
using core::Value;

namespace {

struct Block {
  const Value* data;
  std::uint64_t rows;
  std::uint64_t cols;
  const Value& at(std::uint64_t r, std::uint64_t c) const { return data[r * cols + c]; }
  std::uint64_t size() const { return rows * cols; }
};

Block block_of(const Value& v) {
  if (v.is_array()) {
    const auto& a = v.as_array();
    return {a.data.data(), a.rows, a.cols};
  }
  return {&v, 1, 1};
}

// A data element that must be a number: an error passes, anything else is #VALUE!.
std::expected<double, CellError> number_element(const Value& v) {
  if (v.is_number()) return v.as_number();
  if (v.is_error()) return std::unexpected(v.as_error());
  return std::unexpected(CellError::Value);
}

}  // namespace

std::expected<RegressionInputs, CellError> regression_inputs(const Value& known_y, const Value* known_x) {
  const Block yb = block_of(known_y);
  RegressionInputs in;
  in.y_rows = yb.rows;
  in.y_cols = yb.cols;
  in.y_is_row = yb.rows == 1 && yb.cols > 1;
  const std::uint64_t n = yb.size();
  in.y.reserve(n);
  for (std::uint64_t i = 0; i < n; ++i) {
    auto x = number_element(yb.data[i]);
    if (!x) return std::unexpected(x.error());
    in.y.push_back(*x);
  }
  if (!known_x) {
    in.k = 1;
    in.rows.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) in.rows.push_back(static_cast<double>(i + 1));
    return in;
  }
  const Block xb = block_of(*known_x);
  auto take = [&](const Value& v) -> std::optional<CellError> {
    auto x = number_element(v);
    if (!x) return x.error();
    in.rows.push_back(*x);
    return std::nullopt;
  };
  if (xb.rows == yb.rows && xb.cols == yb.cols) {
    in.k = 1;
    in.rows.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) {
      if (auto e = take(xb.data[i])) return std::unexpected(*e);
    }
    return in;
  }
  if (in.y_is_row) {
    if (xb.cols != n) return std::unexpected(CellError::Ref);
    in.k = static_cast<std::size_t>(xb.rows);
    in.rows.reserve(xb.size());
    for (std::uint64_t obs = 0; obs < n; ++obs) {
      for (std::uint64_t r = 0; r < xb.rows; ++r) {
        if (auto e = take(xb.at(r, obs))) return std::unexpected(*e);
      }
    }
    return in;
  }
  if (xb.rows != n) return std::unexpected(CellError::Ref);
  in.k = static_cast<std::size_t>(xb.cols);
  in.rows.reserve(xb.size());
  for (std::uint64_t i = 0; i < xb.size(); ++i) {
    if (auto e = take(xb.data[i])) return std::unexpected(*e);
  }
  return in;
}

std::expected<RegressionFit, CellError> least_squares_fit(std::span<const double> y, std::span<const double> rows,
                                                          std::size_t k, bool constant) {
  const std::size_t n = y.size();
  if (n == 0 || rows.size() != n * k) return std::unexpected(CellError::Value);
  const double dn = static_cast<double>(n);

  std::vector<double> xbar(k, 0.0);
  double ybar = 0.0;
  if (constant) {
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t i = 0; i < k; ++i) xbar[i] += rows[j * k + i];
    }
    for (double& m : xbar) m /= dn;
    double sum = -0.0;
    for (double v : y) sum += v;
    ybar = sum / dn;
  }

  // Normal equations on centred data.
  std::vector<double> a(k * k, 0.0);
  std::vector<double> c(k, 0.0);
  std::vector<double> d(k, 0.0);
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < k; ++i) d[i] = rows[j * k + i] - xbar[i];
    const double dy = y[j] - ybar;
    for (std::size_t l = 0; l < k; ++l) {
      c[l] += d[l] * dy;
      for (std::size_t m = 0; m < k; ++m) a[l * k + m] += d[l] * d[m];
    }
  }

  // Gauss–Jordan inverse without row exchanges; B starts as the identity.
  std::vector<double> b(k * k, 0.0);
  for (std::size_t i = 0; i < k; ++i) b[i * k + i] = 1.0;
  std::vector<double> diag(k);
  for (std::size_t i = 0; i < k; ++i) diag[i] = std::fabs(a[i * k + i]);
  std::vector<bool> dropped(k, false);
  for (std::size_t p = 0; p < k; ++p) {
    const double g = a[p * k + p];
    if (std::fabs(g) < 1e-300 || diag[p] * 1e-12 >= std::fabs(g)) {
      dropped[p] = true;
      for (std::size_t r = 0; r < k; ++r) a[r * k + p] = 0.0;
      for (std::size_t m = 0; m < k; ++m) {
        a[p * k + m] = 0.0;
        b[p * k + m] = 0.0;
      }
      continue;
    }
    for (std::size_t m = 0; m < k; ++m) {
      a[p * k + m] /= g;
      b[p * k + m] /= g;
    }
    for (std::size_t r = 0; r < k; ++r) {
      if (r == p) continue;
      const double factor = a[r * k + p];
      if (factor == 0.0) continue;
      for (std::size_t m = 0; m < k; ++m) {
        a[r * k + m] -= factor * a[p * k + m];
        b[r * k + m] -= factor * b[p * k + m];
      }
    }
  }

  RegressionFit fit;
  fit.coefficients.assign(k, 0.0);
  for (std::size_t i = 0; i < k; ++i) {
    if (dropped[i]) continue;
    double s = 0.0;
    for (std::size_t m = 0; m < k; ++m) s += b[i * k + m] * c[m];
    fit.coefficients[i] = s;
  }
  if (constant) {
    double s = ybar;
    for (std::size_t i = 0; i < k; ++i) s -= fit.coefficients[i] * xbar[i];
    fit.intercept = s;
  }

  double ss_resid = 0.0;
  double total = 0.0;
  for (std::size_t j = 0; j < n; ++j) {
    double yhat = 0.0;
    for (std::size_t i = 0; i < k; ++i) yhat += fit.coefficients[i] * rows[j * k + i];
    yhat += fit.intercept;
    ss_resid += (y[j] - yhat) * (y[j] - yhat);
    total += constant ? (y[j] - ybar) * (y[j] - ybar) : y[j] * y[j];
  }

  std::size_t kept = 0;
  for (bool dr : dropped) kept += dr ? 0 : 1;
  const double df = dn - static_cast<double>(kept) - (constant ? 1.0 : 0.0);
  const double nu = dn - df - (constant ? 1.0 : 0.0);
  const double ss_reg = total - ss_resid;
  const double s2 = ss_resid / df;
  fit.df = df;
  fit.ss_reg = ss_reg;
  fit.ss_resid = ss_resid;

  if (total == 0.0) {
    fit.r2 = std::unexpected(CellError::Num);
  } else {
    fit.r2 = ss_reg / total;
  }
  if (df > 0.0) {
    fit.se_y = std::sqrt(s2);
  } else {
    fit.se_y = std::unexpected(CellError::Num);
  }
  if (nu > 0.0 && df > 0.0 && s2 > 0.0) {
    fit.f = (ss_reg / nu) / s2;
  } else {
    fit.f = std::unexpected(CellError::Num);
  }
  const double s2x = df > 0.0 ? s2 : std::numeric_limits<double>::quiet_NaN();
  fit.coefficient_se.assign(k, 0.0);
  for (std::size_t i = 0; i < k; ++i) {
    if (!dropped[i]) fit.coefficient_se[i] = std::sqrt(b[i * k + i] * s2x);
  }
  if (constant) {
    double q = 0.0;
    for (std::size_t l = 0; l < k; ++l) {
      for (std::size_t m = 0; m < k; ++m) q += xbar[l] * xbar[m] * b[l * k + m];
    }
    fit.intercept_se = std::sqrt(s2x * (1.0 / dn + q));
  }
  return fit;
}

}  // namespace vorlane::functions
