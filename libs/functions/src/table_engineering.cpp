#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

std::vector<FunctionSpec> engineering_function_table() { return {}; }

}  // namespace vorlane::functions
