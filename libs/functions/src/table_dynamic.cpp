// The dynamic-array builder of the function table: every argument arrives
// whole and every result is an array that spills.
#include "dynamic/dynamic_functions.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

std::vector<FunctionSpec> dynamic_function_table() {
  using namespace dynamic;
  // clang-format off
  return {
      {"FILTER", kArgKindsWhole, "FILTER(array, include, [if_empty])", "Keeps the rows or columns of an array whose include flag is TRUE.", 2, 3, fn_filter, FunctionCategory::Lookup, false},
      {"SORT", kArgKindsWhole, "SORT(array, [sort_index], [sort_order], [by_col])", "Sorts the rows (or columns) of an array by one or more of its columns.", 1, 4, fn_sort, FunctionCategory::Lookup, false},
      {"SORTBY", kArgKindsWhole, "SORTBY(array, by_array1, [sort_order1], ...)", "Sorts an array by the values of other arrays of matching size.", 2, kVariadic, fn_sortby, FunctionCategory::Lookup, false},
      {"UNIQUE", kArgKindsWhole, "UNIQUE(array, [by_col], [exactly_once])", "Returns the distinct rows or columns of an array.", 1, 3, fn_unique, FunctionCategory::Lookup, false},
      {"SEQUENCE", kArgKindsWhole, "SEQUENCE(rows, [columns], [start], [step])", "Builds an array of evenly stepped numbers.", 1, 4, fn_sequence, FunctionCategory::MathTrig, false},
      {"RANDARRAY", kArgKindsWhole, "RANDARRAY([rows], [columns], [min], [max], [whole_number])", "Builds an array of random numbers in a range.", 0, 5, fn_randarray, FunctionCategory::MathTrig, true},
      {"VSTACK", kArgKindsWhole, "VSTACK(array1, [array2], ...)", "Stacks arrays on top of each other.", 1, kVariadic, fn_vstack, FunctionCategory::Lookup, false},
      {"HSTACK", kArgKindsWhole, "HSTACK(array1, [array2], ...)", "Places arrays side by side.", 1, kVariadic, fn_hstack, FunctionCategory::Lookup, false},
      {"TOROW", kArgKindsWhole, "TOROW(array, [ignore], [scan_by_column])", "Flattens an array into a single row, optionally skipping blanks or errors.", 1, 3, fn_torow, FunctionCategory::Lookup, false},
      {"TOCOL", kArgKindsWhole, "TOCOL(array, [ignore], [scan_by_column])", "Flattens an array into a single column, optionally skipping blanks or errors.", 1, 3, fn_tocol, FunctionCategory::Lookup, false},
      {"WRAPROWS", kArgKindsWhole, "WRAPROWS(vector, wrap_count, [pad_with])", "Breaks a row or column into rows of the given length.", 2, 3, fn_wraprows, FunctionCategory::Lookup, false},
      {"WRAPCOLS", kArgKindsWhole, "WRAPCOLS(vector, wrap_count, [pad_with])", "Breaks a row or column into columns of the given length.", 2, 3, fn_wrapcols, FunctionCategory::Lookup, false},
      {"TAKE", kArgKindsWhole, "TAKE(array, rows, [columns])", "Keeps rows or columns from the start (or end) of an array.", 2, 3, fn_take, FunctionCategory::Lookup, false},
      {"DROP", kArgKindsWhole, "DROP(array, rows, [columns])", "Removes rows or columns from the start (or end) of an array.", 2, 3, fn_drop, FunctionCategory::Lookup, false},
      {"CHOOSEROWS", kArgKindsWhole, "CHOOSEROWS(array, row_num1, [row_num2], ...)", "Picks rows of an array by position (negative counts from the end).", 2, kVariadic, fn_chooserows, FunctionCategory::Lookup, false},
      {"CHOOSECOLS", kArgKindsWhole, "CHOOSECOLS(array, col_num1, [col_num2], ...)", "Picks columns of an array by position (negative counts from the end).", 2, kVariadic, fn_choosecols, FunctionCategory::Lookup, false},
      {"EXPAND", kArgKindsWhole, "EXPAND(array, rows, [columns], [pad_with])", "Grows an array to the given size, filling new cells with a pad value.", 2, 4, fn_expand, FunctionCategory::Lookup, false},
      {"GROUPBY", kArgKindsWhole, "GROUPBY(row_fields, values, function, [field_headers], [total_depth], [sort_order], [filter_array], [field_relationship])", "Groups rows by key fields and aggregates the values of each group.", 3, 8, fn_groupby, FunctionCategory::Lookup, false},
      {"PIVOTBY", kArgKindsWhole, "PIVOTBY(row_fields, col_fields, values, function, [field_headers], [row_total_depth], [row_sort_order], [col_total_depth], [col_sort_order], [filter_array], [relative_to])", "Builds a summary table grouping values by row and column fields.", 4, 11, fn_pivotby, FunctionCategory::Lookup, false},
  };
  // clang-format on
}

}  // namespace vorlane::functions
