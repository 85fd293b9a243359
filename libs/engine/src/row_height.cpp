#include "vorlane/engine/row_height.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "vorlane/engine/cell_text.hpp"
#include "vorlane/numfmt/cell_text.hpp"

namespace vorlane::engine {
namespace {

bool record_is_bare(const model::LineInfo& info) {
  return !info.size && !info.style && !info.hidden && info.outline == 0 && !info.collapsed && !info.custom;
}

// Lines end at a line feed (a carriage return before it belongs to the break);
// a final break does not start another line.
template <class F>
void for_each_line(std::string_view text, F&& f) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!last && line.ends_with('\r')) line.remove_suffix(1);
    f(line);
    if (last) return;
    start = end + 1;
  }
}

double round_half_away(double x) { return std::round(x); }

}  // namespace

bool cell_affects_row_height(const model::Cell& cell, const model::StyleTable& styles) {
  const model::Style& st = model::style_by_id(styles, cell.style);
  if (st.font.size > 11 || st.align.wrap) return true;
  return cell.value.is_text() && cell.value.as_text().find('\n') != std::string_view::npos;
}

void autofit_row_height(model::Workbook& wb, std::uint64_t s, std::uint32_t r) {
  if (s >= wb.sheets.size()) return;
  const model::Sheet& sheet = *wb.sheets[s];
  const auto rec = sheet.rows.find(r);
  if (rec != sheet.rows.end() && rec->second.custom) return;
  const auto cells = model::cell_store_row_cells(sheet.cells, r, 0, core::kMaxCol);

  const bool affects =
      std::any_of(cells.begin(), cells.end(), [&](const model::CellEntry& e) { return cell_affects_row_height(e, wb.styles); });
  if (!affects) {
    if (rec == sheet.rows.end() || !rec->second.size) return;
    model::Sheet& w = model::sheet_make_mut(wb.sheets[s]);
    auto it = w.rows.mut().find(r);
    it->second.size.reset();
    if (record_is_bare(it->second)) w.rows.erase(it);
    return;
  }

  const double d = sheet.default_row_height;
  double h = d;
  numfmt::StyleFormats formats(wb);
  for (const model::CellEntry& e : cells) {
    const model::Style& st = model::style_by_id(wb.styles, e.style);
    const double f = st.font.size;
    const double base = std::max(round_half_away(f * 1.8), d * f / 11);
    double contribution = 0;
    if (e.value.is_empty() && !e.formula) {
      if (f > 11) contribution = base;
    } else {
      std::string text;
      if (sheet.show_formulas && e.formula && !is_formula_hidden(wb, sheet, r, e.col))
        text = "=" + e.formula->text;
      else
        text = numfmt::cell_display_text(formats, sheet, r, e.col);
      double lines = 0;
      if (st.align.wrap) {
        double w = sheet.default_col_width;
        if (auto c = sheet.cols.find(e.col); c != sheet.cols.end())
          w = c->second.hidden ? 0 : c->second.size ? double(*c->second.size) : w;
        const double avail = std::max(std::max(w, 1.0) - 6, 1.0);
        for_each_line(text, [&](std::string_view line) {
          lines += std::max(1.0, std::ceil(double(estimate_text_width(line, float(f), st.font.bold)) / avail));
        });
      } else {
        for_each_line(text, [&](std::string_view) { lines += 1; });
      }
      lines = std::max(lines, 1.0);
      contribution = lines > 1 ? std::ceil(f * 96 / 72 * 1.22 * lines + 5) : base;
    }
    h = std::max(h, std::min(contribution, kMaxFittedRowHeight));
  }

  const std::optional<float> size = std::abs(h - d) >= 0.5 ? std::optional<float>(float(h)) : std::nullopt;
  // Leave a shared sheet alone when the row already has this height.
  if (rec == sheet.rows.end() ? !size : rec->second.size == size) return;
  model::Sheet& w = model::sheet_make_mut(wb.sheets[s]);
  model::LineInfo& info = w.rows[r];
  info.size = size;
  if (record_is_bare(info)) w.rows.erase(r);
}

}  // namespace vorlane::engine
