#pragma once
// Handlers of the edit command table, for the table and for other handlers
// that end in one of them (Go To ends in a selection change).
#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::engine {

CommandResult handle_cell_set(Session& s, const Json& params);
CommandResult handle_begin_edit(Session& s, const Json& params);
CommandResult handle_range_set_values(Session& s, const Json& params);
CommandResult handle_range_fill(Session& s, const Json& params);

CommandResult handle_selection_set(Session& s, const Json& params);
CommandResult handle_selection_move(Session& s, const Json& params);
CommandResult handle_selection_next(Session& s, const Json& params);
CommandResult handle_select_all(Session& s, const Json& params);
CommandResult handle_select_current_region(Session& s, const Json& params);
CommandResult handle_select_row(Session& s, const Json& params);
CommandResult handle_select_column(Session& s, const Json& params);

CommandResult handle_clear_all(Session& s, const Json& params);
CommandResult handle_clear_formats(Session& s, const Json& params);
CommandResult handle_clear_contents(Session& s, const Json& params);
CommandResult handle_clear_comments(Session& s, const Json& params);
CommandResult handle_clear_hyperlinks(Session& s, const Json& params);
// Returns null and changes nothing (commands kept for their place in menus).
CommandResult handle_no_effect(Session& s, const Json& params);

}  // namespace vorlane::engine
