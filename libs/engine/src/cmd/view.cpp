// The view and page-layout commands. Empty until the family's handlers are written.
#include "vorlane/engine/families.hpp"

namespace vorlane::engine {

std::vector<CommandSpec> build_view_command_table() { return {}; }

}  // namespace vorlane::engine
