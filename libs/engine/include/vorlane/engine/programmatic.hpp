#pragma once
// Running commands with no window behind the session: the command-line program
// and the MCP server's in-process backend. Nothing may wait for a person, so a
// command that asks for a file dialog is refused and every other request for
// the window is dropped.
#include <string_view>

#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::engine {

// A session with no documents and default options (preference files are never read).
Session new_headless_session();

// What a headless caller must pass instead of the dialog the command asked for.
std::string_view file_dialog_hint(std::string_view id) noexcept;

// Runs the command like `execute`, then empties the effect queue. When the
// command succeeded but queued the "open" or "saveAs" dialog, the call fails
// with InvalidParams named after the command; whatever the command already
// changed in the session stays.
CommandResult execute_programmatic(Session& session, std::string_view id, const Json& params);

}  // namespace vorlane::engine
