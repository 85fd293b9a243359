// VSTACK, HSTACK, TOROW, TOCOL, WRAPROWS, WRAPCOLS, TAKE, DROP, CHOOSEROWS,
// CHOOSECOLS and EXPAND.
#include <algorithm>
#include <cmath>

#include "dynamic_args.hpp"
#include "dynamic_functions.hpp"
#include "vorlane/functions/dynamic.hpp"

namespace vorlane::functions::dynamic {

namespace {

const Value kNa = Value::error(CellError::NA);

// Every argument as an array, with the running cell total kept under the result limit.
FnExpected<std::vector<ArrayRef>> stack_args(Args args) {
  std::vector<ArrayRef> out;
  out.reserve(args.size());
  std::uint64_t total = 0;
  for (const CallArg& arg : args) {
    auto a = array_arg(arg);
    if (!a) return std::unexpected(a.error());
    total += (*a)->data.size();
    if (total > kMaxResultCells) return std::unexpected(CellError::Num);
    out.push_back(std::move(*a));
  }
  return out;
}

// The pad value of an optional argument: its top-left value when given, else #N/A.
Value pad_arg(Args args, std::size_t i) {
  if (!arg_given(args, i)) return kNa;
  return core::value_top_left_clone(args[i].value);
}

Value flatten_array(Args args, bool as_row) {
  if (args.empty()) return Value::error(CellError::Value);
  auto array = array_arg(args[0]);
  if (!array) return result_to_value(array.error());
  std::int64_t ignore = 0;
  if (arg_given(args, 1)) {
    auto x = scalar_number(args[1].value);
    if (!x) return result_to_value(x.error());
    ignore = whole(*x);
    if (ignore < 0 || ignore > 3) return Value::error(CellError::Value);
  }
  bool by_column = false;
  if (args.size() >= 3) {
    auto b = scalar_bool(args[2].value);
    if (!b) return result_to_value(b.error());
    by_column = *b;
  }
  ArrayRef work = *array;
  if (by_column) work = core::make_rc<Array>(core::array_transpose(**array));
  const bool drop_blanks = ignore & 1, drop_errors = ignore & 2;
  std::vector<Value> out;
  out.reserve(work->data.size());
  for (const Value& v : work->data) {
    if (drop_blanks && v.is_empty()) continue;
    if (drop_errors && v.is_error()) continue;
    out.push_back(v);
  }
  if (out.empty()) return Value::error(CellError::Calc);
  std::uint64_t n = out.size();
  return as_row ? array_result(1, n, std::move(out)) : array_result(n, 1, std::move(out));
}

Value wrap_vector(Args args, bool rows) {
  if (args.size() < 2) return Value::error(CellError::Value);
  auto vector = array_arg(args[0]);
  if (!vector) return result_to_value(vector.error());
  const Array& v = **vector;
  if (v.rows != 1 && v.cols != 1) return Value::error(CellError::Value);
  auto count = scalar_number(args[1].value);
  if (!count) return result_to_value(count.error());
  double wc = std::trunc(*count);
  if (!std::isfinite(wc) || wc < 1) return Value::error(CellError::Num);
  Value pad = pad_arg(args, 2);
  const std::uint64_t n = v.data.size();
  const std::uint64_t w = wc < static_cast<double>(n) ? static_cast<std::uint64_t>(wc) : n;
  const std::uint64_t pieces = (n + w - 1) / w;
  std::vector<Value> out;
  out.reserve(pieces * w);
  for (std::uint64_t i = 0; i < pieces * w; ++i) out.push_back(i < n ? v.data[i] : pad);
  auto result = flat_rows_result(pieces, w, std::move(out));
  if (!result) return result_to_value(result.error());
  return rows ? std::move(*result) : transpose_value(std::move(*result));
}

// The [first, last) span kept along one dimension of `size` by TAKE or DROP.
FnExpected<std::pair<std::uint64_t, std::uint64_t>> take_drop_span(std::int64_t t, std::uint64_t size, bool take) {
  std::uint64_t m = std::min<std::uint64_t>(static_cast<std::uint64_t>(t < 0 ? -t : t), size);
  std::pair<std::uint64_t, std::uint64_t> span;
  if (take) {
    if (t == 0) return std::unexpected(CellError::Calc);
    span = t > 0 ? std::pair{std::uint64_t{0}, m} : std::pair{size - m, size};
  } else {
    span = t >= 0 ? std::pair{m, size} : std::pair{std::uint64_t{0}, size - m};
  }
  if (span.first >= span.second) return std::unexpected(CellError::Calc);
  return span;
}

Value take_or_drop(Args args, bool take) {
  if (args.size() < 2) return Value::error(CellError::Value);
  auto array = array_arg(args[0]);
  if (!array) return result_to_value(array.error());
  const Array& a = **array;
  std::pair<std::uint64_t, std::uint64_t> rows{0, a.rows}, cols{0, a.cols};
  if (arg_given(args, 1)) {
    auto t = checked_whole(scalar_number(args[1].value));
    if (!t) return result_to_value(t.error());
    auto s = take_drop_span(*t, a.rows, take);
    if (!s) return result_to_value(s.error());
    rows = *s;
  }
  if (arg_given(args, 2)) {
    auto t = checked_whole(arg_number(args, 2));
    if (!t) return result_to_value(t.error());
    auto s = take_drop_span(*t, a.cols, take);
    if (!s) return result_to_value(s.error());
    cols = *s;
  }
  std::vector<Value> out;
  out.reserve((rows.second - rows.first) * (cols.second - cols.first));
  for (std::uint64_t r = rows.first; r < rows.second; ++r)
    for (std::uint64_t c = cols.first; c < cols.second; ++c) out.push_back(a.at(r, c));
  return result_to_value(flat_rows_result(rows.second - rows.first, cols.second - cols.first, std::move(out)));
}

Value choose_rows_or_cols(Args args, bool rows) {
  if (args.size() < 2) return Value::error(CellError::Value);
  auto array = array_arg(args[0]);
  if (!array) return result_to_value(array.error());
  ArrayRef work = *array;
  if (!rows) work = core::make_rc<Array>(core::array_transpose(**array));
  const Array& a = *work;
  std::vector<std::uint64_t> picked;
  for (std::size_t i = 1; i < args.size(); ++i) {
    auto list = arg_index_list(args[i].value);
    if (!list) return result_to_value(list.error());
    for (std::int64_t n : *list) {
      const auto r = static_cast<std::int64_t>(a.rows);
      if (n >= 1 && n <= r) picked.push_back(static_cast<std::uint64_t>(n - 1));
      else if (n <= -1 && n >= -r) picked.push_back(static_cast<std::uint64_t>(r + n));
      else return Value::error(CellError::Value);
      if (static_cast<double>(picked.size()) * static_cast<double>(a.cols) > static_cast<double>(kMaxResultCells))
        return Value::error(CellError::Num);
    }
  }
  auto out = pick_rows(a, picked);
  if (!out) return result_to_value(out.error());
  return rows ? std::move(*out) : transpose_value(std::move(*out));
}

}  // namespace

Value fn_vstack(Args args, FunctionContext&) {
  auto arrays = stack_args(args);
  if (!arrays) return result_to_value(arrays.error());
  std::uint64_t width = 0, height = 0;
  for (const ArrayRef& a : *arrays) {
    width = std::max(width, a->cols);
    height += a->rows;
  }
  std::uint64_t cells = 0;
  if (__builtin_mul_overflow(height, width, &cells) || cells > kMaxResultCells) return Value::error(CellError::Num);
  std::vector<Value> out;
  out.reserve(cells);
  for (const ArrayRef& a : *arrays) {
    for (std::uint64_t r = 0; r < a->rows; ++r) {
      for (std::uint64_t c = 0; c < a->cols; ++c) out.push_back(a->at(r, c));
      for (std::uint64_t c = a->cols; c < width; ++c) out.push_back(kNa);
    }
  }
  return result_to_value(flat_rows_result(height, width, std::move(out)));
}

Value fn_hstack(Args args, FunctionContext&) {
  auto arrays = stack_args(args);
  if (!arrays) return result_to_value(arrays.error());
  std::uint64_t height = 0, width = 0;
  for (const ArrayRef& a : *arrays) {
    height = std::max(height, a->rows);
    if (__builtin_add_overflow(width, a->cols, &width)) width = UINT64_MAX;
  }
  std::uint64_t cells = 0;
  if (__builtin_mul_overflow(height, width, &cells) || cells > kMaxResultCells) return Value::error(CellError::Num);
  std::vector<Value> out;
  out.reserve(cells);
  for (std::uint64_t r = 0; r < height; ++r)
    for (const ArrayRef& a : *arrays)
      for (std::uint64_t c = 0; c < a->cols; ++c) out.push_back(r < a->rows ? a->at(r, c) : kNa);
  return result_to_value(flat_rows_result(height, width, std::move(out)));
}

Value fn_torow(Args args, FunctionContext&) { return flatten_array(args, true); }
Value fn_tocol(Args args, FunctionContext&) { return flatten_array(args, false); }
Value fn_wraprows(Args args, FunctionContext&) { return wrap_vector(args, true); }
Value fn_wrapcols(Args args, FunctionContext&) { return wrap_vector(args, false); }
Value fn_take(Args args, FunctionContext&) { return take_or_drop(args, true); }
Value fn_drop(Args args, FunctionContext&) { return take_or_drop(args, false); }
Value fn_chooserows(Args args, FunctionContext&) { return choose_rows_or_cols(args, true); }
Value fn_choosecols(Args args, FunctionContext&) { return choose_rows_or_cols(args, false); }

Value fn_expand(Args args, FunctionContext&) {
  if (args.size() < 2) return Value::error(CellError::Value);
  auto array = array_arg(args[0]);
  if (!array) return result_to_value(array.error());
  const Array& a = **array;
  std::int64_t rows = static_cast<std::int64_t>(a.rows), cols = static_cast<std::int64_t>(a.cols);
  if (arg_given(args, 1)) {
    auto t = checked_whole(scalar_number(args[1].value));
    if (!t) return result_to_value(t.error());
    rows = *t;
  }
  if (arg_given(args, 2)) {
    auto t = checked_whole(arg_number(args, 2));
    if (!t) return result_to_value(t.error());
    cols = *t;
    if (cols < static_cast<std::int64_t>(a.cols)) return Value::error(CellError::Value);
  }
  if (rows < static_cast<std::int64_t>(a.rows)) return Value::error(CellError::Value);
  if (rows > 1'048'576 || cols > 16'384 || static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols) >
                                                 kMaxResultCells)
    return Value::error(CellError::Num);
  Value pad = pad_arg(args, 3);
  auto R = static_cast<std::uint64_t>(rows), C = static_cast<std::uint64_t>(cols);
  std::vector<Value> out;
  out.reserve(R * C);
  for (std::uint64_t i = 0; i < R; ++i)
    for (std::uint64_t j = 0; j < C; ++j) out.push_back(i < a.rows && j < a.cols ? a.at(i, j) : pad);
  return array_result(R, C, std::move(out));
}

}  // namespace vorlane::functions::dynamic
