#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

std::vector<FunctionSpec> financial_function_table() { return {}; }

}  // namespace vorlane::functions
