#pragma once
// Node handlers that eval_expr dispatches to, each in the file of its family.
#include "vorlane/calc/eval.hpp"

namespace vorlane::calc {

// references.cpp
EvalResult eval_reference_operator(EvalContext& ctx, const formula::Expr::Binary& b);
EvalResult eval_implicit(EvalContext& ctx, const formula::Expr::Unary& u);
EvalResult eval_spill(EvalContext& ctx, const formula::Expr::Unary& u);
// structured.cpp
EvalResult eval_struct_ref(EvalContext& ctx, const formula::StructRef& s);
// names.cpp: moves relative rows and columns by (dr, dc), wrapping at the sheet's edges.
void rebase_relative_refs(formula::Expr& root, std::uint32_t dr, std::uint32_t dc);
// trim.cpp
EvalResult eval_trim_operator(EvalContext& ctx, const formula::Expr::Unary& u);

}  // namespace vorlane::calc
