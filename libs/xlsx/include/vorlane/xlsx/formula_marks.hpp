#pragma once
// Marks that decide how a cell formula is written: a formula that uses the
// implicit-intersection operator is written as a dynamic-array formula.
#include "vorlane/formula/expr.hpp"

namespace vorlane::xlsx {

// Sets `flag` when the node applies the implicit-intersection operator "@";
// never clears it. Meant for walk_expr over one formula, with the flag
// cleared before the walk.
void is_implicit_intersection_node(bool& flag, const formula::Expr& node) noexcept;

}  // namespace vorlane::xlsx
