#pragma once
// The financial builder's entries, kept beside their implementations.
#include <vector>

#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::finance {

// PMT .. AMORDEGRC: annuities, cash flows, fractional prices and depreciation.
std::vector<FunctionSpec> periodic_entries();
// ACCRINT .. ODDLYIELD: the functions of dated securities and bonds.
std::vector<FunctionSpec> security_entries();
// EUROCONVERT, filed under the add-in category.
std::vector<FunctionSpec> euro_entries();

}  // namespace vorlane::functions::finance
