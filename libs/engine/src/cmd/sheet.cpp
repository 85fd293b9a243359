// The row, column, cell and sheet commands. Rows are added in the family's order
// as their handlers land.
#include "sheet_handlers.hpp"
#include "vorlane/engine/families.hpp"
#include "vorlane/engine/registry.hpp"

namespace vorlane::engine {

std::vector<CommandSpec> build_sheet_command_table() {
  return {
      {std::nullopt, "sheet.activate", "Activate Sheet", {}, "{sheet: index | name}", available_with_workbook,
       handle_sheet_activate, true, false},
  };
}

}  // namespace vorlane::engine
