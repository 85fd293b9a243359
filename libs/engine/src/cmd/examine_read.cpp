// sheet.read and cell.get.
#include <algorithm>

#include "vorlane/engine/cell_text.hpp"
#include "vorlane/engine/examine.hpp"
#include "vorlane/engine/json_records.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/engine/style_json.hpp"
#include "vorlane/numfmt/cell_text.hpp"

namespace vorlane::engine {
namespace {

struct Target {
  const model::Workbook* wb;
  const model::Sheet* sheet;
  std::uint64_t index;
};

std::expected<Target, CommandError> target_sheet(const Session& session, const Json& params) {
  auto s = resolve_sheet_param(session, params);
  if (!s) return std::unexpected(s.error());
  const Document* doc = session.active_document();
  if (!doc || *s >= doc->current->sheets.size()) return std::unexpected(CommandError::no_workbook());
  return Target{doc->current.get(), doc->current->sheets[*s].get(), *s};
}

// Whole rows and columns stop at the used range; outside it, at their own first cell.
core::RangeRef clip_to_used(core::RangeRef r, const core::RangeRef& used) {
  if (!r.whole_columns() && !r.whole_rows()) return r;
  const core::RangeRef x{{std::max(r.start.row, used.start.row), std::max(r.start.col, used.start.col)},
                         {std::min(r.end.row, used.end.row), std::min(r.end.col, used.end.col)}};
  if (x.start.row > x.end.row || x.start.col > x.end.col) return core::RangeRef{r.start, r.start};
  return x;
}

std::string_view value_type_name(const core::Value& v) {
  switch (v.kind()) {
    case core::ValueKind::Empty: return "empty";
    case core::ValueKind::Number: return "number";
    case core::ValueKind::Text: return "text";
    case core::ValueKind::Bool: return "boolean";
    case core::ValueKind::Error: return "error";
    case core::ValueKind::Array: return "array";
  }
  return "empty";
}

}  // namespace

CommandResult handle_sheet_read(Session& session, const Json& params) {
  auto t = target_sheet(session, params);
  if (!t) return std::unexpected(t.error());
  const model::Sheet& sheet = *t->sheet;
  const std::optional<core::RangeRef> used = model::sheet_used_range(sheet);

  core::RangeRef range;
  if (param_str(params, "range")) {
    auto ranges = resolve_range_param(session, params);
    if (!ranges) return std::unexpected(ranges.error());
    range = ranges->front();
  } else if (used) {
    range = *used;
  } else {
    return Json{{"range", nullptr}, {"values", Json::array()}};
  }
  if (used) range = clip_to_used(range, *used);
  if (range.cell_count() > kSheetReadLimit)
    return std::unexpected(invalid_params_error("sheet.read", "range larger than 1,000,000 cells; read it in parts"));

  const bool formulas = param_bool(params, "formulas").value_or(false);
  const bool formatted = param_bool(params, "formatted").value_or(false);
  numfmt::StyleFormats styles(*t->wb);
  Json rows = Json::array();
  for (std::uint32_t r = range.start.row;; ++r) {
    Json row = Json::array();
    const auto stored = model::cell_store_row_cells(sheet.cells, r, range.start.col, range.end.col);
    auto next = stored.begin();
    for (std::uint32_t c = range.start.col;; ++c) {
      while (next != stored.end() && next->col < c) ++next;
      const model::Cell* cell = next != stored.end() && next->col == c ? &*next : nullptr;
      if (formulas && cell && cell->formula) {
        row.push_back("=" + cell->formula->text);
      } else if (!formatted) {
        row.push_back(value_to_json(cell && (cell->has_content()) ? cell->value : model::sheet_value_at(sheet, r, c)));
      } else if (sheet.show_formulas && cell && cell->formula && !is_formula_hidden(*t->wb, sheet, r, c)) {
        row.push_back("=" + cell->formula->text);
      } else {
        row.push_back(numfmt::cell_display_text(styles, sheet, r, c));
      }
      if (c == range.end.col) break;
    }
    rows.push_back(std::move(row));
    if (r == range.end.row) break;
  }
  return Json{{"range", core::write_range_a1(range)}, {"sheet", sheet.name}, {"values", std::move(rows)}};
}

CommandResult handle_cell_get(Session& session, const Json& params) {
  auto t = target_sheet(session, params);
  if (!t) return std::unexpected(t.error());
  const model::Workbook& wb = *t->wb;
  const model::Sheet& sheet = *t->sheet;
  auto given = resolve_cell_param(session, params, "cell", t->index);
  if (!given) return std::unexpected(given.error());
  const core::CellRef at = given->value_or(session.active_document()->selection.active);

  const model::Cell* cell = model::cell_store_get(sheet.cells, at.row, at.col);
  const core::Value shown = model::sheet_value_at(sheet, at.row, at.col);
  const auto picture = sheet.cell_pictures.find(at);
  const bool has_picture = picture != sheet.cell_pictures.end();

  Json spilled_from = nullptr, spill = nullptr;
  for (const auto& [anchor, area] : sheet.spill_ranges) {
    if (anchor == at) {
      if (spill.is_null()) spill = core::write_range_a1(area);
    } else if (spilled_from.is_null() && area.contains(at)) {
      spilled_from = core::write_cell_a1(anchor);
    }
  }
  Json merge = nullptr;
  for (const core::RangeRef& m : sheet.merges)
    if (m.contains(at)) {
      merge = core::write_range_a1(m);
      break;
    }
  const auto comment = sheet.comments.find(at);
  const auto link = sheet.hyperlinks.find(at);

  Json out = Json::object();
  out["cell"] = core::write_cell_a1(at);
  out["comment"] = comment != sheet.comments.end() ? comment_to_json(comment->second) : Json(nullptr);
  out["formula"] = cell && cell->formula ? Json("=" + cell->formula->text) : Json(nullptr);
  out["hyperlink"] = link != sheet.hyperlinks.end() ? hyperlink_to_json(link->second) : Json(nullptr);
  out["input"] = cell && !has_picture ? model::cell_input_text(*cell) : std::string();
  out["merge"] = std::move(merge);
  out["picture"] = has_picture ? cell_picture_summary(*picture->second) : Json(nullptr);
  out["spill"] = std::move(spill);
  out["spilledFrom"] = std::move(spilled_from);
  out["style"] = style_to_json_value(model::style_by_id(wb.styles, model::sheet_cell_style(sheet, at.row, at.col)));
  out["text"] = cell_shown_text(wb, sheet, at.row, at.col);
  out["type"] = std::string(has_picture ? std::string_view("picture") : value_type_name(shown));
  out["value"] = value_to_json(shown);
  return out;
}

}  // namespace vorlane::engine
