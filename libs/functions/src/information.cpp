// The IS family, TYPE, ERROR.TYPE, NA, N and INFO.
#include <cmath>
#include <string>

#include "information_internal.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions::info_impl {

using core::CellError;
using core::Value;
using core::ValueKind;

namespace {

// What the IS family, ERROR.TYPE and N look at: the argument's top-left value.
const Value& scalar_view(std::span<const CallArg> args) { return arg_scalar(args, 0); }

template <bool (*Test)(const Value&)>
Value is_function(std::span<const CallArg> args, FunctionContext&) {
  return Value::boolean(Test(scalar_view(args)));
}

bool test_blank(const Value& v) { return v.is_empty(); }
bool test_err(const Value& v) { return v.is_error() && v.as_error() != CellError::NA; }
bool test_error(const Value& v) { return v.is_error(); }
bool test_na(const Value& v) { return v.is_error() && v.as_error() == CellError::NA; }
bool test_number(const Value& v) { return v.is_number(); }
bool test_text(const Value& v) { return v.is_text(); }
bool test_nontext(const Value& v) { return !v.is_text(); }
bool test_logical(const Value& v) { return v.is_bool(); }

// ISEVEN / ISODD: 0 or 1. Booleans are refused, unlike the number readers.
FnExpected<double> parity_arg(std::span<const CallArg> args) {
  const Value& v = scalar_view(args);
  double x = 0;
  switch (v.kind()) {
    case ValueKind::Empty: break;
    case ValueKind::Number: x = v.as_number(); break;
    case ValueKind::Text: {
      auto t = core::parse_typed_number(core::utf8::trim(v.as_text()), false);
      if (!t) return std::unexpected(CellError::Value);
      x = t->value;
      break;
    }
    case ValueKind::Bool: return std::unexpected(CellError::Value);
    case ValueKind::Error: return std::unexpected(v.as_error());
    case ValueKind::Array: break;
  }
  if (std::fabs(x) > kMaxExactInteger) return std::unexpected(CellError::Num);
  return std::fmod(std::fabs(std::trunc(x)), 2.0);
}

double type_code(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Empty:
    case ValueKind::Number: return 1;
    case ValueKind::Text: return 2;
    case ValueKind::Bool: return 4;
    case ValueKind::Error: return 16;
    case ValueKind::Array: return 64;
  }
  return 1;
}

}  // namespace

Value isblank(std::span<const CallArg> a, FunctionContext& c) { return is_function<test_blank>(a, c); }
Value iserr(std::span<const CallArg> a, FunctionContext& c) { return is_function<test_err>(a, c); }
Value iserror(std::span<const CallArg> a, FunctionContext& c) { return is_function<test_error>(a, c); }
Value isna(std::span<const CallArg> a, FunctionContext& c) { return is_function<test_na>(a, c); }
Value isnumber(std::span<const CallArg> a, FunctionContext& c) { return is_function<test_number>(a, c); }
Value istext(std::span<const CallArg> a, FunctionContext& c) { return is_function<test_text>(a, c); }
Value isnontext(std::span<const CallArg> a, FunctionContext& c) { return is_function<test_nontext>(a, c); }
Value islogical(std::span<const CallArg> a, FunctionContext& c) { return is_function<test_logical>(a, c); }

Value iseven(std::span<const CallArg> args, FunctionContext&) {
  auto p = parity_arg(args);
  if (!p) return result_to_value(p.error());
  return Value::boolean(*p == 0);
}

Value isodd(std::span<const CallArg> args, FunctionContext&) {
  auto p = parity_arg(args);
  if (!p) return result_to_value(p.error());
  return Value::boolean(*p == 1);
}

Value type(std::span<const CallArg> args, FunctionContext&) {
  if (args.empty()) return Value::number(1);
  const Value& v = args[0].value;
  // A single referenced cell arrives as a 1×1 range: it is typed by its value.
  if (v.is_array() && args[0].from_reference && v.as_array().rows == 1 && v.as_array().cols == 1 &&
      !v.as_array().data.empty())
    return Value::number(type_code(v.as_array().data[0]));
  return Value::number(type_code(v));
}

Value error_type(std::span<const CallArg> args, FunctionContext&) {
  const Value& v = scalar_view(args);
  if (!v.is_error()) return Value::error(CellError::NA);
  return Value::number(core::error_type_number(v.as_error()));
}

Value na(std::span<const CallArg>, FunctionContext&) { return Value::error(CellError::NA); }

Value n(std::span<const CallArg> args, FunctionContext&) {
  const Value& v = scalar_view(args);
  switch (v.kind()) {
    case ValueKind::Number: return result_to_value(v);
    case ValueKind::Bool: return Value::number(v.as_bool() ? 1 : 0);
    case ValueKind::Error: return v;
    default: return Value::number(0);
  }
}

Value info(std::span<const CallArg> args, FunctionContext&) {
  auto t = arg_text(args, 0);
  if (!t) return result_to_value(t.error());
  std::string key = core::utf8::ascii_lowercase(*t);
  if (key == "directory") return Value::text("/");
  if (key == "numfile") return Value::number(1);
  if (key == "origin") return Value::text("$A:$A$1");
  if (key == "osversion") return Value::text("Vorlane Redive");
  if (key == "recalc") return Value::text("Automatic");
  if (key == "release") return Value::text("16.0");
  if (key == "system") return Value::text("pcdos");
  return Value::error(CellError::Value);
}

}  // namespace vorlane::functions::info_impl
