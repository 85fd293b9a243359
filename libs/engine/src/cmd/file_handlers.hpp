#pragma once
// Handlers of the file family.
#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::engine {

CommandResult handle_file_new(Session& s, const Json& params);
CommandResult handle_file_open(Session& s, const Json& params);
CommandResult handle_file_save(Session& s, const Json& params);
CommandResult handle_file_save_as(Session& s, const Json& params);
CommandResult handle_file_save_bytes(Session& s, const Json& params);
CommandResult handle_file_close(Session& s, const Json& params);
CommandResult handle_file_export_csv(Session& s, const Json& params);
CommandResult handle_file_export_html(Session& s, const Json& params);
CommandResult handle_file_properties(Session& s, const Json& params);
CommandResult handle_file_options(Session& s, const Json& params);
CommandResult handle_window_activate(Session& s, const Json& params);

}  // namespace vorlane::engine
