// The database functions: one field of the records that meet a criteria range.
#include <cmath>

#include "vorlane/functions/database.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

using core::CellError;
using core::Value;

namespace {

// Sum of squared deviations from the mean, in two passes.
double sum_squares(const std::vector<double>& xs) {
  double sum = 0;
  for (double x : xs) sum += x;
  double mean = sum / static_cast<double>(xs.size());
  double ss = 0;
  for (double x : xs) ss += (x - mean) * (x - mean);
  return ss;
}

template <class Reduce>
Value over_numbers(std::span<const CallArg> args, FunctionContext& ctx, Reduce reduce) {
  auto xs = db_field_numbers(args, ctx);
  if (!xs) return result_to_value(xs.error());
  return number_result(reduce(*xs));
}

Value fn_dsum(std::span<const CallArg> args, FunctionContext& ctx) {
  return over_numbers(args, ctx, [](const std::vector<double>& xs) -> FnExpected<double> {
    double s = 0;
    for (double x : xs) s += x;
    return s;
  });
}

Value fn_daverage(std::span<const CallArg> args, FunctionContext& ctx) {
  return over_numbers(args, ctx, [](const std::vector<double>& xs) -> FnExpected<double> {
    if (xs.empty()) return std::unexpected(CellError::Div0);
    double s = 0;
    for (double x : xs) s += x;
    return s / static_cast<double>(xs.size());
  });
}

Value fn_dmax(std::span<const CallArg> args, FunctionContext& ctx) {
  return over_numbers(args, ctx, [](const std::vector<double>& xs) -> FnExpected<double> {
    if (xs.empty()) return 0.0;
    double m = xs[0];
    for (double x : xs) m = std::max(m, x);
    return m;
  });
}

Value fn_dmin(std::span<const CallArg> args, FunctionContext& ctx) {
  return over_numbers(args, ctx, [](const std::vector<double>& xs) -> FnExpected<double> {
    if (xs.empty()) return 0.0;
    double m = xs[0];
    for (double x : xs) m = std::min(m, x);
    return m;
  });
}

Value fn_dproduct(std::span<const CallArg> args, FunctionContext& ctx) {
  return over_numbers(args, ctx, [](const std::vector<double>& xs) -> FnExpected<double> {
    if (xs.empty()) return 0.0;
    double p = 1;
    for (double x : xs) p *= x;
    return p;
  });
}

template <bool Sample, bool Root>
Value fn_dspread(std::span<const CallArg> args, FunctionContext& ctx) {
  return over_numbers(args, ctx, [](const std::vector<double>& xs) -> FnExpected<double> {
    std::size_t n = xs.size();
    if (Sample ? n < 2 : n == 0) return std::unexpected(CellError::Div0);
    double v = sum_squares(xs) / static_cast<double>(Sample ? n - 1 : n);
    return Root ? std::sqrt(v) : v;
  });
}

// DCOUNT counts Number field values, DCOUNTA non-Empty ones; without a field both count records.
template <bool Numbers>
Value fn_dcount(std::span<const CallArg> args, FunctionContext& ctx) {
  auto q = db_query(args, ctx);
  if (!q) return result_to_value(q.error());
  if (!q->field) return Value::number(static_cast<double>(q->rows.size()));
  const core::Array& db = *q->database;
  std::uint64_t n = 0;
  for (std::uint64_t r : q->rows) {
    std::uint64_t idx = r * db.cols + *q->field;
    if (idx >= db.data.size()) continue;
    const Value& v = db.data[idx];
    if (Numbers ? v.is_number() : !v.is_empty()) ++n;
  }
  return Value::number(static_cast<double>(n));
}

Value fn_dget(std::span<const CallArg> args, FunctionContext& ctx) {
  auto q = db_query(args, ctx);
  if (!q) return result_to_value(q.error());
  if (!q->field) return Value::error(CellError::Value);
  const core::Array& db = *q->database;
  const Value* candidate = nullptr;
  for (std::uint64_t r : q->rows) {
    std::uint64_t idx = r * db.cols + *q->field;
    if (idx >= db.data.size()) continue;
    const Value& v = db.data[idx];
    if (v.is_empty() || (v.is_text() && v.as_text().empty())) continue;
    if (candidate) return Value::error(CellError::Num);
    candidate = &v;
  }
  if (!candidate) return Value::error(CellError::Value);
  return result_to_value(*candidate);
}

constexpr FunctionCategory kDb = FunctionCategory::Database;

}  // namespace

std::vector<FunctionSpec> database_function_table() {
  return {
      {"DSUM", kArgKindsWhole, "DSUM(database, field, criteria)",
       "Adds the numbers in a field of the records that meet the criteria.", 3, 3, fn_dsum, kDb, false},
      {"DAVERAGE", kArgKindsWhole, "DAVERAGE(database, field, criteria)",
       "Averages the numbers in a field of the records that meet the criteria.", 3, 3, fn_daverage, kDb, false},
      {"DCOUNT", kArgKindsWhole, "DCOUNT(database, [field], criteria)",
       "Counts numeric cells in a field of the matching records (or the matching records).", 3, 3,
       fn_dcount<true>, kDb, false},
      {"DCOUNTA", kArgKindsWhole, "DCOUNTA(database, [field], criteria)",
       "Counts non-blank cells in a field of the matching records (or the matching records).", 3, 3,
       fn_dcount<false>, kDb, false},
      {"DGET", kArgKindsWhole, "DGET(database, field, criteria)",
       "Returns the field value of the single record that meets the criteria.", 3, 3, fn_dget, kDb, false},
      {"DMAX", kArgKindsWhole, "DMAX(database, field, criteria)", "Largest number in a field of the matching records.",
       3, 3, fn_dmax, kDb, false},
      {"DMIN", kArgKindsWhole, "DMIN(database, field, criteria)", "Smallest number in a field of the matching records.",
       3, 3, fn_dmin, kDb, false},
      {"DPRODUCT", kArgKindsWhole, "DPRODUCT(database, field, criteria)",
       "Multiplies the numbers in a field of the matching records.", 3, 3, fn_dproduct, kDb, false},
      {"DSTDEV", kArgKindsWhole, "DSTDEV(database, field, criteria)",
       "Sample standard deviation of a field over the matching records.", 3, 3, fn_dspread<true, true>, kDb, false},
      {"DSTDEVP", kArgKindsWhole, "DSTDEVP(database, field, criteria)",
       "Population standard deviation of a field over the matching records.", 3, 3, fn_dspread<false, true>, kDb,
       false},
      {"DVAR", kArgKindsWhole, "DVAR(database, field, criteria)", "Sample variance of a field over the matching records.",
       3, 3, fn_dspread<true, false>, kDb, false},
      {"DVARP", kArgKindsWhole, "DVARP(database, field, criteria)",
       "Population variance of a field over the matching records.", 3, 3, fn_dspread<false, false>, kDb, false},
  };
}

}  // namespace vorlane::functions
