// AND, OR, XOR, NOT, TRUE and FALSE.
#include "information_internal.hpp"

namespace vorlane::functions::info_impl {

using core::CellError;
using core::Value;
using core::ValueKind;

FnExpected<std::vector<bool>> logical_args(std::span<const CallArg> args) {
  std::vector<bool> out;
  for (const CallArg& a : args) {
    const Value& v = a.value;
    switch (v.kind()) {
      case ValueKind::Number: out.push_back(v.as_number() != 0); break;
      case ValueKind::Bool: out.push_back(v.as_bool()); break;
      case ValueKind::Error: return std::unexpected(v.as_error());
      case ValueKind::Array:
        for (const Value& e : v.as_array().data) {
          if (e.is_number()) out.push_back(e.as_number() != 0);
          else if (e.is_bool()) out.push_back(e.as_bool());
          else if (e.is_error()) return std::unexpected(e.as_error());
        }
        break;
      case ValueKind::Empty:
      case ValueKind::Text: {
        // A referenced cell's text or blank is skipped; a typed one must read as a boolean.
        if (a.from_reference) break;
        auto b = core::value_to_bool(v);
        if (!b) return std::unexpected(b.error());
        out.push_back(*b);
        break;
      }
    }
  }
  if (out.empty()) return std::unexpected(CellError::Value);
  return out;
}

Value and_(std::span<const CallArg> args, FunctionContext&) {
  auto xs = logical_args(args);
  if (!xs) return result_to_value(xs.error());
  for (bool x : *xs)
    if (!x) return Value::boolean(false);
  return Value::boolean(true);
}

Value or_(std::span<const CallArg> args, FunctionContext&) {
  auto xs = logical_args(args);
  if (!xs) return result_to_value(xs.error());
  for (bool x : *xs)
    if (x) return Value::boolean(true);
  return Value::boolean(false);
}

Value xor_(std::span<const CallArg> args, FunctionContext&) {
  auto xs = logical_args(args);
  if (!xs) return result_to_value(xs.error());
  bool odd = false;
  for (bool x : *xs) odd ^= x;
  return Value::boolean(odd);
}

Value not_(std::span<const CallArg> args, FunctionContext&) {
  auto b = core::value_to_bool(arg_scalar(args, 0));
  if (!b) return result_to_value(b.error());
  return Value::boolean(!*b);
}

Value true_(std::span<const CallArg>, FunctionContext&) { return Value::boolean(true); }
Value false_(std::span<const CallArg>, FunctionContext&) { return Value::boolean(false); }

}  // namespace vorlane::functions::info_impl
