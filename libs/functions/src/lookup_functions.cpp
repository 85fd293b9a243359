// VLOOKUP, HLOOKUP, LOOKUP, MATCH, XLOOKUP and XMATCH over array values.
#include <cmath>
#include <vector>

#include "lookup_internal.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/lookup_search.hpp"

namespace vorlane::functions::lookup_impl {

using core::Array;
using core::CellError;
using core::Value;

namespace {

// An element copied out of a range as a single result: Empty shows as 0.
Value single_element(const Value& v) {
  if (v.is_empty()) return Value::number(0);
  return result_to_value(v);
}

const Value& element_at(const Array& a, std::uint64_t r, std::uint64_t c) {
  static const Value kEmpty;
  std::uint64_t idx = r * a.cols + c;
  return r < a.rows && c < a.cols && idx < a.data.size() ? a.data[idx] : kEmpty;
}

// All elements of a one-row or one-column array, else its first column.
ValueStrip vector_or_first_column(const Array& a) {
  if (a.rows == 1 || a.cols == 1) return ValueStrip(std::span<const Value>(a.data));
  return ValueStrip::column(a, 0);
}

Value table_lookup(std::span<const CallArg> args, bool vertical) {
  const Value& key = arg_scalar(args, 0);
  if (key.is_error()) return Value::error(key.as_error());
  if (args[1].value.is_error()) return Value::error(args[1].value.as_error());
  auto index = arg_number(args, 2);
  if (!index) return result_to_value(index.error());
  if (*index < 1) return Value::error(CellError::Value);
  auto approximate = arg_bool_or(args, 3, true);
  if (!approximate) return result_to_value(approximate.error());

  core::Rc<Array> table = value_as_array(args[1].value);
  double extent = static_cast<double>(vertical ? table->cols : table->rows);
  double idx = std::trunc(*index);
  if (idx > extent) return Value::error(CellError::Ref);
  ValueStrip keys = vertical ? ValueStrip::column(*table, 0) : ValueStrip::row(*table, 0);
  SearchOutcome found = *approximate ? find_sorted(key, keys, false) : find_exact(key, keys);
  if (!found.is_found()) return Value::error(CellError::NA);
  auto offset = static_cast<std::uint64_t>(idx) - 1;
  return single_element(vertical ? element_at(*table, found.position, offset)
                                 : element_at(*table, offset, found.position));
}

}  // namespace

Value vlookup(std::span<const CallArg> args, FunctionContext&) { return table_lookup(args, true); }
Value hlookup(std::span<const CallArg> args, FunctionContext&) { return table_lookup(args, false); }

Value lookup(std::span<const CallArg> args, FunctionContext&) {
  const Value& key = arg_scalar(args, 0);
  if (key.is_error()) return Value::error(key.as_error());
  if (args[1].value.is_error()) return Value::error(args[1].value.as_error());
  core::Rc<Array> vec = value_as_array(args[1].value);

  if (args.size() < 3) {
    // Array form: search the longer side's first line, answer from its last.
    bool by_row = vec->cols > vec->rows;
    ValueStrip keys = by_row ? ValueStrip::row(*vec, 0) : ValueStrip::column(*vec, 0);
    SearchOutcome found = find_sorted(key, keys, false);
    if (!found.is_found()) return Value::error(CellError::NA);
    return single_element(by_row ? element_at(*vec, vec->rows - 1, found.position)
                                 : element_at(*vec, found.position, vec->cols - 1));
  }

  ValueStrip keys = vector_or_first_column(*vec);
  SearchOutcome found = find_sorted(key, keys, false);
  if (!found.is_found()) return Value::error(CellError::NA);
  if (args[2].value.is_error()) return Value::error(args[2].value.as_error());
  core::Rc<Array> result = value_as_array(args[2].value);
  if (result->rows == 1 || result->cols == 1) {
    if (found.position >= result->data.size()) return Value::error(CellError::NA);
    return single_element(result->data[found.position]);
  }
  if (result->rows < keys.size()) return Value::error(CellError::NA);
  return single_element(element_at(*result, found.position, 0));
}

Value match(std::span<const CallArg> args, FunctionContext&) {
  const Value& key = arg_scalar(args, 0);
  if (key.is_error()) return Value::error(key.as_error());
  if (args[1].value.is_error()) return Value::error(args[1].value.as_error());
  core::Rc<Array> list = value_as_array(args[1].value);
  if (list->rows > 1 && list->cols > 1) return Value::error(CellError::NA);
  auto type = arg_number_or(args, 2, 1);
  if (!type) return result_to_value(type.error());
  ValueStrip keys(std::span<const Value>(list->data));
  SearchOutcome found = *type > 0   ? find_sorted(key, keys, false)
                        : *type < 0 ? find_sorted(key, keys, true)
                                    : find_exact(key, keys);
  if (!found.is_found()) return Value::error(CellError::NA);
  return Value::number(static_cast<double>(found.position + 1));
}

namespace {

// Reads an optional mode argument: its default unless given.
FnExpected<std::int64_t> mode_arg(std::span<const CallArg> args, std::size_t i, std::int64_t def) {
  if (!arg_given(args, i)) return def;
  return arg_integer(args, i);
}

}  // namespace

Value xmatch(std::span<const CallArg> args, FunctionContext&) {
  const Value& key = arg_scalar(args, 0);
  if (key.is_error()) return Value::error(key.as_error());
  if (args[1].value.is_error()) return Value::error(args[1].value.as_error());
  core::Rc<Array> list = value_as_array(args[1].value);
  if (list->rows > 1 && list->cols > 1) return Value::error(CellError::Value);
  auto match_mode = mode_arg(args, 2, 0);
  if (!match_mode) return result_to_value(match_mode.error());
  auto search_mode = mode_arg(args, 3, 1);
  if (!search_mode) return result_to_value(search_mode.error());
  SearchOutcome found = xlookup_search(key, ValueStrip(std::span<const Value>(list->data)), *match_mode, *search_mode);
  if (found.kind == SearchOutcome::Kind::InvalidMode) return Value::error(CellError::Value);
  if (!found.is_found()) return Value::error(CellError::NA);
  return Value::number(static_cast<double>(found.position + 1));
}

Value xlookup(std::span<const CallArg> args, FunctionContext&) {
  const Value& key = arg_scalar(args, 0);
  if (key.is_error()) return Value::error(key.as_error());
  if (args[1].value.is_error()) return Value::error(args[1].value.as_error());
  if (args[2].value.is_error()) return Value::error(args[2].value.as_error());
  core::Rc<Array> list = value_as_array(args[1].value);
  core::Rc<Array> ret = value_as_array(args[2].value);
  if (list->rows > 1 && list->cols > 1) return Value::error(CellError::Value);

  bool vertical;
  if (list->rows > 1) {
    vertical = true;
    if (ret->rows != list->rows) return Value::error(CellError::Value);
  } else if (list->cols > 1) {
    vertical = false;
    if (ret->cols != list->cols) return Value::error(CellError::Value);
  } else if (ret->cols == 1 && ret->rows > 1) {
    vertical = false;  // a single key against one column: the whole column comes back
  } else {
    vertical = true;
    if (ret->rows != 1) return Value::error(CellError::Value);
  }

  auto match_mode = mode_arg(args, 4, 0);
  if (!match_mode) return result_to_value(match_mode.error());
  auto search_mode = mode_arg(args, 5, 1);
  if (!search_mode) return result_to_value(search_mode.error());
  SearchOutcome found = xlookup_search(key, ValueStrip(std::span<const Value>(list->data)), *match_mode, *search_mode);
  if (found.kind == SearchOutcome::Kind::InvalidMode) return Value::error(CellError::Value);
  if (!found.is_found()) {
    if (arg_given(args, 3)) return result_to_value(args[3].value);
    return Value::error(CellError::NA);
  }
  std::size_t p = found.position;
  if (vertical) {
    if (ret->cols == 1) return single_element(element_at(*ret, p, 0));
    auto row = ValueStrip::row(*ret, p);
    std::vector<Value> out;
    out.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) out.push_back(row[i]);
    std::uint64_t n = out.size();
  return array_result(1, n, std::move(out));
  }
  if (ret->rows == 1) return single_element(element_at(*ret, 0, p));
  auto col = ValueStrip::column(*ret, p);
  std::vector<Value> out;
  out.reserve(col.size());
  for (std::size_t i = 0; i < col.size(); ++i) out.push_back(col[i]);
  std::uint64_t n = out.size();
  return array_result(n, 1, std::move(out));
}

}  // namespace vorlane::functions::lookup_impl
