// IF, IFS, IFERROR, IFNA, SWITCH and CHOOSE called through the function table,
// with every argument already evaluated, lifted by their own driver.
#include <cmath>

#include "information_internal.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions::info_impl {

using core::CellError;
using core::Value;
using core::ValueKind;

FnResult lift_at_positions(std::span<const CallArg> args, PositionPredicate accepts, SelectionKernel kernel) {
  bool trigger = false;
  for (std::size_t i = 0; i < args.size() && !trigger; ++i) trigger = accepts(i) && args[i].value.is_array();

  std::vector<Value> values;
  values.reserve(args.size());
  if (!trigger) {
    for (const CallArg& a : args) values.push_back(a.value);
    FnResult r = kernel(values);
    if (r && r->is_empty()) return Value::number(0);
    return r;
  }

  std::uint64_t rows = 1, cols = 1;
  for (const CallArg& a : args) {
    if (!a.value.is_array()) continue;
    rows = std::max(rows, a.value.as_array().rows);
    cols = std::max(cols, a.value.as_array().cols);
  }
  std::uint64_t cells = 0;
  if (__builtin_mul_overflow(rows, cols, &cells) || cells > kMaxResultCells) return std::unexpected(CellError::Num);

  std::vector<Value> out;
  out.reserve(cells);
  values.resize(args.size());
  for (std::uint64_t r = 0; r < rows; ++r) {
    for (std::uint64_t c = 0; c < cols; ++c) {
      for (std::size_t i = 0; i < args.size(); ++i) {
        const Value& v = args[i].value;
        if (!v.is_array()) {
          values[i] = v;
          continue;
        }
        const core::Array& a = v.as_array();
        std::uint64_t rr = a.rows == 1 ? 0 : r, cc = a.cols == 1 ? 0 : c;
        std::uint64_t idx = rr * a.cols + cc;
        values[i] = rr < a.rows && cc < a.cols && idx < a.data.size() ? a.data[idx] : Value::error(CellError::NA);
      }
      FnResult e = kernel(values);
      if (!e) out.push_back(Value::error(e.error()));
      else if (e->is_array()) out.push_back(core::value_top_left_clone(*e));
      else out.push_back(std::move(*e));
    }
  }
  return Value::array(core::Array{rows, cols, std::move(out)});
}

namespace {

bool is_first_position(std::size_t i) { return i == 0; }
bool is_even_position(std::size_t i) { return i % 2 == 0; }

const Value& value_or_empty(std::span<const Value> values, std::size_t i) {
  static const Value kEmpty;
  return i < values.size() ? values[i] : kEmpty;
}

bool texts_equal_ignore_case(std::string_view a, std::string_view b) {
  return core::compare_text_ignore_case(a, b) == core::Ordering::Equal;
}

}  // namespace

FnResult if_select(std::span<const Value> values) {
  auto cond = core::value_to_bool(value_or_empty(values, 0));
  if (!cond) return std::unexpected(cond.error());
  if (*cond) return values.size() >= 2 ? values[1] : Value::boolean(true);
  return values.size() >= 3 ? values[2] : Value::boolean(false);
}

FnResult ifs_select(std::span<const Value> values) {
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    auto cond = core::value_to_bool(values[i]);
    if (!cond) return std::unexpected(cond.error());
    if (*cond) return values[i + 1];
  }
  return std::unexpected(CellError::NA);
}

FnResult iferror_select(std::span<const Value> values) {
  if (values.empty()) return std::unexpected(CellError::Value);
  if (values[0].is_error()) return value_or_empty(values, 1);
  return values[0];
}

FnResult ifna_select(std::span<const Value> values) {
  if (values.empty()) return std::unexpected(CellError::Value);
  if (values[0].is_error() && values[0].as_error() == CellError::NA) return value_or_empty(values, 1);
  return values[0];
}

bool switch_match(const Value& e, const Value& c) {
  switch (e.kind()) {
    case ValueKind::Empty:
      return c.is_empty() || (c.is_number() && c.as_number() == 0) || (c.is_text() && c.as_text().empty());
    case ValueKind::Number:
      return (c.is_number() && c.as_number() == e.as_number()) || (c.is_empty() && e.as_number() == 0);
    case ValueKind::Text:
      return (c.is_text() && texts_equal_ignore_case(e.as_text(), c.as_text())) ||
             (c.is_empty() && e.as_text().empty());
    case ValueKind::Bool: return c.is_bool() && c.as_bool() == e.as_bool();
    default: return false;
  }
}

FnResult switch_select(std::span<const Value> values) {
  if (values.empty()) return std::unexpected(CellError::Value);
  const Value& expr = values[0];
  if (expr.is_error()) return std::unexpected(expr.as_error());
  for (std::size_t i = 1; i < values.size(); i += 2) {
    if (i + 1 == values.size()) return values[i];  // the default
    if (values[i].is_error()) return std::unexpected(values[i].as_error());
    if (switch_match(expr, values[i])) return values[i + 1];
  }
  return std::unexpected(CellError::NA);
}

FnResult choose_select(std::span<const Value> values) {
  const Value* idx = &value_or_empty(values, 0);
  double x = 0;
  while (idx->is_array()) {
    const core::Array& a = idx->as_array();
    if (a.data.empty()) break;
    idx = &a.data[0];
  }
  switch (idx->kind()) {
    case ValueKind::Number: x = idx->as_number(); break;
    case ValueKind::Bool: x = idx->as_bool() ? 1 : 0; break;
    case ValueKind::Text: {
      auto t = core::parse_typed_number(core::utf8::trim(idx->as_text()), false);
      if (!t) return std::unexpected(CellError::Value);
      x = t->value;
      break;
    }
    case ValueKind::Error: return std::unexpected(idx->as_error());
    default: break;  // Empty and an empty array read as 0
  }
  double i = std::trunc(x);
  if (!(i >= 1) || i >= static_cast<double>(values.size())) return std::unexpected(CellError::Value);
  return values[static_cast<std::size_t>(i)];
}

Value if_(std::span<const CallArg> args, FunctionContext&) {
  return result_to_value(lift_at_positions(args, is_first_position, if_select));
}

Value ifs(std::span<const CallArg> args, FunctionContext&) {
  if (args.size() % 2 != 0) return Value::error(CellError::NA);
  return result_to_value(lift_at_positions(args, is_even_position, ifs_select));
}

Value iferror(std::span<const CallArg> args, FunctionContext&) {
  return result_to_value(lift_at_positions(args, is_first_position, iferror_select));
}

Value ifna(std::span<const CallArg> args, FunctionContext&) {
  return result_to_value(lift_at_positions(args, is_first_position, ifna_select));
}

Value switch_(std::span<const CallArg> args, FunctionContext&) {
  return result_to_value(lift_at_positions(args, is_first_position, switch_select));
}

Value choose(std::span<const CallArg> args, FunctionContext&) {
  return result_to_value(lift_at_positions(args, is_first_position, choose_select));
}

}  // namespace vorlane::functions::info_impl
