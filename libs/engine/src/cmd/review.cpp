// The review commands. Empty until the family's handlers are written.
#include "vorlane/engine/families.hpp"

namespace vorlane::engine {

std::vector<CommandSpec> build_review_command_table() { return {}; }

}  // namespace vorlane::engine
