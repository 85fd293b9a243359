#pragma once
// Calls to workbook-defined LAMBDA functions keep the spelling of the defined
// name (the parser upper-cases every function name it reads).
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/workbook.hpp"

namespace vorlane::model {

// After leading "=" signs, then leading white space: "lambda(" in any ASCII case.
bool is_lambda_formula(std::string_view formula) noexcept;
// The names of the defined names whose formula is a LAMBDA, in the order of `names`.
std::vector<std::string> lambda_names(const Workbook& wb);

}  // namespace vorlane::model
