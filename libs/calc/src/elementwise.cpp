// IF and TEXT over arrays, and the small conversions of values to arrays and texts.
#include "vorlane/calc/elementwise.hpp"
#include "vorlane/numfmt/render.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;

Value if_elementwise(const Value& condition, const Value& if_true, const Value& if_false) {
  BroadcastShape shape;
  shape.add(condition);
  shape.add(if_true);
  shape.add(if_false);
  core::Array out;
  out.rows = shape.rows;
  out.cols = shape.cols;
  out.data.reserve(shape.rows * shape.cols);
  for (std::uint64_t i = 0; i < shape.rows; ++i) {
    for (std::uint64_t j = 0; j < shape.cols; ++j) {
      auto b = core::value_to_bool(broadcast_at(condition, i, j));
      if (!b)
        out.data.push_back(Value::error(b.error()));
      else
        out.data.push_back(*b ? broadcast_at(if_true, i, j) : broadcast_at(if_false, i, j));
    }
  }
  return Value::array(std::move(out));
}

Value text_of_value(const Value& value, const Value& format, bool date1904) {
  if (value.is_error()) return value;
  auto code = core::value_to_text(format);
  if (!code) return Value::error(code.error());
  auto text = numfmt::format_value_with_code(value, *code, date1904);
  if (!text) return Value::error(text.error());
  return core::value_text_from_string(std::move(*text));
}

Value text_elementwise(const Value& value, const Value& format, bool date1904) {
  if (!value.is_array() && !format.is_array()) return text_of_value(value, format, date1904);
  return broadcast_pair(value, format, [&](const Value& v, const Value& f) { return text_of_value(v, f, date1904); });
}

core::Rc<core::Array> value_as_array(Value v) {
  if (v.is_array()) return v.shared_array();
  core::Array a;
  a.rows = 1;
  a.cols = 1;
  a.data.push_back(std::move(v));
  return core::make_rc<core::Array>(std::move(a));
}

core::Rc<core::Array> value_as_array_ref(const Value* v) {
  if (!v) return value_as_array(Value::number(0));
  return value_as_array(*v);
}

std::expected<std::string, CellError> value_to_text_single(Value v) {
  if (v.is_array()) {
    const core::Array& a = v.as_array();
    Value first = a.data.empty() ? Value() : a.data.front();
    return core::value_to_text(first);
  }
  return core::value_to_text(v);
}

}  // namespace vorlane::calc
