#pragma once
// Implementations of the information table's entries, shared between their source files.
#include <span>

#include "vorlane/functions/args.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::info_impl {

using Impl = core::Value(std::span<const CallArg> args, FunctionContext& ctx);

// Information functions.
Impl isblank, iserr, iserror, isna, isnumber, istext, isnontext, islogical, iseven, isodd, type, error_type, na, n, info;
// Logical functions.
Impl and_, or_, xor_, not_, true_, false_;
// Conditional and choice functions.
Impl if_, ifs, iferror, ifna, switch_, choose;
// Hyperlink, web and cube functions (the cube functions share NA).
Impl hyperlink, encodeurl, webservice;

// The truth values of AND, OR and XOR: numbers and booleans, arrays walked,
// referenced texts and blanks skipped; the first error stops the walk.
FnExpected<std::vector<bool>> logical_args(std::span<const CallArg> args);

// Runs a selection kernel once, or element by element when an argument at a
// position accepted by the predicate is an array.
using PositionPredicate = bool (*)(std::size_t position);
using SelectionKernel = FnResult (*)(std::span<const core::Value> values);
FnResult lift_at_positions(std::span<const CallArg> args, PositionPredicate accepts, SelectionKernel kernel);

FnResult if_select(std::span<const core::Value> values);
FnResult ifs_select(std::span<const core::Value> values);
FnResult iferror_select(std::span<const core::Value> values);
FnResult ifna_select(std::span<const core::Value> values);
FnResult switch_select(std::span<const core::Value> values);
FnResult choose_select(std::span<const core::Value> values);
bool switch_match(const core::Value& expression, const core::Value& candidate);

}  // namespace vorlane::functions::info_impl
