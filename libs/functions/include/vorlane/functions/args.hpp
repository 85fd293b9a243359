#pragma once
// Argument readers and result conversion shared by every implementation, so
// that all functions coerce values the same way.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "vorlane/core/rc.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions {

template <class T>
using FnExpected = std::expected<T, core::CellError>;

// What an implementation computes before conversion.
using FnResult = std::expected<core::Value, core::CellError>;

inline constexpr std::size_t kMaxTextChars = 32'767;
inline constexpr double kMaxExactInteger = 9'007'199'254'740'992.0;  // 2^53

// ---------------------------------------------------------------- scalars

// The first element of a value, descending through nested arrays; an empty
// array reads as Empty. Never copies.
const core::Value& scalar_of(const core::Value& v) noexcept;

// The argument's scalar, or Empty when the position is beyond the count.
const core::Value& arg_scalar(std::span<const CallArg> args, std::size_t i) noexcept;

// Whether an optional argument counts as given: its slot exists and holds a
// non-Empty value or came from a reference (an omitted argument is absent, an
// empty referenced cell present).
bool arg_given(std::span<const CallArg> args, std::size_t i) noexcept;

// Number reading of one value: Empty 0, Bool 1/0, Text trimmed and read as
// typed input in the 1900 date system (else #VALUE!), Error passes, Array by
// its first element.
FnExpected<double> read_number(const core::Value& v);

// The integer rule: non-finite or beyond 2^53 in magnitude gives #NUM!,
// otherwise truncation toward zero.
FnExpected<std::int64_t> to_integer(double x);

// ---------------------------------------------------------------- single-argument readers

FnExpected<double> arg_number(std::span<const CallArg> args, std::size_t i);
FnExpected<std::int64_t> arg_integer(std::span<const CallArg> args, std::size_t i);
// The default only when the position is beyond the count; a present Empty reads 0.
FnExpected<double> arg_number_or(std::span<const CallArg> args, std::size_t i, double def);
FnExpected<bool> arg_bool(std::span<const CallArg> args, std::size_t i);
FnExpected<bool> arg_bool_or(std::span<const CallArg> args, std::size_t i, bool def);
FnExpected<std::string> arg_text(std::span<const CallArg> args, std::size_t i);

// ---------------------------------------------------------------- whole-call collectors

// The numbers of the plain aggregates: texts and booleans from references are
// skipped, typed ones read; arrays give their numbers and stop at their first error.
FnExpected<std::vector<double>> collect_numbers(std::span<const CallArg> args);
// The numbers of the A variants: booleans count 1/0, texts 0 (typed texts are read).
FnExpected<std::vector<double>> collect_numbers_a(std::span<const CallArg> args);
// Appending forms, for callers that gather into one list.
FnExpected<void> append_numbers(std::vector<double>& out, const CallArg& arg);
FnExpected<void> append_numbers_a(std::vector<double>& out, const CallArg& arg);
// Every argument's value, arrays expanded row by row; nothing skipped or checked.
std::vector<core::Value> collect_arg_values(std::span<const CallArg> args);

// ---------------------------------------------------------------- single-value operations

// An array's elements (borrowed), or the value itself as a list of one.
std::span<const core::Value> arg_values(const core::Value& v) noexcept;
// Empty: none; Number: it; Text: number reading; Bool 1/0; Error: it; Array:
// its numbers, stopping at its first error.
FnExpected<std::vector<double>> value_numbers(const core::Value& v);
// An Array value shared as it is; any other value as a 1×1 array holding it.
core::Rc<core::Array> value_as_array(const core::Value& v);
// rows×cols over 10,000,000 (or overflowing) gives #NUM!; a zero dimension or a
// value count that does not fit gives #CALC!.
core::Value array_result(std::uint64_t rows, std::uint64_t cols, std::vector<core::Value> values);

// ---------------------------------------------------------------- results

// A CellError becomes its Error value; a non-finite number #NUM!; -0 becomes 0;
// a text over 32,767 characters #VALUE!; everything else passes unchanged.
core::Value result_to_value(FnResult r);
inline core::Value result_to_value(core::Value v) { return result_to_value(FnResult(std::move(v))); }
inline core::Value result_to_value(core::CellError e) { return core::Value::error(e); }
core::Value number_result(FnExpected<double> r);
core::Value bool_result(FnExpected<bool> r);
core::Value text_result(FnExpected<std::string> r);

// ---------------------------------------------------------------- rounding

// x rounded to n significant digits (n capped at 31; 0 behaves as 1).
double round_significant(double x, std::int64_t n) noexcept;
// x rounded half away from zero at the d-th decimal place, decided on its
// 15-digit decimal text so that binary noise never decides (2.675 -> 2.68).
double round_to_decimals(double x, std::int64_t d) noexcept;

}  // namespace vorlane::functions
