#pragma once
// The evaluator's own built-in functions: the argument routines they share and
// the pieces other parts of the engine call by name.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "vorlane/calc/eval.hpp"

namespace vorlane::calc {

using ArgList = std::span<const formula::Expr>;

// Arrays the built-ins build themselves hold at most this many elements.
inline constexpr std::uint64_t kMaxBuiltinArrayCells = 16'000'000;

// The argument is past the end of the list or was left empty (F(1,,2)).
bool arg_omitted(ArgList args, std::size_t index) noexcept;
// A number argument: the fallback when omitted; else its value (an array by
// its first element, an empty one 0) read as a number in the 1900 date system.
std::expected<double, core::CellError> number_arg_or(EvalContext& ctx, ArgList args, std::size_t index,
                                                      double fallback);

// The array with every error it qualifies (any error, or only #N/A) replaced
// by the fallback's first element.
core::Value iferror_elementwise(const core::Array& a, const core::Value& fallback, bool na_only);

// OFFSET: a reference moved and resized from a one-area base; reads no cells.
EvalResult eval_offset(EvalContext& ctx, ArgList args);
// XLOOKUP answering with a reference into the return area when both areas are
// references; otherwise the worksheet function's value.
EvalResult eval_xlookup(EvalContext& ctx, ArgList args);

// The class CELL("format") reports for a number-format code: "G", "F2", "P0",
// "S2", "C2", ",2", "D1" (dates) or "D9" (times).
std::string cell_format_class(std::string_view code);

}  // namespace vorlane::calc
