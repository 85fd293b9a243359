#pragma once
// Texts of cells as the grid, row fitting and table headers see them.
#include <cstdint>
#include <string>
#include <string_view>

#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// Estimated width in pixels of a text in a font size (points), from per-character factors.
float estimate_text_width(std::string_view text, float font_size, bool bold) noexcept;
// True only on a protected sheet whose governing style (of the spill anchor for a
// spilled position) hides formulas.
bool is_formula_hidden(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row, std::uint32_t col);
// The governing style's number format is exactly "checkbox": the grid draws a check box.
bool is_checkbox_cell(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row, std::uint32_t col);
// "=" and the formula when the sheet shows formulas and the formula is not hidden, else the display text.
std::string cell_shown_text(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row,
                            std::uint32_t col);

}  // namespace vorlane::engine
