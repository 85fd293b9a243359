// The five clear commands: one body, one undo step, whatever the ranges.
#include <algorithm>
#include <map>
#include <utility>

#include "edit_handlers.hpp"
#include "vorlane/engine/analysis_ranges.hpp"
#include "vorlane/engine/body.hpp"
#include "vorlane/engine/list_rules.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/engine/style_edits.hpp"

namespace vorlane::engine {
namespace {

enum class ClearKind : std::uint8_t { All, Contents, Comments, Hyperlinks, Formats };

constexpr std::string_view kCheckboxFormat = "checkbox";

std::optional<core::RangeRef> intersection(const core::RangeRef& a, const core::RangeRef& b) {
  const core::RangeRef r{{std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
                         {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
  if (r.start.row > r.end.row || r.start.col > r.end.col) return std::nullopt;
  return r;
}

template <class V>
void erase_keys_inside(core::CowMap<core::CellRef, V>& map, const core::RangeRef& clip) {
  for (auto it = map.lower_bound(clip.start); it != map.end() && it->first.row <= clip.end.row;)
    it = clip.contains(it->first) ? map.erase(it) : std::next(it);
}

void clear_one(EditContext& ctx, model::Sheet& sh, std::uint64_t sheet, const core::RangeRef& clip, ClearKind kind,
               bool has_checked_box) {
  switch (kind) {
    case ClearKind::All:
      for (const model::PlacedCell& p : model::sheet_take_range(sh, clip)) ctx.changed.push_back({sheet, p.row, p.col});
      break;
    case ClearKind::Contents: {
      std::vector<model::PlacedCell> cells;
      model::cell_store_for_each_in(sh.cells, clip, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
        cells.push_back({r, c, model::Cell{core::Value(), {}, cell.style}});
      });
      model::StyleTable& styles = ctx.workbook.styles;
      for (model::PlacedCell& p : cells) {
        ctx.changed.push_back({sheet, p.row, p.col});
        // Delete first unchecks the boxes of the range, then removes them.
        if (model::style_by_id(styles, p.cell.style).num_fmt.view() == kCheckboxFormat) {
          if (has_checked_box)
            p.cell.value = core::Value::boolean(false);
          else
            p.cell.style = style_with_general_format(styles, p.cell.style);
        }
        model::sheet_set_cell(sh, p.row, p.col, std::move(p.cell));
      }
      break;
    }
    case ClearKind::Formats: {
      std::vector<model::PlacedCell> cells;
      model::cell_store_for_each_in(sh.cells, clip, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
        cells.push_back({r, c, model::Cell{cell.value, cell.formula, 0}});
      });
      for (model::PlacedCell& p : cells) {
        ctx.changed.push_back({sheet, p.row, p.col});
        model::cell_store_set(sh.cells, p.row, p.col, std::move(p.cell));
      }
      break;
    }
    case ClearKind::Comments:
    case ClearKind::Hyperlinks:
      model::cell_store_for_each_in(sh.cells, clip, [&](std::uint32_t r, std::uint32_t c, const model::Cell&) {
        ctx.changed.push_back({sheet, r, c});
      });
      break;
  }
  if (kind == ClearKind::All || kind == ClearKind::Comments) erase_keys_inside(sh.comments, clip);
  if (kind == ClearKind::All || kind == ClearKind::Hyperlinks) erase_keys_inside(sh.hyperlinks, clip);
  bool unmerged = false;
  if (kind == ClearKind::All || kind == ClearKind::Formats) remove_ranges_inside(sh.merges, clip, unmerged);
  if (unmerged) {
    // Unmerged cells show again: re-read everything up to the clip's far corner.
    model::cell_store_for_each_in(sh.cells, core::RangeRef{{0, 0}, clip.end},
                                  [&](std::uint32_t r, std::uint32_t c, const model::Cell&) {
                                    ctx.changed.push_back({sheet, r, c});
                                  });
  }
}

CommandResult clear_ranges(EditContext& ctx, const std::vector<core::RangeRef>& ranges, std::uint64_t sheet,
                           ClearKind kind, bool has_checked_box) {
  for (const core::RangeRef& range : ranges) {
    if (sheet >= ctx.workbook.sheets.size()) return std::unexpected(CommandError::failed("no such sheet"));
    // Only the used part of a range is cleared (a whole column costs its data, not its million rows).
    const std::optional<core::RangeRef> used = model::sheet_used_range(*ctx.workbook.sheets[sheet]);
    if (!used) continue;
    const std::optional<core::RangeRef> clip = intersection(range, *used);
    if (!clip) continue;
    auto w = sheet_mut_or_error(ctx.workbook, sheet);
    if (!w) return std::unexpected(w.error());
    clear_one(ctx, w->get(), sheet, *clip, kind, has_checked_box);
  }
  return Json(nullptr);
}

CommandResult handle_clear(Session& s, const Json& params, ClearKind kind) {
  auto sheet = resolve_sheet_param(s, params);
  if (!sheet) return std::unexpected(sheet.error());
  auto ranges = resolve_range_param(s, params);
  if (!ranges) return std::unexpected(ranges.error());
  bool has_checked_box = false;
  if (kind == ClearKind::Contents) {
    const Document* doc = s.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = *doc->current;
    if (*sheet < wb.sheets.size()) has_checked_box = ranges_have_checked_checkbox(*ranges, wb, *wb.sheets[*sheet]);
  }
  return run_command_body(s, [&](EditContext& ctx) -> CommandResult {
    return clear_ranges(ctx, *ranges, *sheet, kind, has_checked_box);
  });
}

}  // namespace

CommandResult handle_clear_all(Session& s, const Json& p) { return handle_clear(s, p, ClearKind::All); }
CommandResult handle_clear_formats(Session& s, const Json& p) { return handle_clear(s, p, ClearKind::Formats); }
CommandResult handle_clear_contents(Session& s, const Json& p) { return handle_clear(s, p, ClearKind::Contents); }
CommandResult handle_clear_comments(Session& s, const Json& p) { return handle_clear(s, p, ClearKind::Comments); }
CommandResult handle_clear_hyperlinks(Session& s, const Json& p) { return handle_clear(s, p, ClearKind::Hyperlinks); }

CommandResult handle_no_effect(Session&, const Json&) { return Json(nullptr); }

}  // namespace vorlane::engine
