// The edit command table, in the family's order. The rows of fill, series,
// flash fill, the format painter, the clipboard, Go To and find join it with
// their handlers.
#include "edit_handlers.hpp"
#include "vorlane/engine/families.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/engine/undo.hpp"

namespace vorlane::engine {
namespace {
constexpr std::string_view kMenuEdit[] = {"Edit"};
constexpr std::string_view kMenuClear[] = {"Home", "Editing", "Clear"};
constexpr std::string_view kEmptyParams = "{}";
constexpr std::string_view kRangeParams = "{range?}";
}  // namespace

std::vector<CommandSpec> build_edit_command_table() {
  const auto open = available_with_workbook;
  return {
      {std::nullopt, "cell.set", "Enter Cell", {},
       "{cell?: \"B2\", input: \"text, number or =formula\", sheet?, array?: bool}", open, handle_cell_set, true,
       true},
      {std::nullopt, "range.setValues", "Set Values", {},
       "{range?: \"A1\", values: [[...]] (rows of numbers/strings/bools/null; strings starting with = are formulas)}",
       open, handle_range_set_values, true, true},
      {"Ctrl+Enter", "range.fill", "Fill Range With Input", {},
       "{range?, input}: enters the same input in every selected cell (relative formulas adjust)", open,
       handle_range_fill, true, true},
      {std::nullopt, "selection.set", "Select", {}, "{range: \"A1:B2,D4\" | cell, active?: \"A1\", sheet?}", open,
       handle_selection_set, true, false},
      {std::nullopt, "selection.move", "Move Selection", {},
       "{dr, dc, extend?: bool, jump?: bool (Ctrl+arrow), page?: bool}", open, handle_selection_move, true, false},
      {std::nullopt, "selection.next", "Next Cell in Selection", {},
       "{forward?: true, byRow?: false} (Enter/Tab inside a selection)", open, handle_selection_next, true, false},
      {"Cmd+A", "edit.selectAll", "Select All", kMenuEdit, "{} (current region first, then the whole sheet)", open,
       handle_select_all, true, false},
      {"Ctrl+Shift+8", "selection.currentRegion", "Select Current Region", {}, kEmptyParams, open,
       handle_select_current_region, true, false},
      {"Shift+Space", "selection.row", "Select Entire Row", {}, kEmptyParams, open, handle_select_row, true, false},
      {"Ctrl+Space", "selection.column", "Select Entire Column", {}, kEmptyParams, open, handle_select_column, true,
       false},
      {"Cmd+Z", "edit.undo", "Undo", kMenuEdit, "{steps?: 1}", available_with_undo, handle_edit_undo, true, false},
      {"Cmd+Y", "edit.redo", "Redo", kMenuEdit, "{steps?: 1}", available_with_redo, handle_edit_redo, true, false},
      {std::nullopt, "edit.clearAll", "Clear All", kMenuClear, kRangeParams, open, handle_clear_all, true, true},
      {std::nullopt, "edit.clearFormats", "Clear Formats", kMenuClear, kRangeParams, open, handle_clear_formats, true,
       true},
      {"Delete", "edit.clearContents", "Clear Contents", kMenuClear, kRangeParams, open, handle_clear_contents, true,
       true},
      {std::nullopt, "edit.clearComments", "Clear Comments and Notes", kMenuClear, kRangeParams, open,
       handle_clear_comments, true, true},
      {std::nullopt, "edit.clearHyperlinks", "Clear Hyperlinks", kMenuClear, kRangeParams, open,
       handle_clear_hyperlinks, true, true},
      {"F2", "edit.beginEdit", "Edit Cell", {}, kEmptyParams, open, handle_begin_edit, true, false},
  };
}

}  // namespace vorlane::engine
