// Making a sheet the active one. A view change: journaled, never an undo step.
#include "sheet_handlers.hpp"
#include "vorlane/engine/params.hpp"

namespace vorlane::engine {

CommandResult handle_sheet_activate(Session& s, const Json& params) {
  auto sheet = resolve_sheet_param(s, params);
  if (!sheet) return std::unexpected(sheet.error());
  Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  activate_sheet(*doc, *sheet);
  const model::Workbook& wb = *doc->current;
  Json name = wb.active_sheet < wb.sheets.size() ? Json(wb.sheets[wb.active_sheet]->name) : Json(nullptr);
  return Json{{"sheet", *sheet}, {"name", std::move(name)}};
}

}  // namespace vorlane::engine
