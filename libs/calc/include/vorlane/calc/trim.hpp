#pragma once
// Trimmed ranges: dropping blank rows and columns at the edges of a range or an
// array (the ".:", ":." and ".:." operators and TRIMRANGE).
#include <expected>
#include <span>
#include <utility>

#include "vorlane/calc/eval.hpp"

namespace vorlane::calc {

struct TrimFlags {
  bool rows_leading = false;
  bool rows_trailing = false;
  bool cols_leading = false;
  bool cols_trailing = false;
  bool any() const noexcept { return rows_leading || rows_trailing || cols_leading || cols_trailing; }
};

// Only Empty counts as blank. A reference stays a reference; nothing left to
// keep gives #CALC!.
std::expected<EvalResult, core::CellError> trim_range(EvalHost& host, EvalResult operand, TrimFlags flags);
// A TRIMRANGE flag argument: omitted 3; 0 none, 1 leading, 2 trailing, 3 both.
std::expected<std::pair<bool, bool>, core::CellError> trim_flags_arg(EvalContext& ctx,
                                                                     std::span<const formula::Expr> args,
                                                                     std::size_t position);

}  // namespace vorlane::calc
