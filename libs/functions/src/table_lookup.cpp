#include "lookup_internal.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

namespace {

constexpr std::uint8_t kTableLookupKinds[] = {1, 0, 1, 1};  // VLOOKUP, HLOOKUP
constexpr std::uint8_t kLookupKinds[] = {1, 0, 0};
constexpr std::uint8_t kMatchKinds[] = {1, 0, 1};  // MATCH, XMATCH
constexpr std::uint8_t kXlookupKinds[] = {1, 0};
constexpr std::uint8_t kIndexKinds[] = {0, 1};
constexpr FunctionCategory kLookup = FunctionCategory::Lookup;

}  // namespace

std::vector<FunctionSpec> lookup_function_table() {
  using namespace lookup_impl;
  return {
      {"VLOOKUP", kTableLookupKinds, "VLOOKUP(lookup_value, table_array, col_index_num, [range_lookup])",
       "Finds a value in the first column of a table and returns the value in the same row of another column.", 3, 4,
       vlookup, kLookup, false},
      {"HLOOKUP", kTableLookupKinds, "HLOOKUP(lookup_value, table_array, row_index_num, [range_lookup])",
       "Finds a value in the first row of a table and returns the value in the same column of another row.", 3, 4,
       hlookup, kLookup, false},
      {"LOOKUP", kLookupKinds, "LOOKUP(lookup_value, lookup_vector, [result_vector])",
       "Approximate lookup in a sorted vector or the first row/column of an array.", 2, 3, lookup, kLookup, false},
      {"MATCH", kMatchKinds, "MATCH(lookup_value, lookup_array, [match_type])",
       "Returns the 1-based position of a value in a row or column.", 2, 3, match, kLookup, false},
      {"XLOOKUP", kXlookupKinds,
       "XLOOKUP(lookup_value, lookup_array, return_array, [if_not_found], [match_mode], [search_mode])",
       "Searches a row or column and returns the matching item, row or column from another array.", 3, 6, xlookup,
       kLookup, false},
      {"XMATCH", kMatchKinds, "XMATCH(lookup_value, lookup_array, [match_mode], [search_mode])",
       "Returns the position of a value in a row or column with flexible match and search modes.", 2, 4, xmatch,
       kLookup, false},
      {"INDEX", kIndexKinds, "INDEX(array, row_num, [column_num], [area_num])",
       "Returns the element, row or column of an array at the given position.", 2, 4, index, kLookup, false},
      {"ROWS", kArgKindsWhole, "ROWS(array)", "Counts the rows in an array or range.", 1, 1, rows, kLookup, false},
      {"COLUMNS", kArgKindsWhole, "COLUMNS(array)", "Counts the columns in an array or range.", 1, 1, columns, kLookup,
       false},
      {"TRANSPOSE", kArgKindsWhole, "TRANSPOSE(array)", "Swaps the rows and columns of an array.", 1, 1, transpose,
       kLookup, false},
      {"ADDRESS", kArgKindsScalar, "ADDRESS(row_num, column_num, [abs_num], [a1], [sheet_text])",
       "Builds a cell address as text from row and column numbers.", 2, 5, address, kLookup, false},
  };
}

}  // namespace vorlane::functions
