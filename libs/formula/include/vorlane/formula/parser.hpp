#pragma once
// Formula text to formula tree. Pure: no state between calls, safe on any thread.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "vorlane/formula/expr.hpp"
#include "vorlane/formula/tokenizer.hpp"

namespace vorlane::formula {

inline constexpr std::size_t kMaxFormulaChars = 8192;  // after the leading "=" is removed
inline constexpr int kMaxNesting = 256;                // nested operator levels
inline constexpr std::size_t kMaxArguments = 255;      // arguments of one call

// Parses formula text, with or without its leading "=", in the canonical or the
// localised notation. Positions in the error count bytes of the text without
// the leading "=".
std::expected<Expr, ParseError> parse_formula(std::string_view text, bool localized = false);

// A Range of two single cells whose right side has no sheet of its own is one
// reference with a Range target; everything else is a Binary node.
Expr make_binary(BinaryOp op, Expr left, Expr right);

// Upper-cases ASCII letters and drops the "_xlfn.", "_xlws." and "_xlfn._xlws."
// file prefixes; "_xludf." stays, in lower case.
std::string normalize_function_name(std::string_view name);

}  // namespace vorlane::formula
