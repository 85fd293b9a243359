// Binary, octal, decimal and hexadecimal text, and the bit functions.
#include <cmath>
#include <string>

#include "engineering/engineering_functions.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions::eng {

namespace {

using core::CellError;
using core::Value;

// Every non-decimal radix is written in at most 10 digits: bit widths 10, 30, 40.
int bit_width(int radix) noexcept { return radix == 2 ? 10 : radix == 8 ? 30 : 40; }

std::string radix_digits(std::uint64_t value, int radix) {
  if (value == 0) return "0";
  std::string out;
  while (value > 0) {
    out.push_back("0123456789ABCDEF"[value % static_cast<std::uint64_t>(radix)]);
    value /= static_cast<std::uint64_t>(radix);
  }
  return {out.rbegin(), out.rend()};
}

// Places, read only when present: an omitted argument is absent, an empty cell reads 0.
FnExpected<std::optional<double>> read_places(std::span<const CallArg> args) {
  if (!arg_given(args, 1)) return std::optional<double>{};
  auto p = arg_number(args, 1);
  if (!p) return std::unexpected(p.error());
  return std::optional<double>{*p};
}

FnExpected<std::string> integer_to_radix_text(std::int64_t value, int radix, std::optional<double> places) {
  const int b = bit_width(radix);
  const std::int64_t limit = std::int64_t{1} << (b - 1);
  if (value < -limit || value >= limit) return std::unexpected(CellError::Num);
  if (value < 0) return radix_digits(static_cast<std::uint64_t>(value + (std::int64_t{1} << b)), radix);
  std::string text = radix_digits(static_cast<std::uint64_t>(value), radix);
  if (places) {
    const double p = std::trunc(*places);
    if (!(p >= 1 && p <= 10) || p < static_cast<double>(text.size())) return std::unexpected(CellError::Num);
    text.insert(0, static_cast<std::size_t>(p) - text.size(), '0');
  }
  return text;
}

int digit_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

Value radix_convert(std::span<const CallArg> args, int from, int to) {
  const Value& v = arg_scalar(args, 0);
  std::string text;
  switch (v.kind()) {
    case core::ValueKind::Empty: break;
    case core::ValueKind::Number: {
      const double x = v.as_number();
      if (!(x >= 0) || x != std::trunc(x)) return result_to_value(CellError::Num);
      text = core::number_to_text(x);
      break;
    }
    case core::ValueKind::Bool: return result_to_value(CellError::Value);
    case core::ValueKind::Error: return result_to_value(v.as_error());
    default: text = std::string(core::utf8::trim(v.as_text())); break;
  }
  if (text.size() > 10) return result_to_value(CellError::Num);
  std::int64_t value = 0;
  for (char c : text) {
    const int d = digit_value(c);
    if (d >= from) return result_to_value(CellError::Num);
    value = value * from + d;
  }
  const int b = bit_width(from);
  if (text.size() == 10 && value >= (std::int64_t{1} << (b - 1))) value -= std::int64_t{1} << b;
  auto places = read_places(args);
  if (!places) return result_to_value(places.error());
  if (to == 10) return result_to_value(Value::number(static_cast<double>(value)));
  return text_result(integer_to_radix_text(value, to, *places));
}

Value decimal_to_radix(std::span<const CallArg> args, int to) {
  const Value& v = arg_scalar(args, 0);
  double x = 0;
  switch (v.kind()) {
    case core::ValueKind::Bool: return result_to_value(CellError::Value);
    case core::ValueKind::Empty: break;
    case core::ValueKind::Number: x = v.as_number(); break;
    case core::ValueKind::Error: return result_to_value(v.as_error());
    default: {
      const auto typed = core::parse_typed_number(core::utf8::trim(v.as_text()), false);
      if (!typed) return result_to_value(CellError::Value);
      x = typed->value;
      break;
    }
  }
  x = std::trunc(x);
  if (!(std::fabs(x) <= 1e15)) return result_to_value(CellError::Num);
  auto places = read_places(args);
  if (!places) return result_to_value(places.error());
  return text_result(integer_to_radix_text(static_cast<std::int64_t>(x), to, *places));
}

constexpr double kBitLimit = 281'474'976'710'656.0;  // 2^48

FnExpected<std::uint64_t> bit_operand(std::span<const CallArg> args, std::size_t i) {
  auto x = arg_number(args, i);
  if (!x) return std::unexpected(x.error());
  if (*x != std::trunc(*x) || !(*x >= 0 && *x < kBitLimit)) return std::unexpected(CellError::Num);
  return static_cast<std::uint64_t>(*x);
}

template <class Op>
Value bitwise(std::span<const CallArg> args, Op op) {
  auto a = bit_operand(args, 0);
  if (!a) return result_to_value(a.error());
  auto b = bit_operand(args, 1);
  if (!b) return result_to_value(b.error());
  return result_to_value(Value::number(static_cast<double>(op(*a, *b))));
}

// A shift of a by s bits, left for positive s; a left shift may not reach 2^48.
Value shift(std::span<const CallArg> args, bool left_when_positive) {
  auto a = bit_operand(args, 0);
  if (!a) return result_to_value(a.error());
  auto s = arg_number(args, 1);
  if (!s) return result_to_value(s.error());
  const double amount = std::trunc(*s);
  if (!(std::fabs(amount) <= 53)) return result_to_value(CellError::Num);
  const bool left = left_when_positive ? amount >= 0 : amount <= 0;
  const auto k = static_cast<unsigned>(std::fabs(amount));
  if (!left) return result_to_value(Value::number(static_cast<double>(*a >> k)));
  if (*a != 0 && (k >= 48 || (*a >> (48 - k)) != 0)) return result_to_value(CellError::Num);
  return result_to_value(Value::number(static_cast<double>(*a << k)));
}

}  // namespace

Value fn_bin2dec(std::span<const CallArg> a, FunctionContext&) { return radix_convert(a, 2, 10); }
Value fn_bin2hex(std::span<const CallArg> a, FunctionContext&) { return radix_convert(a, 2, 16); }
Value fn_bin2oct(std::span<const CallArg> a, FunctionContext&) { return radix_convert(a, 2, 8); }
Value fn_hex2bin(std::span<const CallArg> a, FunctionContext&) { return radix_convert(a, 16, 2); }
Value fn_hex2dec(std::span<const CallArg> a, FunctionContext&) { return radix_convert(a, 16, 10); }
Value fn_hex2oct(std::span<const CallArg> a, FunctionContext&) { return radix_convert(a, 16, 8); }
Value fn_oct2bin(std::span<const CallArg> a, FunctionContext&) { return radix_convert(a, 8, 2); }
Value fn_oct2dec(std::span<const CallArg> a, FunctionContext&) { return radix_convert(a, 8, 10); }
Value fn_oct2hex(std::span<const CallArg> a, FunctionContext&) { return radix_convert(a, 8, 16); }
Value fn_dec2bin(std::span<const CallArg> a, FunctionContext&) { return decimal_to_radix(a, 2); }
Value fn_dec2hex(std::span<const CallArg> a, FunctionContext&) { return decimal_to_radix(a, 16); }
Value fn_dec2oct(std::span<const CallArg> a, FunctionContext&) { return decimal_to_radix(a, 8); }

Value fn_bitand(std::span<const CallArg> a, FunctionContext&) {
  return bitwise(a, [](std::uint64_t x, std::uint64_t y) { return x & y; });
}
Value fn_bitor(std::span<const CallArg> a, FunctionContext&) {
  return bitwise(a, [](std::uint64_t x, std::uint64_t y) { return x | y; });
}
Value fn_bitxor(std::span<const CallArg> a, FunctionContext&) {
  return bitwise(a, [](std::uint64_t x, std::uint64_t y) { return x ^ y; });
}
Value fn_bitlshift(std::span<const CallArg> a, FunctionContext&) { return shift(a, true); }
Value fn_bitrshift(std::span<const CallArg> a, FunctionContext&) { return shift(a, false); }

}  // namespace vorlane::functions::eng
