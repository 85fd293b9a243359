#pragma once
// Shared routines of the dynamic-array functions: the identity of a row, the
// sort order of the family, building a result from rows, and the grouping
// machinery behind GROUPBY and PIVOTBY.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions {

// ---------------------------------------------------------------- rows and keys

// A byte string standing for a list of values: two lists are the same row
// exactly when their texts are equal (texts ignore case, numbers compare
// exactly with -0 as 0, a number and its text differ, blanks are their own key).
std::string group_key_text(std::span<const core::Value> values);
// Appends the key text of one value.
void append_group_key(std::string& out, const core::Value& v);

// Orders two key lists level by level with per-level directions (+1 / -1):
// blanks last in both directions, all errors equal, otherwise compare_values.
core::Ordering compare_sort_key(const core::Value& a, const core::Value& b, int direction);
core::Ordering compare_sort_keys(std::span<const core::Value> a, std::span<const core::Value> b,
                                 std::span<const int> directions);

// Rows of unequal length padded on the right to the longest; no rows or no
// columns gives #CALC!, more than 10,000,000 cells #NUM!.
FnExpected<core::Value> rows_to_array(std::vector<std::vector<core::Value>> rows, const core::Value& pad);

// ---------------------------------------------------------------- grouping

// The aggregations of GROUPBY and PIVOTBY; the order is their code.
enum class AggregationKind : std::uint8_t {
  Sum,
  Average,
  Count,
  CountA,
  Max,
  Min,
  Product,
  Median,
  StdevS,
  StdevP,
  VarS,
  VarP,
};

// The function argument: a SUBTOTAL-style number (1..11, 101..111, 12) or a
// function name as text ("SUM", "_xlfn.STDEV.S", ...).
FnExpected<AggregationKind> aggregation_from_value(const CallArg& arg);
// One aggregate as a cell value (an error shows in the group's cell).
core::Value aggregate_values(AggregationKind kind, std::span<const core::Value> values);

struct GroupingInput {
  std::vector<core::Value> key_labels;    // one per key field column, row fields first
  std::vector<core::Value> value_labels;  // one per values column
  std::vector<std::uint64_t> included_rows;  // ascending, counted in the values array
  bool show_headers = false;
};

// Checks the shapes, settles the header mode (given: 0..3; else detected from
// the values), makes the labels and lists the rows that take part.
FnExpected<GroupingInput> prepare_grouping(std::span<const core::Array* const> key_fields, const core::Array& values,
                                           bool header_mode_given, double header_mode, const core::Array* filter);

// The distinct key lists (first occurrence kept) in output order: by field |s|
// with the sign's direction and then all fields ascending, or by all fields
// ascending when s is 0 or beyond the fields.
std::vector<std::vector<core::Value>> distinct_sorted_keys(const std::vector<std::vector<core::Value>>& keys,
                                                           std::int64_t s);

}  // namespace vorlane::functions
