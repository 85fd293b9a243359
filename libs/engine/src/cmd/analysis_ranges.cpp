#include "vorlane/engine/analysis_ranges.hpp"

#include <algorithm>
#include <optional>

#include "vorlane/engine/walkers.hpp"

namespace vorlane::engine {
namespace {

// What sheet_value_at would show is not Empty, without copying the value.
bool filled(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
  if (const model::Cell* c = model::cell_store_get(sheet.cells, row, col)) {
    if (c->formula) return !c->value.is_empty();
    if (!c->value.is_empty()) return true;
  }
  auto it = sheet.spilled_values.find(core::CellRef{row, col});
  return it != sheet.spilled_values.end() && !it->second.is_empty();
}

// One step along an axis, or none when it would leave the sheet.
std::optional<std::uint32_t> step(std::uint32_t at, int d, std::uint32_t max) {
  if (d > 0) return at < max ? std::optional(at + 1) : std::nullopt;
  if (d < 0) return at > 0 ? std::optional(at - 1) : std::nullopt;
  return at;
}

std::optional<core::CellRef> step_cell(core::CellRef p, int dr, int dc) {
  auto r = step(p.row, dr, core::kMaxRow);
  auto c = step(p.col, dc, core::kMaxCol);
  if (!r || !c) return std::nullopt;
  return core::CellRef{*r, *c};
}

std::uint32_t edge(std::uint32_t at, int d, std::uint32_t max) { return d > 0 ? max : d < 0 ? 0 : at; }

}  // namespace

core::CellRef jump_target(const model::Sheet& sheet, core::CellRef start, int dr, int dc) {
  dr = (dr > 0) - (dr < 0);
  dc = (dc > 0) - (dc < 0);
  if (dr == 0 && dc == 0) return start;
  std::optional<core::CellRef> next = step_cell(start, dr, dc);
  if (!next) return start;
  const core::CellRef sheet_edge{edge(start.row, dr, core::kMaxRow), edge(start.col, dc, core::kMaxCol)};

  if (filled(sheet, start.row, start.col) && filled(sheet, next->row, next->col)) {
    core::CellRef last = *next;
    for (auto p = step_cell(last, dr, dc); p && filled(sheet, p->row, p->col); p = step_cell(*p, dr, dc)) last = *p;
    return last;
  }

  const std::optional<core::RangeRef> used = model::sheet_used_range(sheet);
  if (!used) return sheet_edge;
  // Past the far side of the used range in a moving axis nothing more can be found.
  auto beyond = [&](core::CellRef p) {
    return (dr > 0 && p.row > used->end.row) || (dr < 0 && p.row < used->start.row) ||
           (dc > 0 && p.col > used->end.col) || (dc < 0 && p.col < used->start.col);
  };
  core::CellRef p = *next;
  for (;;) {
    if (filled(sheet, p.row, p.col)) return p;
    if (beyond(p)) return sheet_edge;
    auto q = step_cell(p, dr, dc);
    if (!q) return p;
    p = *q;
  }
}

bool ranges_have_checked_checkbox(std::span<const core::RangeRef> ranges, const model::Workbook& wb,
                                  const model::Sheet& sheet) {
  const std::optional<core::RangeRef> used = model::sheet_used_range(sheet);
  if (!used) return false;
  for (const core::RangeRef& r : ranges) {
    const core::RangeRef clip{{std::max(r.start.row, used->start.row), std::max(r.start.col, used->start.col)},
                              {std::min(r.end.row, used->end.row), std::min(r.end.col, used->end.col)}};
    if (clip.start.row > clip.end.row || clip.start.col > clip.end.col) continue;
    if (has_checked_checkbox(wb.styles, sheet, clip)) return true;
  }
  return false;
}

core::RangeRef trim_to_used_area(const model::Sheet& sheet, const core::RangeRef& range) {
  const bool all_rows = range.start.row == 0 && range.end.row == core::kMaxRow;
  const bool all_cols = range.start.col == 0 && range.end.col == core::kMaxCol;
  if (!all_rows && !all_cols) return range;
  const std::optional<core::RangeRef> used = model::sheet_used_range(sheet);
  if (!used) return core::RangeRef{range.start, range.start};
  if (all_rows)
    return core::RangeRef{range.start,
                          {used->end.row, std::min(range.end.col, std::max(range.start.col, used->end.col))}};
  return core::RangeRef{range.start, {std::min(range.end.row, std::max(range.start.row, used->end.row)), used->end.col}};
}

}  // namespace vorlane::engine
