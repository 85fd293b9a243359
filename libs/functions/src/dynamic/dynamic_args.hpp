#pragma once
// Argument conventions of the dynamic-array functions.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vorlane/core/rc.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions::dynamic {

using core::Array;
using core::CellError;
using core::Value;
using Args = std::span<const CallArg>;
using ArrayRef = core::Rc<Array>;

// Counts and positions beyond this magnitude are refused where they are checked.
inline constexpr double kMaxChecked = 1e15;

// An array argument: an Error is the result; anything else an array (a single
// value, Empty included, as 1x1). Shared, never copied.
FnExpected<ArrayRef> array_arg(const CallArg& arg);
// Absent when beyond the count or omitted; else array_arg.
FnExpected<std::optional<ArrayRef>> arg_optional_array(Args args, std::size_t i);
// One number or every element of an array, each coerced, checked (#VALUE!) and truncated.
FnExpected<std::vector<std::int64_t>> arg_index_list(const Value& v);
// Absent when not given; else arg_number, checked (#NUM!) and truncated.
FnExpected<std::optional<std::int64_t>> arg_optional_whole(Args args, std::size_t i);

// Scalar coercions of an option (an array gives its top-left element).
FnExpected<double> scalar_number(const Value& v);
FnExpected<bool> scalar_bool(const Value& v);
// Truncation saturating at the 64-bit limits, NaN 0.
std::int64_t whole(double x) noexcept;
// A read count checked against kMaxChecked (#NUM!) and truncated.
FnExpected<std::int64_t> checked_whole(FnExpected<double> x);

// A uniform-width result laid out row by row: the checks of rows_to_array
// without building the rows one by one.
FnExpected<Value> flat_rows_result(std::uint64_t rows, std::uint64_t width, std::vector<Value> values);

// The rows of an array picked in order (each row index < a.rows).
FnExpected<Value> pick_rows(const Array& a, std::span<const std::uint64_t> rows);

// Transposed Value of an array result (passes errors and scalars).
Value transpose_value(Value v);

}  // namespace vorlane::functions::dynamic
