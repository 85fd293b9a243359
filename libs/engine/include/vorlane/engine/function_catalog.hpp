#pragma once
// The one list of worksheet functions shown to people and agents: the function
// table plus the functions the evaluator implements itself, sorted by name.
#include "vorlane/engine/json.hpp"

namespace vorlane::engine {

// A JSON array of {"name", "category", "signature", "description"}; built once.
const Json& function_catalog();

}  // namespace vorlane::engine
