#include "vorlane/engine/forecast_rows.hpp"

#include <string_view>

#include <fmt/format.h>

#include "vorlane/core/numtext.hpp"
#include "vorlane/model/cell.hpp"

namespace vorlane::engine {

namespace {

void put_formula(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string_view text,
                 model::StyleId style) {
  model::Cell cell;
  cell.formula = core::make_rc<model::Formula>(model::formula_from_text(text));
  cell.style = style;
  model::sheet_set_cell(sheet, row, col, std::move(cell));
}

}  // namespace

void write_forecast_row_formulas(const ForecastContext& ctx, model::Sheet& sheet, std::uint32_t row) {
  if (row == 0) return;
  const std::uint32_t at = row - 1;
  put_formula(sheet, at, 2, fmt::format("=FORECAST.ETS(A{},{},{},{})", row, ctx.values, ctx.timeline, ctx.rest),
              ctx.style);
  if (!ctx.confidence) return;
  const std::string interval = fmt::format("FORECAST.ETS.CONFINT(A{},{},{},{},{})", row, ctx.values, ctx.timeline,
                                           core::numtext::format_shortest(*ctx.confidence), ctx.rest);
  put_formula(sheet, at, 3, fmt::format("=C{}-{}", row, interval), ctx.style);
  put_formula(sheet, at, 4, fmt::format("=C{}+{}", row, interval), ctx.style);
}

}  // namespace vorlane::engine
