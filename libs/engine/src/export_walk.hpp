#pragma once
// Walking a sheet row by row for the exports: only positions that hold a stored
// cell or a spilled value are visited, so empty stretches cost nothing.
#include <cstdint>
#include <optional>

#include "vorlane/core/value.hpp"
#include "vorlane/model/sheet.hpp"

namespace vorlane::engine::detail {

// The style recorded on a row or column line, if any.
inline std::optional<model::StyleId> line_style(const model::LineMap& lines, std::uint32_t index) {
  const auto it = lines.find(index);
  return it == lines.end() ? std::nullopt : it->second.style;
}

// The stored cell's style, else the row's, else the column's, else 0.
inline model::StyleId effective_style(const model::Sheet& sheet, std::optional<model::StyleId> row_style,
                                      std::uint32_t col, const model::Cell* stored) {
  if (stored) return stored->style;
  if (row_style) return *row_style;
  return line_style(sheet.cols, col).value_or(0);
}

// Calls f(col, shown value, stored cell or null) for each position of the row in
// [c1, c2] with a stored cell or a spilled element, in column order. The shown
// value follows the model's rule: a stored non-empty value, Empty for a stored
// formula without a value, else the spilled element.
template <class F>
void for_each_filled_in_row(const model::Sheet& sheet, std::uint32_t row, std::uint32_t c1, std::uint32_t c2, F&& f) {
  static const core::Value kEmpty;
  const auto cells = model::cell_store_row_cells(sheet.cells, row, c1, c2);
  auto spill = sheet.spilled_values.lower_bound(core::CellRef{row, c1});
  const auto spill_end = sheet.spilled_values.end();
  auto spill_col = [&]() -> std::uint32_t {
    return spill != spill_end && spill->first.row == row && spill->first.col <= c2 ? spill->first.col : UINT32_MAX;
  };
  std::size_t i = 0;
  for (;;) {
    const std::uint32_t cc = i < cells.size() ? cells[i].col : UINT32_MAX;
    const std::uint32_t sc = spill_col();
    if (cc == UINT32_MAX && sc == UINT32_MAX) return;
    if (cc <= sc) {
      const model::Cell& cell = cells[i++];
      const core::Value* shown = &cell.value;
      if (cell.value.is_empty()) shown = cell.formula ? &kEmpty : (sc == cc ? &spill->second : &kEmpty);
      if (sc == cc) ++spill;
      f(cc, *shown, &cell);
    } else {
      f(sc, spill->second, static_cast<const model::Cell*>(nullptr));
      ++spill;
    }
  }
}

}  // namespace vorlane::engine::detail
