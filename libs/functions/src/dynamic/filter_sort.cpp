// FILTER, SORT, SORTBY and UNIQUE.
#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>

#include "dynamic_args.hpp"
#include "dynamic_functions.hpp"
#include "vorlane/functions/dynamic.hpp"

namespace vorlane::functions::dynamic {

namespace {

// Row indexes 0..n-1 sorted stably by a comparator of two row indexes.
template <class Less>
std::vector<std::uint64_t> stable_order(std::uint64_t n, Less&& less) {
  std::vector<std::uint64_t> order(n);
  std::iota(order.begin(), order.end(), std::uint64_t{0});
  std::stable_sort(order.begin(), order.end(), less);
  return order;
}

FnExpected<bool> include_flag(const Value& v) {
  switch (v.kind()) {
    case core::ValueKind::Empty: return false;
    case core::ValueKind::Number: return v.as_number() != 0;
    case core::ValueKind::Bool: return v.as_bool();
    case core::ValueKind::Error: return std::unexpected(v.as_error());
    default: return std::unexpected(CellError::Value);
  }
}

}  // namespace

Value fn_filter(Args args, FunctionContext&) {
  if (args.empty()) return Value::error(CellError::Value);
  auto array = array_arg(args[0]);
  if (!array) return result_to_value(array.error());
  if (args.size() < 2) return Value::error(CellError::Value);
  auto include = array_arg(args[1]);
  if (!include) return result_to_value(include.error());
  const Array& a = **array;
  const Array& inc = **include;
  bool by_rows;
  if (inc.cols == 1 && inc.rows == a.rows) by_rows = true;
  else if (inc.rows == 1 && inc.cols == a.cols) by_rows = false;
  else return Value::error(CellError::Value);

  std::vector<std::uint8_t> keep;
  keep.reserve(inc.data.size());
  for (const Value& v : inc.data) {
    auto f = include_flag(v);
    if (!f) return result_to_value(f.error());
    keep.push_back(*f ? 1 : 0);
  }
  std::uint64_t kept = static_cast<std::uint64_t>(std::count(keep.begin(), keep.end(), std::uint8_t{1}));
  if (kept == 0) {
    if (args.size() < 3 || (args[2].value.is_empty() && !args[2].from_reference)) return Value::error(CellError::Calc);
    return args[2].value;  // an empty cell gives Empty, anything else as it is
  }
  std::vector<Value> out;
  if (by_rows) {
    out.reserve(kept * a.cols);
    for (std::uint64_t r = 0; r < a.rows; ++r) {
      if (!keep[r]) continue;
      for (std::uint64_t c = 0; c < a.cols; ++c) out.push_back(a.at(r, c));
    }
    return result_to_value(flat_rows_result(kept, a.cols, std::move(out)));
  }
  out.reserve(kept * a.rows);
  for (std::uint64_t r = 0; r < a.rows; ++r)
    for (std::uint64_t c = 0; c < a.cols; ++c)
      if (keep[c]) out.push_back(a.at(r, c));
  return result_to_value(flat_rows_result(a.rows, kept, std::move(out)));
}

Value fn_sort(Args args, FunctionContext&) {
  if (args.empty()) return Value::error(CellError::Value);
  auto array = array_arg(args[0]);
  if (!array) return result_to_value(array.error());
  bool by_col = false;
  if (args.size() >= 4) {
    auto b = scalar_bool(args[3].value);
    if (!b) return result_to_value(b.error());
    by_col = *b;
  }
  ArrayRef work = *array;
  if (by_col) work = core::make_rc<Array>(core::array_transpose(**array));
  const Array& a = *work;
  std::vector<std::int64_t> indexes{1}, orders{1};
  if (arg_given(args, 1)) {
    auto l = arg_index_list(args[1].value);
    if (!l) return result_to_value(l.error());
    indexes = std::move(*l);
  }
  if (arg_given(args, 2)) {
    auto l = arg_index_list(args[2].value);
    if (!l) return result_to_value(l.error());
    orders = std::move(*l);
  }
  for (std::int64_t i : indexes)
    if (i < 1 || static_cast<std::uint64_t>(i) > a.cols) return Value::error(CellError::Value);
  for (std::int64_t o : orders)
    if (o != 1 && o != -1) return Value::error(CellError::Value);
  if (orders.size() != 1 && orders.size() != indexes.size()) return Value::error(CellError::Value);

  auto order = stable_order(a.rows, [&](std::uint64_t x, std::uint64_t y) {
    for (std::size_t level = 0; level < indexes.size(); ++level) {
      auto col = static_cast<std::uint64_t>(indexes[level] - 1);
      int dir = static_cast<int>(orders.size() == 1 ? orders[0] : orders[level]);
      auto o = compare_sort_key(a.at(x, col), a.at(y, col), dir);
      if (o != core::Ordering::Equal) return o == core::Ordering::Less;
    }
    return false;
  });
  auto sorted = pick_rows(a, order);
  if (!sorted) return result_to_value(sorted.error());
  return result_to_value(by_col ? transpose_value(std::move(*sorted)) : std::move(*sorted));
}

Value fn_sortby(Args args, FunctionContext&) {
  if (args.empty()) return Value::error(CellError::Value);
  auto array = array_arg(args[0]);
  if (!array) return result_to_value(array.error());
  std::vector<ArrayRef> by;
  std::vector<int> dirs;
  for (std::size_t i = 1; i < args.size(); i += 2) {
    auto b = array_arg(args[i]);
    if (!b) return result_to_value(b.error());
    by.push_back(std::move(*b));
    int dir = 1;
    if (arg_given(args, i + 1)) {
      auto o = arg_number(args, i + 1);
      if (!o) return result_to_value(o.error());
      std::int64_t w = whole(*o);
      if (w != 1 && w != -1) return Value::error(CellError::Value);
      dir = static_cast<int>(w);
    }
    dirs.push_back(dir);
  }
  if (by.empty()) return Value::error(CellError::Value);
  const Array& a = **array;
  bool rows_mode;
  if (by[0]->cols == 1 && by[0]->rows == a.rows) rows_mode = true;
  else if (by[0]->rows == 1 && by[0]->cols == a.cols) rows_mode = false;
  else return Value::error(CellError::Value);
  for (const ArrayRef& b : by) {
    bool fits = rows_mode ? (b->cols == 1 && b->rows == a.rows) : (b->rows == 1 && b->cols == a.cols);
    if (!fits) return Value::error(CellError::Value);
  }
  ArrayRef work = *array;
  if (!rows_mode) work = core::make_rc<Array>(core::array_transpose(a));
  const Array& w = *work;
  auto order = stable_order(w.rows, [&](std::uint64_t x, std::uint64_t y) {
    for (std::size_t level = 0; level < by.size(); ++level) {
      auto o = compare_sort_key(by[level]->data[x], by[level]->data[y], dirs[level]);
      if (o != core::Ordering::Equal) return o == core::Ordering::Less;
    }
    return false;
  });
  auto sorted = pick_rows(w, order);
  if (!sorted) return result_to_value(sorted.error());
  return result_to_value(rows_mode ? std::move(*sorted) : transpose_value(std::move(*sorted)));
}

Value fn_unique(Args args, FunctionContext&) {
  if (args.empty()) return Value::error(CellError::Value);
  auto array = array_arg(args[0]);
  if (!array) return result_to_value(array.error());
  bool by_col = false, exactly_once = false;
  if (args.size() >= 2) {
    auto b = scalar_bool(args[1].value);
    if (!b) return result_to_value(b.error());
    by_col = *b;
  }
  if (args.size() >= 3) {
    auto b = scalar_bool(args[2].value);
    if (!b) return result_to_value(b.error());
    exactly_once = *b;
  }
  ArrayRef work = *array;
  if (by_col) work = core::make_rc<Array>(core::array_transpose(**array));
  const Array& a = *work;

  // One identity text per row; a first pass counts them, a second keeps.
  std::vector<std::string> keys(a.rows);
  std::unordered_map<std::string_view, std::uint64_t> counts;
  counts.reserve(a.rows);
  for (std::uint64_t r = 0; r < a.rows; ++r) {
    keys[r] = group_key_text(std::span<const Value>(a.data).subspan(r * a.cols, a.cols));
    ++counts[keys[r]];
  }
  std::vector<std::uint64_t> kept;
  if (exactly_once) {
    for (std::uint64_t r = 0; r < a.rows; ++r)
      if (counts[keys[r]] == 1) kept.push_back(r);
  } else {
    std::unordered_map<std::string_view, bool> seen;
    seen.reserve(counts.size());
    for (std::uint64_t r = 0; r < a.rows; ++r)
      if (seen.emplace(keys[r], true).second) kept.push_back(r);
  }
  if (kept.empty()) return Value::error(CellError::Calc);
  auto out = pick_rows(a, kept);
  if (!out) return result_to_value(out.error());
  return result_to_value(by_col ? transpose_value(std::move(*out)) : std::move(*out));
}

}  // namespace vorlane::functions::dynamic
