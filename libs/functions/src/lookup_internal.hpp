#pragma once
// Implementations of the lookup table's entries, shared between their source files.
#include <span>
#include <string>
#include <string_view>

#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::lookup_impl {

core::Value vlookup(std::span<const CallArg> args, FunctionContext& ctx);
core::Value hlookup(std::span<const CallArg> args, FunctionContext& ctx);
core::Value lookup(std::span<const CallArg> args, FunctionContext& ctx);
core::Value match(std::span<const CallArg> args, FunctionContext& ctx);
core::Value xlookup(std::span<const CallArg> args, FunctionContext& ctx);
core::Value xmatch(std::span<const CallArg> args, FunctionContext& ctx);
core::Value index(std::span<const CallArg> args, FunctionContext& ctx);
core::Value rows(std::span<const CallArg> args, FunctionContext& ctx);
core::Value columns(std::span<const CallArg> args, FunctionContext& ctx);
core::Value transpose(std::span<const CallArg> args, FunctionContext& ctx);
core::Value address(std::span<const CallArg> args, FunctionContext& ctx);

// A sheet name for an address text: as it stands when plain, else quoted.
std::string sheet_text_for_address(std::string_view name);

}  // namespace vorlane::functions::lookup_impl
