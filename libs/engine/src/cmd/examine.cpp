// The read commands: none is journaled, none records undo, none changes anything.
#include "vorlane/engine/families.hpp"
#include "vorlane/engine/examine.hpp"
#include "vorlane/engine/registry.hpp"

namespace vorlane::engine {

std::vector<CommandSpec> build_inspect_command_table() {
  return {
      {std::nullopt, "document.inspect", "Inspect Workbook", {},
       "{} \u2192 sheets, selection, names, tables, charts, dirty, history", available_with_workbook,
       handle_document_inspect, false, false},
      {std::nullopt, "sheet.read", "Read Range", {},
       "{range?: \"A1:D10\" (default: used range), sheet?, formulas?: bool, formatted?: bool} \u2192 rows of values",
       available_with_workbook, handle_sheet_read, false, false},
      {std::nullopt, "cell.get", "Get Cell", {},
       "{cell?, sheet?} \u2192 value, formula, display text, style, comment, link", available_with_workbook,
       handle_cell_get, false, false},
      {std::nullopt, "selection.stats", "Selection Statistics", {}, "{} \u2192 count, sum, average, min, max",
       available_with_workbook, handle_selection_stats, false, false},
      {std::nullopt, "history.list", "Undo History", {}, "{} \u2192 undo/redo labels", available_with_workbook,
       handle_history_list, false, false},
      {std::nullopt, "app.commands", "List Commands", {}, "{search?} \u2192 ids, labels, params", available_always,
       handle_app_commands, false, false},
  };
}

}  // namespace vorlane::engine
