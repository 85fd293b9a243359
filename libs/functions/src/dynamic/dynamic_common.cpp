// Argument conventions, row identity, sort order and result building shared
// by the dynamic-array functions.
#include <algorithm>
#include <cmath>

#include "dynamic_args.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/dynamic.hpp"

namespace vorlane::functions {

using core::CellError;
using core::Ordering;
using core::Value;
using core::ValueKind;

// ---------------------------------------------------------------- arguments

namespace dynamic {

FnExpected<ArrayRef> array_arg(const CallArg& arg) {
  if (arg.value.is_error()) return std::unexpected(arg.value.as_error());
  return value_as_array(arg.value);
}

FnExpected<std::optional<ArrayRef>> arg_optional_array(Args args, std::size_t i) {
  if (!arg_given(args, i)) return std::optional<ArrayRef>{};
  auto a = array_arg(args[i]);
  if (!a) return std::unexpected(a.error());
  return std::optional<ArrayRef>{std::move(*a)};
}

FnExpected<double> scalar_number(const Value& v) { return core::value_to_number(scalar_of(v), false); }

FnExpected<bool> scalar_bool(const Value& v) { return core::value_to_bool(scalar_of(v)); }

std::int64_t whole(double x) noexcept { return core::numtext::saturate_i64(std::trunc(x)); }

FnExpected<std::int64_t> checked_whole(FnExpected<double> x) {
  if (!x) return std::unexpected(x.error());
  if (!std::isfinite(*x) || std::fabs(*x) > kMaxChecked) return std::unexpected(CellError::Num);
  return whole(*x);
}

FnExpected<std::vector<std::int64_t>> arg_index_list(const Value& v) {
  std::vector<std::int64_t> out;
  auto cells = arg_values(v);
  out.reserve(cells.size());
  for (const Value& c : cells) {
    auto x = core::value_to_number(c, false);
    if (!x) return std::unexpected(x.error());
    if (!std::isfinite(*x) || std::fabs(*x) > kMaxChecked) return std::unexpected(CellError::Value);
    out.push_back(whole(*x));
  }
  if (out.empty()) return std::unexpected(CellError::Value);
  return out;
}

FnExpected<std::optional<std::int64_t>> arg_optional_whole(Args args, std::size_t i) {
  if (!arg_given(args, i)) return std::optional<std::int64_t>{};
  auto w = checked_whole(arg_number(args, i));
  if (!w) return std::unexpected(w.error());
  return std::optional<std::int64_t>{*w};
}

FnExpected<Value> flat_rows_result(std::uint64_t rows, std::uint64_t width, std::vector<Value> values) {
  if (rows == 0 || width == 0) return std::unexpected(CellError::Calc);
  std::uint64_t cells = 0;
  if (__builtin_mul_overflow(rows, width, &cells) || cells > kMaxResultCells) return std::unexpected(CellError::Num);
  Value v = array_result(rows, width, std::move(values));
  if (v.is_error()) return std::unexpected(v.as_error());
  return v;
}

FnExpected<Value> pick_rows(const Array& a, std::span<const std::uint64_t> rows) {
  std::uint64_t cells = 0;
  if (__builtin_mul_overflow(static_cast<std::uint64_t>(rows.size()), a.cols, &cells) || cells > kMaxResultCells)
    return std::unexpected(CellError::Num);
  std::vector<Value> out;
  out.reserve(cells);
  for (std::uint64_t r : rows) {
    auto first = a.data.begin() + static_cast<std::ptrdiff_t>(r * a.cols);
    out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(a.cols));
  }
  return flat_rows_result(rows.size(), a.cols, std::move(out));
}

Value transpose_value(Value v) {
  if (!v.is_array()) return v;
  return Value::array(core::array_transpose(v.as_array()));
}

}  // namespace dynamic

// ---------------------------------------------------------------- row identity

void append_group_key(std::string& out, const Value& v) {
  const Value& s = scalar_of(v);
  switch (s.kind()) {
    case ValueKind::Number: {
      double x = s.as_number();
      out += 'n';
      out += core::numtext::format_shortest(x == 0 ? 0.0 : x);
      break;
    }
    case ValueKind::Text:
      out += 't';
      out += core::utf8::to_lower(s.as_text());
      break;
    case ValueKind::Bool: out += s.as_bool() ? "btrue" : "bfalse"; break;
    case ValueKind::Error:
      out += 'x';
      out += core::numtext::format_int(core::error_type_number(s.as_error()));
      break;
    case ValueKind::Empty:
    case ValueKind::Array: out += 'e'; break;
  }
  out += '\x01';
}

std::string group_key_text(std::span<const Value> values) {
  std::string out;
  for (const Value& v : values) append_group_key(out, v);
  return out;
}

// ---------------------------------------------------------------- sort order

Ordering compare_sort_key(const Value& a, const Value& b, int direction) {
  bool ea = a.is_empty(), eb = b.is_empty();
  if (ea && eb) return Ordering::Equal;
  // Blanks go last whichever way the sort runs.
  if (ea) return Ordering::Greater;
  if (eb) return Ordering::Less;
  if (a.is_error() && b.is_error()) return Ordering::Equal;
  Ordering o = core::compare_values(a, b);
  if (direction < 0) o = static_cast<Ordering>(-static_cast<int>(o));
  return o;
}

Ordering compare_sort_keys(std::span<const Value> a, std::span<const Value> b, std::span<const int> directions) {
  std::size_t n = std::min({a.size(), b.size(), directions.size()});
  for (std::size_t i = 0; i < n; ++i) {
    Ordering o = compare_sort_key(a[i], b[i], directions[i]);
    if (o != Ordering::Equal) return o;
  }
  return Ordering::Equal;
}

// ---------------------------------------------------------------- results

FnExpected<Value> rows_to_array(std::vector<std::vector<Value>> rows, const Value& pad) {
  std::uint64_t width = 0;
  for (const auto& r : rows) width = std::max<std::uint64_t>(width, r.size());
  if (rows.empty() || width == 0) return std::unexpected(CellError::Calc);
  std::uint64_t cells = 0;
  if (__builtin_mul_overflow(static_cast<std::uint64_t>(rows.size()), width, &cells) || cells > kMaxResultCells)
    return std::unexpected(CellError::Num);
  std::vector<Value> values;
  values.reserve(cells);
  for (auto& r : rows) {
    std::size_t n = r.size();
    for (Value& v : r) values.push_back(std::move(v));
    for (std::uint64_t j = n; j < width; ++j) values.push_back(pad);
  }
  return dynamic::flat_rows_result(rows.size(), width, std::move(values));
}

}  // namespace vorlane::functions
