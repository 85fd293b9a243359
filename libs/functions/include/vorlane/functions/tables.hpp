#pragma once
// The category builders joined by the registry, in join order. Each returns its
// entries in a fixed order; each lives in its own source file.
#include <vector>

#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions {

std::vector<FunctionSpec> math_function_table();
std::vector<FunctionSpec> statistical_function_table();
std::vector<FunctionSpec> forecast_function_table();
std::vector<FunctionSpec> text_function_table();
std::vector<FunctionSpec> date_function_table();
std::vector<FunctionSpec> lookup_function_table();
std::vector<FunctionSpec> dynamic_function_table();
std::vector<FunctionSpec> financial_function_table();
std::vector<FunctionSpec> information_function_table();
std::vector<FunctionSpec> engineering_function_table();
std::vector<FunctionSpec> database_function_table();

}  // namespace vorlane::functions
