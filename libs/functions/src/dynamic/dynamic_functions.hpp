#pragma once
// Implementations of the dynamic-array category; the table in
// table_dynamic.cpp refers to them.
#include <span>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::dynamic {

#define VORLANE_DYNAMIC_FN(name) core::Value name(std::span<const CallArg> args, FunctionContext& ctx)

VORLANE_DYNAMIC_FN(fn_filter);
VORLANE_DYNAMIC_FN(fn_sort);
VORLANE_DYNAMIC_FN(fn_sortby);
VORLANE_DYNAMIC_FN(fn_unique);
VORLANE_DYNAMIC_FN(fn_sequence);
VORLANE_DYNAMIC_FN(fn_randarray);
VORLANE_DYNAMIC_FN(fn_vstack);
VORLANE_DYNAMIC_FN(fn_hstack);
VORLANE_DYNAMIC_FN(fn_torow);
VORLANE_DYNAMIC_FN(fn_tocol);
VORLANE_DYNAMIC_FN(fn_wraprows);
VORLANE_DYNAMIC_FN(fn_wrapcols);
VORLANE_DYNAMIC_FN(fn_take);
VORLANE_DYNAMIC_FN(fn_drop);
VORLANE_DYNAMIC_FN(fn_chooserows);
VORLANE_DYNAMIC_FN(fn_choosecols);
VORLANE_DYNAMIC_FN(fn_expand);
VORLANE_DYNAMIC_FN(fn_groupby);
VORLANE_DYNAMIC_FN(fn_pivotby);

#undef VORLANE_DYNAMIC_FN

}  // namespace vorlane::functions::dynamic
