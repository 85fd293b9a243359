#pragma once
// Handlers of the sheet family.
#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::engine {

CommandResult handle_sheet_activate(Session& s, const Json& params);  // sheet_activate.cpp

}  // namespace vorlane::engine
