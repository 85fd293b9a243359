#pragma once
// The branches of call_expr, each in the file of its family.
#include <string_view>

#include "vorlane/calc/builtins.hpp"

namespace vorlane::calc {

// builtins_logical.cpp
EvalResult builtin_if(EvalContext& ctx, ArgList args);
EvalResult builtin_ifs(EvalContext& ctx, ArgList args);
EvalResult builtin_iferror(EvalContext& ctx, ArgList args, bool na_only);
EvalResult builtin_choose(EvalContext& ctx, ArgList args);
EvalResult builtin_switch(EvalContext& ctx, ArgList args);

// builtins_lambda.cpp
EvalResult builtin_let(EvalContext& ctx, ArgList args);
EvalResult builtin_lambda(EvalContext& ctx, ArgList args);
EvalResult builtin_isomitted(EvalContext& ctx, ArgList args);
EvalResult builtin_map(EvalContext& ctx, ArgList args);
EvalResult builtin_reduce(EvalContext& ctx, ArgList args, bool scan);
EvalResult builtin_makearray(EvalContext& ctx, ArgList args);
EvalResult builtin_by(EvalContext& ctx, ArgList args, bool by_row);

// builtins_reference.cpp
EvalResult builtin_indirect(EvalContext& ctx, ArgList args);
EvalResult builtin_index(EvalContext& ctx, ArgList args);
EvalResult builtin_row_column(EvalContext& ctx, ArgList args, bool row);
EvalResult builtin_rows_columns(EvalContext& ctx, ArgList args, bool rows);
EvalResult builtin_areas(EvalContext& ctx, ArgList args);
EvalResult builtin_isref(EvalContext& ctx, ArgList args);
EvalResult builtin_trimrange(EvalContext& ctx, ArgList args);

// builtins_aggregate.cpp
EvalResult builtin_subtotal(EvalContext& ctx, ArgList args);
EvalResult builtin_aggregate(EvalContext& ctx, ArgList args);
EvalResult builtin_text(EvalContext& ctx, ArgList args);
// GROUPBY and PIVOTBY: a bare function name as the function argument becomes its name as text.
EvalResult builtin_grouping(EvalContext& ctx, std::string_view name, ArgList args, std::size_t function_position);

// builtins_info.cpp
EvalResult builtin_sheet(EvalContext& ctx, ArgList args);
EvalResult builtin_sheets(EvalContext& ctx, ArgList args);
EvalResult builtin_cell(EvalContext& ctx, ArgList args);
EvalResult builtin_formula_info(EvalContext& ctx, ArgList args, bool text);

}  // namespace vorlane::calc
