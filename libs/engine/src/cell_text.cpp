#include "vorlane/engine/cell_text.hpp"

#include "vorlane/core/utf8.hpp"
#include "vorlane/numfmt/cell_text.hpp"

namespace vorlane::engine {
namespace {

float char_factor(char32_t c) noexcept {
  switch (c) {
    case ' ': case '(': case ')': case '-': case 'I': case 'f': case 'r': case 't': return 0.38f;
    case '!': case '\'': case ',': case '.': case ':': case ';': case 'i': case 'j': case 'l': case '|': return 0.28f;
    case 'M': case 'W': case 'm': case 'w': return 0.85f;
    default: break;
  }
  if (c >= 'A' && c <= 'Z') return 0.65f;
  if (c >= '0' && c <= '9') return 0.56f;
  if (c < 128) return 0.52f;
  return 1.0f;
}

}  // namespace

float estimate_text_width(std::string_view text, float font_size, bool bold) noexcept {
  float sum = 0;
  for (core::utf8::CodePoints cps(text); !cps.done();) sum += char_factor(cps.next());
  float w = sum * font_size;
  if (bold) w *= 1.07f;
  return w * 96.0f / 72.0f;
}

bool is_formula_hidden(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
  if (!sheet.protection) return false;
  core::CellRef at{row, col};
  const model::Cell* cell = model::cell_store_get(sheet.cells, row, col);
  if (!cell || !cell->formula) {
    bool found = false;
    for (const auto& [anchor, area] : sheet.spill_ranges) {
      if (area.contains(at)) {
        at = anchor;
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return model::style_by_id(wb.styles, model::sheet_cell_style(sheet, at.row, at.col)).protection.hidden;
}

bool is_checkbox_cell(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
  return model::style_by_id(wb.styles, model::sheet_cell_style(sheet, row, col)).num_fmt.view() == "checkbox";
}

std::string cell_shown_text(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row,
                            std::uint32_t col) {
  if (sheet.show_formulas) {
    const model::Cell* cell = model::cell_store_get(sheet.cells, row, col);
    if (cell && cell->formula && !is_formula_hidden(wb, sheet, row, col)) return "=" + cell->formula->text;
  }
  return numfmt::cell_display_text(wb, sheet, row, col);
}

}  // namespace vorlane::engine
