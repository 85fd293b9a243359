// Statistics of the selected cells: walks stored cells and spilled values
// inside the selection, never the empty positions.
#include <cmath>
#include <limits>
#include <unordered_set>

#include "vorlane/engine/examine.hpp"

namespace vorlane::engine {
namespace {

std::optional<core::RangeRef> intersect(const core::RangeRef& a, const core::RangeRef& b) {
  const core::RangeRef x{{std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
                         {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
  if (x.start.row > x.end.row || x.start.col > x.end.col) return std::nullopt;
  return x;
}

Json finite_or_null(double x) { return std::isfinite(x) ? Json(x) : Json(nullptr); }

}  // namespace

SelectionStats selection_statistics(const model::Sheet& sheet, std::span<const core::RangeRef> ranges) {
  SelectionStats st;
  double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
  const std::optional<core::RangeRef> used = model::sheet_used_range(sheet);
  // Positions already met; only overlapping ranges can meet one twice (within one
  // range, a spilled value under a stored cell is recognised by the store).
  const bool track = ranges.size() > 1;
  std::unordered_set<std::uint64_t> taken;
  auto take = [&](std::uint32_t r, std::uint32_t c) {
    return !track || taken.insert(std::uint64_t(r) << 32 | c).second;
  };
  auto count = [&](std::uint32_t r, const core::Value& v) {
    if (model::sheet_row_hidden(sheet, r) || v.is_empty()) return;
    ++st.count;
    if (v.is_number()) {
      const double x = v.as_number();
      ++st.numeric;
      st.sum += x;
      if (x < lo) lo = x;
      if (x > hi) hi = x;
    }
  };
  if (used) {
    for (const core::RangeRef& range : ranges) {
      const std::optional<core::RangeRef> clip = intersect(range, *used);
      if (!clip) continue;
      model::cell_store_for_each_in(sheet.cells, *clip, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
        if (take(r, c)) count(r, cell.value);
      });
      for (auto it = sheet.spilled_values.lower_bound(clip->start); it != sheet.spilled_values.end(); ++it) {
        const core::CellRef p = it->first;
        if (p.row > clip->end.row) break;
        if (p.col < clip->start.col || p.col > clip->end.col) continue;
        if (!track && model::cell_store_get(sheet.cells, p.row, p.col)) continue;
        if (take(p.row, p.col)) count(p.row, it->second);
      }
    }
  }
  if (st.numeric > 0) {
    st.average = st.sum / double(st.numeric);
    st.min = lo;
    st.max = hi;
  }
  return st;
}

Json selection_stats_to_json(const SelectionStats& s) {
  return Json{{"average", s.average ? finite_or_null(*s.average) : Json(nullptr)},
              {"count", s.count},
              {"max", finite_or_null(s.max)},
              {"min", finite_or_null(s.min)},
              {"numeric", s.numeric},
              {"sum", finite_or_null(s.sum)}};
}

CommandResult handle_selection_stats(Session& session, const Json&) {
  const Document* doc = session.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  const model::Workbook& wb = *doc->current;
  if (wb.active_sheet >= wb.sheets.size()) return std::unexpected(CommandError::no_workbook());
  return selection_stats_to_json(selection_statistics(*wb.sheets[wb.active_sheet], doc->selection.ranges));
}

}  // namespace vorlane::engine
