#pragma once
// Runs one command the way a caller without a window must: afterwards the
// queued requests for the window are dropped, and a request for a file dialog
// turns the call into a failure that names the missing parameter.
#include <string_view>

#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::mcp {

engine::CommandResult execute_programmatic(engine::Session& session, std::string_view id, const engine::Json& params);

}  // namespace vorlane::mcp
