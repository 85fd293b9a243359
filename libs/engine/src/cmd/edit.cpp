// The edit command table. Undo and redo are here; the editing commands join
// around them, in the family's order, when they are written.
#include "vorlane/engine/families.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/engine/undo.hpp"

namespace vorlane::engine {
namespace {
constexpr std::string_view kMenuEdit[] = {"Edit"};
}

std::vector<CommandSpec> build_edit_command_table() {
  return {
      {"Cmd+Z", "edit.undo", "Undo", kMenuEdit, "{steps?: 1}", available_with_undo, handle_edit_undo, true, false},
      {"Cmd+Y", "edit.redo", "Redo", kMenuEdit, "{steps?: 1}", available_with_redo, handle_edit_redo, true, false},
  };
}

}  // namespace vorlane::engine
