// document.inspect: one JSON report of the active workbook.
#include <fmt/format.h>

#include "../text_util.hpp"
#include "vorlane/engine/examine.hpp"
#include "vorlane/engine/json_records.hpp"
#include "vorlane/engine/labels.hpp"

namespace vorlane::engine {

std::string_view calc_mode_name(model::CalcMode mode) noexcept {
  switch (mode) {
    case model::CalcMode::Automatic: return "Automatic";
    case model::CalcMode::AutomaticExceptTables: return "AutomaticExceptTables";
    case model::CalcMode::Manual: return "Manual";
  }
  return "Automatic";
}

std::string_view input_mode_name(InputMode mode) noexcept {
  switch (mode) {
    case InputMode::Ready: return "Ready";
    case InputMode::Enter: return "Enter";
    case InputMode::Edit: return "Edit";
    case InputMode::Point: return "Point";
  }
  return "Ready";
}

std::string_view sheet_visibility_name(model::SheetVisibility v) noexcept {
  switch (v) {
    case model::SheetVisibility::Visible: return "Visible";
    case model::SheetVisibility::Hidden: return "Hidden";
    case model::SheetVisibility::VeryHidden: return "VeryHidden";
  }
  return "Visible";
}

Json tab_color_json(const std::optional<model::Color>& color, const model::Theme& theme) {
  if (!color || color->kind == model::ColorKind::Auto) return nullptr;
  model::Rgb rgb;
  if (color->kind == model::ColorKind::Rgb) {
    rgb = model::Rgb::from_u32(color->rgb);
  } else {
    const std::uint32_t base = color->index < theme.colors.size() ? theme.colors[color->index] : 0;
    rgb = model::tint_color(model::Rgb::from_u32(base), double(color->tint) / 1000.0);
  }
  return fmt::format("#{:02X}{:02X}{:02X}", rgb.r, rgb.g, rgb.b);
}

void inspect_table_entries(const std::vector<model::Table>& tables, std::vector<Json>& out) {
  for (const model::Table& t : tables) {
    Json columns = Json::array();
    for (const model::TableColumn& c : t.columns) columns.push_back(c.name);
    out.push_back(Json{{"columns", std::move(columns)},
                       {"name", t.name},
                       {"range", core::write_range_a1(t.range)},
                       {"style", t.style},
                       {"totals", t.totals_row}});
  }
}

// A chart record holds its id so far; kind, anchor, title and series join it with the chart records.
void inspect_chart_entries(const std::vector<model::Chart>& charts, std::vector<Json>& out) {
  for (const model::Chart& c : charts) out.push_back(Json{{"id", c.id}});
}

void inspect_sheet_entries(const model::Workbook& wb, std::vector<Json>& out) {
  for (const model::SheetRc& rc : wb.sheets) {
    const model::Sheet& s = *rc;
    std::vector<Json> charts, tables;
    inspect_chart_entries(s.charts, charts);
    inspect_table_entries(s.tables, tables);
    Json merges = Json::array();
    for (const core::RangeRef& m : s.merges) merges.push_back(core::write_range_a1(m));
    const std::optional<core::RangeRef> used = model::sheet_used_range(s);
    Json e = Json::object();
    e["autofilter"] = s.autofilter ? Json(core::write_range_a1(s.autofilter->range)) : Json(nullptr);
    e["cells"] = s.cells.len();
    e["charts"] = std::move(charts);
    e["comments"] = s.comments.size();
    e["conditionalFormats"] = s.cond_formats.size();
    e["freeze"] = s.freeze ? Json::array({s.freeze->first, s.freeze->second}) : Json(nullptr);
    e["images"] = s.images.size();
    e["merges"] = std::move(merges);
    e["name"] = s.name;
    e["protected"] = s.protection.has_value();
    e["shapes"] = s.shapes.size();
    e["tabColor"] = tab_color_json(s.tab_color, wb.theme);
    e["tables"] = std::move(tables);
    e["usedRange"] = used ? Json(core::write_range_a1(*used)) : Json(nullptr);
    e["validations"] = s.validations.size();
    e["visibility"] = std::string(sheet_visibility_name(s.visibility));
    e["zoom"] = s.zoom;
    out.push_back(std::move(e));
  }
}

CommandResult handle_document_inspect(Session& session, const Json&) {
  const Document* doc = session.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  const model::Workbook& wb = *doc->current;
  std::vector<Json> names, sheets;
  inspect_defined_names(wb.names, names);
  inspect_sheet_entries(wb, sheets);
  Json out = Json::object();
  out["activeCell"] = core::write_cell_a1(doc->selection.active);
  out["activeSheet"] = wb.active_sheet;
  out["calcMode"] = std::string(calc_mode_name(wb.calc.mode));
  out["dirty"] = doc->modified();
  out["mode"] = std::string(input_mode_name(session.input_mode));
  out["names"] = std::move(names);
  out["path"] = doc->path ? Json(detail::utf8_lossy(doc->path->string())) : Json(nullptr);
  out["redo"] = recent_undo_labels(doc->redo, kInspectLabelCount);
  out["selection"] = ranges_to_a1_text(doc->selection.ranges);
  out["sheets"] = std::move(sheets);
  out["theme"] = wb.theme.name;
  out["title"] = document_display_name(*doc);
  out["undo"] = recent_undo_labels(doc->undo, kInspectLabelCount);
  return out;
}

}  // namespace vorlane::engine
