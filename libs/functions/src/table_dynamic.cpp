#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

std::vector<FunctionSpec> dynamic_function_table() { return {}; }

}  // namespace vorlane::functions
