#pragma once
// The formulas of one row of a forecast sheet: the forecast in column C and,
// with a confidence level, the lower and upper bounds in D and E.
#include <cstdint>
#include <optional>
#include <string>

#include "vorlane/model/sheet.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::engine {

struct ForecastContext {
  std::string values;    // the values range, as the forecast command formats it
  std::string timeline;  // the timeline range
  std::string rest;      // the remaining FORECAST.ETS arguments
  model::StyleId style = 0;
  std::optional<double> confidence;
};

// Writes the formula cells of sheet row `row` (1-based; column A of that row
// holds the target date). Row 0 names no row and writes nothing.
void write_forecast_row_formulas(const ForecastContext& ctx, model::Sheet& sheet, std::uint32_t row);

}  // namespace vorlane::engine
