#pragma once
// The process-wide worksheet-function table: built once on first use from the
// category builders, then read without locking. And the one entry point
// through which every entry is called.
#include <span>
#include <string_view>

#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions {

// Finds an entry by name as written in a formula or file: white space trimmed,
// ASCII letters upper-cased, leading "_xlfn." / "_xlws." prefixes removed.
// Null when the name is unknown.
const FunctionSpec* lookup_function(std::string_view name);

// The whole table in join order.
std::span<const FunctionSpec> function_registry();

// Checks the argument count, lifts scalar parameters over array arguments and
// calls the implementation once per element. More than 255 arguments or a
// count outside [min_args, max_args] give #VALUE!; a lifted shape over
// 10,000,000 cells gives #NUM!.
core::Value call_function(const FunctionSpec& spec, std::span<const CallArg> args, FunctionContext& ctx);

}  // namespace vorlane::functions
