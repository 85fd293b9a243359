#include "vorlane/functions/args.hpp"

#include <cmath>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions {

using core::CellError;
using core::Value;
using core::ValueKind;

namespace {
const Value kEmptyValue;
}  // namespace

// ---------------------------------------------------------------- scalars

const Value& scalar_of(const Value& v) noexcept {
  const Value* p = &v;
  while (p->is_array()) {
    const core::Array& a = p->as_array();
    if (a.data.empty()) return kEmptyValue;
    p = &a.data[0];
  }
  return *p;
}

const Value& arg_scalar(std::span<const CallArg> args, std::size_t i) noexcept {
  return i < args.size() ? scalar_of(args[i].value) : kEmptyValue;
}

bool arg_given(std::span<const CallArg> args, std::size_t i) noexcept {
  return i < args.size() && (!args[i].value.is_empty() || args[i].from_reference);
}

FnExpected<double> read_number(const Value& v) { return core::value_to_number(v, false); }

FnExpected<std::int64_t> to_integer(double x) {
  if (!std::isfinite(x) || std::fabs(x) > kMaxExactInteger) return std::unexpected(CellError::Num);
  return static_cast<std::int64_t>(std::trunc(x));
}

// ---------------------------------------------------------------- single-argument readers

FnExpected<double> arg_number(std::span<const CallArg> args, std::size_t i) {
  if (i >= args.size()) return std::unexpected(CellError::Value);
  return read_number(args[i].value);
}

FnExpected<std::int64_t> arg_integer(std::span<const CallArg> args, std::size_t i) {
  auto x = arg_number(args, i);
  if (!x) return std::unexpected(x.error());
  return to_integer(*x);
}

FnExpected<double> arg_number_or(std::span<const CallArg> args, std::size_t i, double def) {
  if (i >= args.size()) return def;
  return read_number(args[i].value);
}

FnExpected<bool> arg_bool(std::span<const CallArg> args, std::size_t i) {
  if (i >= args.size()) return std::unexpected(CellError::Value);
  return core::value_to_bool(scalar_of(args[i].value));
}

FnExpected<bool> arg_bool_or(std::span<const CallArg> args, std::size_t i, bool def) {
  if (i >= args.size()) return def;
  return core::value_to_bool(scalar_of(args[i].value));
}

FnExpected<std::string> arg_text(std::span<const CallArg> args, std::size_t i) {
  if (i >= args.size()) return std::unexpected(CellError::Value);
  return core::value_to_text(scalar_of(args[i].value));
}

// ---------------------------------------------------------------- collectors

FnExpected<void> append_numbers(std::vector<double>& out, const CallArg& arg) {
  const Value& v = arg.value;
  switch (v.kind()) {
    case ValueKind::Number: out.push_back(v.as_number()); break;
    case ValueKind::Empty: break;
    case ValueKind::Bool:
      if (!arg.from_reference) out.push_back(v.as_bool() ? 1.0 : 0.0);
      break;
    case ValueKind::Text:
      if (!arg.from_reference) {
        auto x = read_number(v);
        if (!x) return std::unexpected(x.error());
        out.push_back(*x);
      }
      break;
    case ValueKind::Error: return std::unexpected(v.as_error());
    case ValueKind::Array:
      for (const Value& e : v.as_array().data) {
        if (e.is_number()) out.push_back(e.as_number());
        else if (e.is_error()) return std::unexpected(e.as_error());
      }
      break;
  }
  return {};
}

FnExpected<void> append_numbers_a(std::vector<double>& out, const CallArg& arg) {
  const Value& v = arg.value;
  switch (v.kind()) {
    case ValueKind::Number: out.push_back(v.as_number()); break;
    case ValueKind::Empty: break;
    case ValueKind::Bool: out.push_back(v.as_bool() ? 1.0 : 0.0); break;
    case ValueKind::Text:
      if (arg.from_reference) {
        out.push_back(0.0);
      } else {
        auto x = read_number(v);
        if (!x) return std::unexpected(x.error());
        out.push_back(*x);
      }
      break;
    case ValueKind::Error: return std::unexpected(v.as_error());
    case ValueKind::Array:
      for (const Value& e : v.as_array().data) {
        switch (e.kind()) {
          case ValueKind::Number: out.push_back(e.as_number()); break;
          case ValueKind::Bool: out.push_back(e.as_bool() ? 1.0 : 0.0); break;
          case ValueKind::Text: out.push_back(0.0); break;
          case ValueKind::Error: return std::unexpected(e.as_error());
          default: break;
        }
      }
      break;
  }
  return {};
}

FnExpected<std::vector<double>> collect_numbers(std::span<const CallArg> args) {
  std::vector<double> out;
  for (const CallArg& a : args)
    if (auto r = append_numbers(out, a); !r) return std::unexpected(r.error());
  return out;
}

FnExpected<std::vector<double>> collect_numbers_a(std::span<const CallArg> args) {
  std::vector<double> out;
  for (const CallArg& a : args)
    if (auto r = append_numbers_a(out, a); !r) return std::unexpected(r.error());
  return out;
}

std::vector<Value> collect_arg_values(std::span<const CallArg> args) {
  std::vector<Value> out;
  for (const CallArg& a : args) {
    auto vals = arg_values(a.value);
    out.insert(out.end(), vals.begin(), vals.end());
  }
  return out;
}

// ---------------------------------------------------------------- single-value operations

std::span<const Value> arg_values(const Value& v) noexcept {
  if (v.is_array()) return std::span<const Value>(v.as_array().data);
  return std::span<const Value>(&v, 1);
}

FnExpected<std::vector<double>> value_numbers(const Value& v) {
  std::vector<double> out;
  switch (v.kind()) {
    case ValueKind::Empty: break;
    case ValueKind::Number: out.push_back(v.as_number()); break;
    case ValueKind::Text: {
      auto x = read_number(v);
      if (!x) return std::unexpected(x.error());
      out.push_back(*x);
      break;
    }
    case ValueKind::Bool: out.push_back(v.as_bool() ? 1.0 : 0.0); break;
    case ValueKind::Error: return std::unexpected(v.as_error());
    case ValueKind::Array:
      for (const Value& e : v.as_array().data) {
        if (e.is_number()) out.push_back(e.as_number());
        else if (e.is_error()) return std::unexpected(e.as_error());
      }
      break;
  }
  return out;
}

core::Rc<core::Array> value_as_array(const Value& v) {
  if (v.is_array()) return v.shared_array();
  return core::make_rc<core::Array>(core::Array{1, 1, {v}});
}

Value array_result(std::uint64_t rows, std::uint64_t cols, std::vector<Value> values) {
  std::uint64_t n = 0;
  if (__builtin_mul_overflow(rows, cols, &n) || n > kMaxResultCells) return Value::error(CellError::Num);
  if (rows == 0 || cols == 0 || n != values.size()) return Value::error(CellError::Calc);
  return Value::array(core::Array{rows, cols, std::move(values)});
}

// ---------------------------------------------------------------- results

Value result_to_value(FnResult r) {
  if (!r) return Value::error(r.error());
  Value& v = *r;
  if (v.is_number()) {
    double x = v.as_number();
    if (!std::isfinite(x)) return Value::error(CellError::Num);
    if (x == 0.0 && std::signbit(x)) return Value::number(0.0);
    return std::move(v);
  }
  if (v.is_text()) {
    std::string_view s = v.as_text();
    if (s.size() > kMaxTextChars && core::utf8::count_code_points(s) > kMaxTextChars)
      return Value::error(CellError::Value);
  }
  return std::move(v);
}

Value number_result(FnExpected<double> r) {
  if (!r) return Value::error(r.error());
  return result_to_value(Value::number(*r));
}

Value bool_result(FnExpected<bool> r) {
  if (!r) return Value::error(r.error());
  return Value::boolean(*r);
}

Value text_result(FnExpected<std::string> r) {
  if (!r) return Value::error(r.error());
  return result_to_value(Value::text(std::string_view(*r)));
}

// ---------------------------------------------------------------- rounding

double round_significant(double x, std::int64_t n) noexcept {
  if (x == 0.0 || !std::isfinite(x)) return x;
  std::int64_t p = n < 1 ? 0 : (n > 31 ? 30 : n - 1);
  auto back = core::numtext::parse_decimal(core::numtext::format_scientific(x, static_cast<int>(p)));
  return back ? *back : x;
}

double round_to_decimals(double x, std::int64_t d) noexcept {
  if (x == 0.0 || !std::isfinite(x)) return x;
  // |x| as d.dddddddddddddde±XX: the 15 significant digits decide the rounding.
  std::string s = core::numtext::format_scientific(std::fabs(x), 14);
  std::size_t epos = s.find('e');
  if (epos == std::string::npos) return x;
  auto exp = core::numtext::parse_i64(std::string_view(s).substr(epos + 1));
  if (!exp) return x;
  std::string digits;
  digits.reserve(16);
  for (std::size_t i = 0; i < epos; ++i)
    if (s[i] != '.') digits.push_back(s[i]);
  std::int64_t e = *exp;
  if (d < -400) d = -400;
  if (d > 400) d = 400;
  std::int64_t keep = e + d + 1;
  if (keep >= static_cast<std::int64_t>(digits.size())) return round_significant(x, 15);
  if (keep < 0) return 0.0;
  char first_cut = digits[static_cast<std::size_t>(keep)];
  digits.resize(static_cast<std::size_t>(keep));
  std::int64_t exp_out = e + 1;
  if (first_cut >= '5') {
    bool carry = true;
    for (std::size_t j = digits.size(); j-- > 0;) {
      if (digits[j] == '9') {
        digits[j] = '0';
      } else {
        ++digits[j];
        carry = false;
        break;
      }
    }
    if (carry) {
      digits.insert(digits.begin(), '1');
      ++exp_out;
    }
  }
  if (digits.empty()) return 0.0;
  std::string text = "0." + digits + "e" + core::numtext::format_int(exp_out);
  auto back = core::numtext::parse_decimal(text);
  if (!back) return x;
  return std::signbit(x) ? -*back : *back;
}

}  // namespace vorlane::functions
