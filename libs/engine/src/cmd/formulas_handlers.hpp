#pragma once
// Handlers of the formulas family, one file per group.
#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::engine {

CommandResult handle_list_functions(Session& s, const Json& params);    // formulas_functions.cpp
CommandResult handle_evaluate_formula(Session& s, const Json& params);  // formulas_evaluate.cpp
CommandResult handle_evaluate(Session& s, const Json& params);          // formulas_evaluate.cpp

}  // namespace vorlane::engine
