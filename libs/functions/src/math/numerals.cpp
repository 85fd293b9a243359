// ROMAN and ARABIC, BASE and DECIMAL.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "math_functions.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions::math {

using core::CellError;

namespace {

struct RomanSymbol {
  char letter;
  int value;
};
constexpr RomanSymbol kRomanSymbols[] = {{'I', 1}, {'V', 5}, {'X', 10}, {'L', 50}, {'C', 100}, {'D', 500}, {'M', 1000}};

// Per form: the largest quotient (larger / smaller) a subtractive pair may
// have, for I, X, C and for V, L, D.
constexpr std::array<std::pair<int, int>, 5> kRomanLimits = {
    {{10, 0}, {10, 20}, {100, 20}, {100, 200}, {1000, 200}}};

struct Numeral {
  std::string text;
  int value;
};

// The numerals a form may write, largest first.
std::vector<Numeral> roman_numerals(int form) {
  std::vector<Numeral> list;
  for (const auto& s : kRomanSymbols) list.push_back({std::string(1, s.letter), s.value});
  auto [limit_one, limit_five] = kRomanLimits[static_cast<std::size_t>(form)];
  for (std::size_t i = 0; i < std::size(kRomanSymbols); ++i) {
    bool five_kind = i % 2 == 1;  // V, L, D
    int limit = five_kind ? limit_five : limit_one;
    for (std::size_t j = i + 1; j < std::size(kRomanSymbols); ++j) {
      int vi = kRomanSymbols[i].value, vj = kRomanSymbols[j].value;
      int value = vj - vi;
      if (vj / vi > limit) continue;
      // VX, LC and DM would only repeat a single symbol.
      if (value == 1 || value == 5 || value == 10 || value == 50 || value == 100 || value == 500 || value == 1000)
        continue;
      list.push_back({std::string{kRomanSymbols[i].letter, kRomanSymbols[j].letter}, value});
    }
  }
  std::stable_sort(list.begin(), list.end(), [](const Numeral& a, const Numeral& b) {
    if (a.value != b.value) return a.value > b.value;
    return a.text.size() < b.text.size();
  });
  return list;
}

int roman_value(char c) {
  for (const auto& s : kRomanSymbols)
    if (s.letter == c) return s.value;
  return 0;
}

char digit_char(std::uint64_t d) { return static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)); }

// The digit a character stands for in the radix, or -1.
int digit_value(char c, int radix) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (radix > 10 && c >= 'A' && c <= 'Z') d = c - 'A' + 10;
  else if (radix > 10 && c >= 'a' && c <= 'z') d = c - 'a' + 10;
  return d < radix ? d : -1;
}

}  // namespace

Value fn_roman(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  double n = std::trunc(*x);
  double form = 0;
  if (args.size() >= 2) {
    const Value& f = scalar_of(args[1].value);
    if (f.is_bool()) {
      form = f.as_bool() ? 0 : 4;
    } else {
      auto v = read_number(f);
      if (!v) return result_to_value(v.error());
      form = std::trunc(*v);
    }
  }
  if (!(n >= 0 && n <= 3999 && form >= 0 && form <= 4)) return Value::error(CellError::Value);
  auto numerals = roman_numerals(static_cast<int>(form));
  int rest = static_cast<int>(n);
  std::string out;
  while (rest > 0) {
    for (const Numeral& num : numerals) {
      if (num.value <= rest) {
        out += num.text;
        rest -= num.value;
        break;
      }
    }
  }
  return text_result(std::move(out));
}

Value fn_arabic(Args args, FunctionContext&) {
  auto text = arg_text(args, 0);
  if (!text) return result_to_value(text.error());
  std::string_view s = core::utf8::trim(*text);
  if (core::utf8::count_code_points(s) >= 256) return Value::error(CellError::Value);
  bool negative = false;
  if (!s.empty() && s.front() == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  std::vector<int> values;
  values.reserve(s.size());
  for (char c : s) {
    int v = roman_value(core::utf8::ascii_upper(c));
    if (v == 0) return Value::error(CellError::Value);
    values.push_back(v);
  }
  double sum = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i + 1 < values.size() && values[i + 1] > values[i]) sum -= values[i];
    else sum += values[i];
  }
  return number_result(negative ? -sum : sum);
}

Value fn_base(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto r = arg_number(args, 1);
  if (!r) return result_to_value(r.error());
  auto len = arg_number_or(args, 2, 0);
  if (!len) return result_to_value(len.error());
  double n = std::trunc(*x), radix = std::trunc(*r), min_length = std::trunc(*len);
  if (!(n >= 0 && n < kMaxExactInteger && radix >= 2 && radix <= 36 && min_length >= 0 && min_length <= 255))
    return Value::error(CellError::Num);
  auto value = static_cast<std::uint64_t>(n);
  auto base = static_cast<std::uint64_t>(radix);
  std::string digits;
  do {
    digits.push_back(digit_char(value % base));
    value /= base;
  } while (value > 0);
  while (digits.size() < static_cast<std::size_t>(min_length)) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  return text_result(std::move(digits));
}

Value fn_decimal(Args args, FunctionContext&) {
  auto text = arg_text(args, 0);
  if (!text) return result_to_value(text.error());
  auto r = arg_number(args, 1);
  if (!r) return result_to_value(r.error());
  double radix = std::trunc(*r);
  if (!(radix >= 2 && radix <= 36)) return Value::error(CellError::Num);
  if (core::utf8::count_code_points(*text) >= 256) return Value::error(CellError::Num);
  std::string_view s = core::utf8::trim(*text);
  int base = static_cast<int>(radix);
  double value = 0;
  for (char c : s) {
    int d = digit_value(c, base);
    if (d < 0) return Value::error(CellError::Num);
    value = value * base + d;
  }
  if (value >= kMaxExactInteger) return Value::error(CellError::Num);
  return Value::number(value);
}

}  // namespace vorlane::functions::math
