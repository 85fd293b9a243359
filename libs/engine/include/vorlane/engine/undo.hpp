#pragma once
// edit.undo and edit.redo: whole snapshots and selections move between the
// document and its two stacks; nothing is recalculated.
#include "vorlane/engine/command.hpp"

namespace vorlane::engine {

CommandResult handle_edit_undo(Session& session, const Json& params);
CommandResult handle_edit_redo(Session& session, const Json& params);

}  // namespace vorlane::engine
