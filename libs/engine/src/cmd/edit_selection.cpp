// The selection commands: where the user is on the active sheet. They change
// the document's Selection (and, for "selection.set", maybe the active sheet),
// never the cells.
#include <algorithm>
#include <limits>

#include "edit_handlers.hpp"
#include "vorlane/engine/analysis_ranges.hpp"
#include "vorlane/engine/params.hpp"

namespace vorlane::engine {
namespace {

constexpr core::RangeRef kWholeSheet{{0, 0}, {core::kMaxRow, core::kMaxCol}};
// Extra steps a move makes over hidden rows or columns at most.
constexpr int kMaxHiddenSteps = 100'000;

const model::Sheet* active_sheet(const Document& doc) {
  const model::Workbook& wb = *doc.current;
  return wb.active_sheet < wb.sheets.size() ? wb.sheets[wb.active_sheet].get() : nullptr;
}

Json selection_json(const Selection& sel) {
  return Json{{"selection", ranges_to_a1_text(sel.ranges)}, {"active", core::write_cell_a1(sel.active)}};
}

// A signed 64-bit integer; anything else (2.0, "2", too large) is 0.
std::int64_t param_i64(const Json& params, std::string_view key) {
  if (!params.is_object()) return 0;
  auto it = params.find(key);
  if (it == params.end()) return 0;
  if (it->is_number_unsigned()) {
    const std::uint64_t u = it->get<std::uint64_t>();
    return u <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::int64_t(u) : 0;
  }
  if (it->is_number_integer()) return it->get<std::int64_t>();
  return 0;
}

// base + d clamped to 0..max, without overflow for any d.
std::uint32_t clamp_add(std::uint32_t base, std::int64_t d, std::uint32_t max) {
  if (d >= 0) return std::uint64_t(d) >= std::uint64_t(max) - base ? max : base + std::uint32_t(d);
  const std::uint64_t down = d == std::numeric_limits<std::int64_t>::min() ? std::uint64_t(1) << 63 : std::uint64_t(-d);
  return down >= base ? 0 : base - std::uint32_t(down);
}

int sign(std::int64_t v) { return (v > 0) - (v < 0); }

bool line_hidden(const model::LineMap& lines, std::uint32_t i) {
  auto it = lines.find(i);
  return it != lines.end() && it->second.hidden;
}

}  // namespace

CommandResult handle_selection_set(Session& s, const Json& params) {
  // A sheet named by `sheet`, or else by the prefix of `range`/`cell`, becomes active first.
  bool switch_sheet = params.is_object() && params.contains("sheet");
  if (!switch_sheet) {
    std::optional<std::string_view> text = param_str(params, "range");
    if (!text) text = param_str(params, "cell");
    switch_sheet = text && split_sheet_prefix(*text).sheet.has_value();
  }
  if (switch_sheet) {
    auto sheet = resolve_sheet_param(s, params);
    if (!sheet) return std::unexpected(sheet.error());
    Document* doc = s.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    activate_sheet(*doc, *sheet);
  }
  auto ranges = resolve_range_param(s, params);
  if (!ranges) return std::unexpected(ranges.error());
  Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  auto active = resolve_cell_param(s, params, "active", doc->current->active_sheet);
  if (!active) return std::unexpected(active.error());

  Selection next;
  next.ranges = std::move(*ranges);
  const core::CellRef corner = next.ranges.empty() ? core::CellRef{} : next.ranges.back().start;
  if (*active) {
    next.active = **active;
    next.anchor = next.ranges.empty() ? **active : corner;
  } else {
    next.active = next.anchor = corner;
  }
  if (const model::Sheet* sh = active_sheet(*doc)) expand_to_merged_cells(next.ranges, sh->merges);
  doc->selection = std::move(next);
  return selection_json(doc->selection);
}

CommandResult handle_selection_move(Session& s, const Json& params) {
  const std::int64_t dr = param_i64(params, "dr"), dc = param_i64(params, "dc");
  const bool extend = param_bool(params, "extend").value_or(false);
  const bool jump = param_bool(params, "jump").value_or(false);
  const int sdr = sign(dr), sdc = sign(dc);
  Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  const model::Sheet* sh = active_sheet(*doc);
  if (!sh) return std::unexpected(CommandError::no_workbook());
  Selection& sel = doc->selection;

  // The moving corner of the current range when extending, else the active cell.
  core::CellRef start = sel.active;
  if (extend && !sel.ranges.empty()) {
    const core::RangeRef& cur = sel.ranges.back();
    start.row = cur.start.row == sel.anchor.row ? cur.end.row : cur.start.row;
    start.col = cur.start.col == sel.anchor.col ? cur.end.col : cur.start.col;
  }

  core::CellRef target;
  if (jump) {
    target = jump_target(*sh, start, sdr, sdc);
  } else {
    target = {clamp_add(start.row, dr, core::kMaxRow), clamp_add(start.col, dc, core::kMaxCol)};
    for (int i = 0; i < kMaxHiddenSteps && (line_hidden(sh->rows, target.row) || line_hidden(sh->cols, target.col));
         ++i) {
      const core::CellRef stepped{clamp_add(target.row, sdr, core::kMaxRow), clamp_add(target.col, sdc, core::kMaxCol)};
      if (stepped == target) break;
      target = stepped;
    }
    // Leaving a merged area down or right starts from its far edge.
    if (!extend) {
      if (auto area = model::sheet_merge_at(*sh, start.row, start.col)) {
        if (dr > 0)
          target = {clamp_add(area->end.row, dr, core::kMaxRow), start.col};
        else if (dc > 0)
          target = {start.row, clamp_add(area->end.col, dc, core::kMaxCol)};
      }
    }
  }

  const std::optional<core::RangeRef> landed = model::sheet_merge_at(*sh, target.row, target.col);
  if (extend) {
    const core::RangeRef rect{{std::min(sel.anchor.row, target.row), std::min(sel.anchor.col, target.col)},
                              {std::max(sel.anchor.row, target.row), std::max(sel.anchor.col, target.col)}};
    if (sel.ranges.empty())
      sel.ranges.push_back(rect);
    else
      sel.ranges.back() = rect;
    expand_to_merged_cells(sel.ranges, sh->merges);
  } else {
    if (landed) target = landed->start;
    sel.ranges.assign(1, landed ? *landed : core::RangeRef::cell(target));
    sel.active = sel.anchor = target;
  }
  return selection_json(sel);
}

CommandResult handle_selection_next(Session& s, const Json& params) {
  const bool forward = param_bool(params, "forward").value_or(true);
  const bool by_row = param_bool(params, "byRow").value_or(false);
  Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  Selection& sel = doc->selection;
  const bool single = sel.ranges.size() == 1 && sel.ranges.front().start == sel.ranges.front().end;
  if (!single) {
    const core::RangeRef cur = sel.ranges.empty() ? core::RangeRef::cell(sel.active) : sel.ranges.back();
    // Enter runs down the columns, Tab along the rows; both wrap inside the range.
    std::int64_t major = by_row ? sel.active.col : sel.active.row;
    std::int64_t minor = by_row ? sel.active.row : sel.active.col;
    const std::int64_t lo = by_row ? cur.start.col : cur.start.row, hi = by_row ? cur.end.col : cur.end.row;
    const std::int64_t mlo = by_row ? cur.start.row : cur.start.col, mhi = by_row ? cur.end.row : cur.end.col;
    const std::int64_t step = forward ? 1 : -1;
    const std::int64_t next = major + step;
    if (next > hi) {
      major = lo;
      minor += 1;
    } else if (next < lo) {
      major = hi;
      minor -= 1;
    } else {
      major = next;
    }
    minor = minor > mhi ? mlo : minor < mlo ? mhi : minor;
    const std::int64_t row = by_row ? minor : major, col = by_row ? major : minor;
    sel.active = {std::uint32_t(std::clamp<std::int64_t>(row, 0, core::kMaxRow)),
                  std::uint32_t(std::clamp<std::int64_t>(col, 0, core::kMaxCol))};
  }
  return Json{{"active", core::write_cell_a1(sel.active)}};
}

CommandResult handle_select_all(Session& s, const Json&) {
  Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  const model::Sheet* sh = active_sheet(*doc);
  if (!sh) return std::unexpected(CommandError::no_workbook());
  Selection& sel = doc->selection;
  const core::RangeRef region = current_region(*sh, sel.active.row, sel.active.col);
  // The first press takes the data around the active cell, the next the whole sheet.
  const bool whole = region.start == region.end || (!sel.ranges.empty() && sel.ranges.back() == region);
  const core::RangeRef chosen = whole ? kWholeSheet : region;
  sel.ranges.assign(1, chosen);
  sel.anchor = chosen.start;
  return Json{{"selection", ranges_to_a1_text(sel.ranges)}};
}

CommandResult handle_select_current_region(Session& s, const Json&) {
  Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  const model::Sheet* sh = active_sheet(*doc);
  if (!sh) return std::unexpected(CommandError::no_workbook());
  Selection& sel = doc->selection;
  const core::RangeRef region = current_region(*sh, sel.active.row, sel.active.col);
  sel.ranges.assign(1, region);
  sel.anchor = region.start;
  return Json{{"selection", ranges_to_a1_text(sel.ranges)}};
}

namespace {

CommandResult select_lines(Session& s, bool rows) {
  Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  Selection& sel = doc->selection;
  const core::RangeRef cur = sel.ranges.empty() ? core::RangeRef::cell(sel.active) : sel.ranges.back();
  const core::RangeRef lines = rows ? core::RangeRef{{cur.start.row, 0}, {cur.end.row, core::kMaxCol}}
                                    : core::RangeRef{{0, cur.start.col}, {core::kMaxRow, cur.end.col}};
  sel.ranges.assign(1, lines);
  sel.anchor = lines.start;
  return Json{{"selection", ranges_to_a1_text(sel.ranges)}};
}

}  // namespace

CommandResult handle_select_row(Session& s, const Json&) { return select_lines(s, true); }
CommandResult handle_select_column(Session& s, const Json&) { return select_lines(s, false); }

}  // namespace vorlane::engine
