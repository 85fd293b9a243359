// VALUE, NUMBERVALUE, FIXED, DOLLAR/USDOLLAR, VALUETOTEXT and ARRAYTOTEXT.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/text_functions.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/core/typed_input.hpp"

namespace vorlane::functions::text {

using core::CellError;
using core::Value;
namespace utf8 = core::utf8;

namespace {

const std::unexpected<CellError> kValueError{CellError::Value};

// The first character of a separator argument; an empty text is no separator.
FnExpected<char32_t> read_separator(std::span<const CallArg> args, std::size_t i) {
  std::string storage;
  auto s = arg_text_view(args, i, storage);
  if (!s) return std::unexpected(s.error());
  if (s->empty()) return kValueError;
  std::size_t pos = 0;
  return utf8::decode(*s, pos);
}

FnResult numbervalue_impl(std::span<const CallArg> args, bool date1904) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  char32_t decimal = '.', group = ',';
  if (args.size() > 1) {
    auto d = read_separator(args, 1);
    if (!d) return std::unexpected(d.error());
    decimal = *d;
  }
  if (args.size() > 2) {
    auto g = read_separator(args, 2);
    if (!g) return std::unexpected(g.error());
    group = *g;
  }
  if (args.size() > 1 && decimal == group) return kValueError;

  std::vector<char32_t> chars;
  chars.reserve(s->size());
  for (utf8::CodePoints it(*s); !it.done();) {
    char32_t c = it.next();
    if (!utf8::is_white_space(c)) chars.push_back(c);
  }
  if (chars.empty()) return Value::number(0);
  int percents = 0;
  while (!chars.empty() && chars.back() == '%') {
    chars.pop_back();
    ++percents;
  }
  std::string rewritten;
  rewritten.reserve(chars.size());
  bool seen_decimal = false;
  for (char32_t c : chars) {
    if (c == decimal) {
      if (seen_decimal) return kValueError;
      seen_decimal = true;
      rewritten.push_back('.');
    } else if (c == group) {
      if (seen_decimal) return kValueError;
    } else {
      utf8::append(rewritten, c);
    }
  }
  auto n = core::parse_typed_number(utf8::trim(rewritten), date1904);
  if (!n) return kValueError;
  double x = n->value;
  for (int i = 0; i < percents; ++i) x /= 100;
  return Value::number(x);
}

// The rounding and range checks that FIXED and DOLLAR share.
struct Rounded {
  double value;
  std::int64_t decimals;
};
FnExpected<Rounded> rounded_number(std::span<const CallArg> args) {
  auto x = arg_count(args, 0);
  if (!x) return std::unexpected(x.error());
  double d = 2;
  if (args.size() > 1) {
    auto r = arg_count(args, 1);
    if (!r) return std::unexpected(r.error());
    d = std::trunc(*r);
  }
  if (std::isnan(d) || d > 127) return kValueError;
  if (d < -308) d = -308;
  auto decimals = static_cast<std::int64_t>(d);
  double r = round_to_decimals(*x, decimals);
  if (!std::isfinite(r) || std::fabs(r) >= 1e300) return std::unexpected(CellError::Num);
  return Rounded{r, decimals};
}

// The text form of one value: strict quotes texts and doubles their quotes;
// errors show as their literal either way.
void append_value_text(std::string& out, const Value& v, bool strict) {
  switch (v.kind()) {
    case core::ValueKind::Number: out += core::number_to_text(v.as_number()); break;
    case core::ValueKind::Text:
      if (!strict) {
        out += v.as_text();
        break;
      }
      out.push_back('"');
      for (char c : v.as_text()) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
      }
      out.push_back('"');
      break;
    case core::ValueKind::Error: out += core::error_literal(v.as_error()); break;
    case core::ValueKind::Bool: out += v.as_bool() ? "TRUE" : "FALSE"; break;
    case core::ValueKind::Empty: break;
    case core::ValueKind::Array: append_value_text(out, scalar_of(v), strict); break;
  }
}

FnExpected<bool> read_strict_format(std::span<const CallArg> args) {
  if (args.size() < 2) return false;
  auto f = arg_integer(args, 1);
  if (!f) return std::unexpected(f.error());
  if (*f != 0 && *f != 1) return kValueError;
  return *f == 1;
}

}  // namespace

Value value(std::span<const CallArg> args, FunctionContext& ctx) {
  const Value& v = arg_scalar(args, 0);
  switch (v.kind()) {
    case core::ValueKind::Empty: return Value::number(0);
    case core::ValueKind::Number: return result_to_value(v);
    case core::ValueKind::Error: return v;
    case core::ValueKind::Text: {
      auto n = core::parse_typed_number(utf8::trim(v.as_text()), ctx.date1904());
      if (!n) return Value::error(CellError::Value);
      return result_to_value(Value::number(n->value));
    }
    default: return Value::error(CellError::Value);
  }
}

Value numbervalue(std::span<const CallArg> args, FunctionContext& ctx) {
  return result_to_value(numbervalue_impl(args, ctx.date1904()));
}

namespace {

// x >= 0 in plain decimals with `decimals` digits after the point, written from
// its shortest round-trip digits: the value was rounded to those decimals, so
// its decimal digits are exact and any binary noise past them stays unwritten.
std::string plain_decimal(double x, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  std::size_t e_at = sci.find('e');
  auto exponent = core::numtext::parse_i64(sci.substr(e_at + 1));
  if (r.ec != std::errc() || e_at == std::string_view::npos || !exponent) return core::numtext::format_fixed(x, decimals);
  std::string digits;
  for (char c : sci.substr(0, e_at))
    if (c != '.') digits.push_back(c);
  const std::int64_t e = *exponent;
  const auto n = static_cast<std::int64_t>(digits.size());
  if (n - 1 - e > decimals) return core::numtext::format_fixed(x, decimals);  // more digits than asked for
  std::string out;
  if (x == 0) {
    out = "0";
  } else if (e >= 0) {
    out = digits.substr(0, static_cast<std::size_t>(std::min(n, e + 1)));
    out.append(static_cast<std::size_t>(std::max<std::int64_t>(0, e + 1 - n)), '0');
  } else {
    out = "0";
  }
  if (decimals <= 0) return out;
  out.push_back('.');
  std::size_t frac_start = out.size();
  if (x != 0) {
    if (e >= 0) {
      if (n > e + 1) out.append(digits, static_cast<std::size_t>(e + 1));
    } else {
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out.append(digits);
    }
  }
  out.append(frac_start + static_cast<std::size_t>(decimals) - out.size(), '0');
  return out;
}

}  // namespace

std::string format_fixed(double x, std::int64_t d, bool grouping) {
  std::string s = plain_decimal(x, static_cast<int>(d > 0 ? d : 0));
  if (!grouping) return s;
  std::size_t int_digits = s.find('.');
  if (int_digits == std::string::npos) int_digits = s.size();
  std::string out;
  out.reserve(s.size() + int_digits / 3);
  for (std::size_t i = 0; i < int_digits; ++i) {
    if (i > 0 && (int_digits - i) % 3 == 0) out.push_back(',');
    out.push_back(s[i]);
  }
  out.append(s, int_digits);
  return out;
}

FnResult fixed(std::span<const CallArg> args) {
  auto r = rounded_number(args);
  if (!r) return std::unexpected(r.error());
  bool no_commas = false;
  if (args.size() > 2) {
    auto b = core::value_to_bool(arg_scalar(args, 2));
    if (!b) return std::unexpected(b.error());
    no_commas = *b;
  }
  std::string s = format_fixed(std::fabs(r->value), r->decimals, !no_commas);
  return text_value(r->value < 0 ? "-" + s : s);
}

FnResult dollar(std::span<const CallArg> args) {
  auto r = rounded_number(args);
  if (!r) return std::unexpected(r.error());
  std::string s = format_fixed(std::fabs(r->value), r->decimals, true);
  return text_value(r->value < 0 ? "($" + s + ")" : "$" + s);
}

FnResult valuetotext(std::span<const CallArg> args) {
  auto strict = read_strict_format(args);
  if (!strict) return std::unexpected(strict.error());
  std::string out;
  append_value_text(out, arg_scalar(args, 0), *strict);
  return text_value(out);
}

FnResult arraytotext(std::span<const CallArg> args) {
  auto strict = read_strict_format(args);
  if (!strict) return std::unexpected(strict.error());
  const Value& v = args[0].value;
  std::uint64_t cols = 1;
  std::span<const Value> cells(&v, 1);
  if (v.is_array()) {
    cols = v.as_array().cols;
    cells = v.as_array().data;
  }
  std::string out;
  if (*strict) out.push_back('{');
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) {
      if (!*strict) out += ", ";
      else out.push_back(cols > 0 && i % cols == 0 ? ';' : ',');
    }
    append_value_text(out, cells[i], *strict);
    if (out.size() >= kMaxBuildBytes) return kValueError;
  }
  if (*strict) out.push_back('}');
  return text_value(out);
}

}  // namespace vorlane::functions::text
