#pragma once
// Ordinary least squares with or without a constant term, shared by LINEST, LOGEST, TREND
// and GROWTH: reading known_y's and known_x's into observations, the fit with detection of
// collinear variables, and the regression statistics.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "vorlane/core/value.hpp"

namespace vorlane::functions {

struct RegressionInputs {
  std::vector<double> y;     // the n known y values, row-major
  std::vector<double> rows;  // n observation rows of k x values each, row after row (n·k values)
  std::size_t k = 0;         // x variables per observation
  std::uint64_t y_rows = 0;
  std::uint64_t y_cols = 0;
  bool y_is_row = false;  // known_y's is one row of several columns: observations run across

  std::span<const double> row(std::size_t i) const { return std::span<const double>(rows).subspan(i * k, k); }
};

// known_x is nullptr when the argument was not given (then x = 1, 2, …, n).
// Errors: an error element passes (y before x); a non-number #VALUE!; sizes that do not fit #REF!.
std::expected<RegressionInputs, core::CellError> regression_inputs(const core::Value& known_y,
                                                                   const core::Value* known_x);

struct RegressionFit {
  std::optional<double> intercept_se;   // with a constant term only
  std::vector<double> coefficients;     // per variable; 0 for a dropped (collinear) one
  std::vector<double> coefficient_se;   // per variable; 0 for a dropped one, NaN when df <= 0
  std::expected<double, core::CellError> r2 = 0.0;
  std::expected<double, core::CellError> se_y = 0.0;
  std::expected<double, core::CellError> f = 0.0;
  double intercept = 0.0;
  double df = 0.0;
  double ss_reg = 0.0;
  double ss_resid = 0.0;
};

// Fits y = b + Σ mᵢ·xᵢ (constant) or y = Σ mᵢ·xᵢ over n observations of k variables,
// `rows` holding n·k values row after row. #VALUE! only for n = 0 or inconsistent sizes;
// every other failure is reported inside the fit so that the coefficients stay visible.
std::expected<RegressionFit, core::CellError> least_squares_fit(std::span<const double> y,
                                                                std::span<const double> rows, std::size_t k,
                                                                bool constant);

}  // namespace vorlane::functions
