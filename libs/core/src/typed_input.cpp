#include "vorlane/core/typed_input.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "typed_readings.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::core {

namespace {

// Reads a decimal number whose text had its thousands separators taken out.
// Short texts are rebuilt on the stack so that grouped numbers need no allocation.
std::optional<double> read_grouped(std::string_view t) noexcept {
  std::size_t dot = t.find('.');
  std::string_view int_part = t.substr(0, dot);
  std::string_view frac_part = dot == std::string_view::npos ? std::string_view() : t.substr(dot);
  char stack[64];
  std::string heap;
  char* out = stack;
  if (t.size() > sizeof stack) {
    try {
      heap.resize(t.size());
    } catch (...) {
      return std::nullopt;
    }
    out = heap.data();
  }
  std::size_t n = 0;
  std::size_t group = 0;
  bool first = true;
  for (std::size_t i = 0; i <= int_part.size(); ++i) {
    if (i == int_part.size() || int_part[i] == ',') {
      if (first ? (group < 1 || group > 3) : group != 3) return std::nullopt;
      first = false;
      group = 0;
      continue;
    }
    out[n++] = int_part[i];
    ++group;
  }
  for (char c : frac_part) out[n++] = c;
  return numtext::parse_unsigned_decimal(std::string_view(out, n));
}

// The plain number reading: sign, currency sign, percent sign, thousands separators.
std::optional<TypedNumber> read_number(std::string_view t) noexcept {
  bool negative = false;
  if (t.front() == '-' || t.front() == '+') {
    negative = t.front() == '-';
    t = utf8::trim_start(t.substr(1));
    if (t.empty()) return std::nullopt;
  }
  bool currency = false;
  if (t.front() == '$') {
    currency = true;
    t = utf8::trim_start(t.substr(1));
    if (!negative) {
      if (t.empty()) return std::nullopt;
      if (t.front() == '-') {
        negative = true;
        t.remove_prefix(1);
      }
    }
    if (t.empty()) return std::nullopt;
  }
  bool percent = false;
  if (t.back() == '%') {
    percent = true;
    t = utf8::trim_end(t.substr(0, t.size() - 1));
    if (t.empty()) return std::nullopt;
  }
  const bool grouped = t.find(',') != std::string_view::npos;
  if (t.front() != '.' && !utf8::is_ascii_digit(t.front())) return std::nullopt;
  std::optional<double> x = grouped ? read_grouped(t) : numtext::parse_unsigned_decimal(t);
  if (!x || !std::isfinite(*x)) return std::nullopt;

  double v = *x;
  if (percent) v /= 100;
  if (negative) v = -v;
  const bool point = has_decimal_point(t);
  std::optional<std::string_view> format;
  if (currency) format = point ? kFormatCurrencyDecimal : kFormatCurrency;
  else if (percent) format = point ? kFormatPercentDecimal : kFormatPercent;
  else if (t.find_first_of("eE") != std::string_view::npos) format = kFormatScientific;
  else if (grouped) format = point ? kFormatThousandsDecimal : kFormatThousands;
  return TypedNumber{v, format};
}

// Most texts read as numbers are plain decimals ("-12.5"): one scan decides. When
// the digits fit in 53 bits and there are at most 22 after the point, both the
// digits and the power of ten are exact doubles, so one division is correctly
// rounded; longer texts go to the library reader.
std::optional<double> read_plain_decimal(std::string_view s) noexcept {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (s.empty()) return std::nullopt;
  const std::size_t start = s.front() == '-' ? 1 : 0;
  std::uint64_t mantissa = 0;
  std::size_t digits = 0, frac = 0;
  bool dot = false, wide = false;
  for (std::size_t k = start; k < s.size(); ++k) {
    const char c = s[k];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (dot) ++frac;
      if (mantissa >= (std::uint64_t(1) << 53) / 10) wide = true;
      else mantissa = mantissa * 10 + std::uint64_t(c - '0');
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  double v;
  if (!wide && frac < std::size(kPow10)) {
    v = double(mantissa) / kPow10[frac];
  } else {
    auto r = std::from_chars(s.data() + start, s.data() + s.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;  // out of range: full reading
  }
  return start ? -v : v;
}

// "1 1/2", "-2 3/4": a whole number, a space and a fraction.
std::optional<TypedNumber> read_mixed_fraction(std::string_view s) noexcept {
  std::size_t space = s.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view whole_text = s.substr(0, space);
  while (!whole_text.empty() && whole_text.front() == '-') whole_text.remove_prefix(1);
  auto whole = numtext::parse_decimal(whole_text);
  if (!whole || !std::isfinite(*whole)) return std::nullopt;
  std::string_view rest = utf8::trim(s.substr(space + 1));
  std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  auto num = numtext::parse_decimal(rest.substr(0, slash));
  auto den = numtext::parse_decimal(rest.substr(slash + 1));
  if (!num || !den || *den == 0) return std::nullopt;
  double v = *whole + *num / *den;
  if (s.front() == '-') v = -v;
  return TypedNumber{v, kFormatFraction};
}

// With Quick, the readings first rule out texts that cannot be dates or times;
// without, they are the general path the quick one must agree with.
template <bool Quick>
std::optional<TimeText> time_text(std::string_view s) noexcept {
  if constexpr (Quick) return parse_time_text(s);
  else return detail::read_time_text(s);
}

template <bool Quick>
std::optional<DateText> date_text(std::string_view s, bool date1904) noexcept {
  if constexpr (Quick) return parse_date_text(s, date1904);
  else return detail::read_date_text(s, date1904);
}

template <bool Quick>
std::optional<TypedNumber> read_time(std::string_view s) noexcept {
  auto t = time_text<Quick>(s);
  if (!t) return std::nullopt;
  std::string_view format;
  if (t->fraction >= 1) format = kFormatElapsedTime;
  else if (t->seconds) format = t->am_pm ? kFormatTimeSecondsAmPm : kFormatTimeSeconds;
  else format = t->am_pm ? kFormatTimeAmPm : kFormatTime;
  return TypedNumber{t->fraction, format};
}

// Byte range of a run of white space.
struct Run {
  std::size_t begin = 0, end = 0;
};

// Whether the character at `pos` is white space; `pos` moves past it. ASCII, the
// common case, needs no decoding.
bool white_space_at(std::string_view s, std::size_t& pos) noexcept {
  const unsigned char c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) {
    ++pos;
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
  }
  return utf8::is_white_space(utf8::decode(s, pos));
}

// The last two runs of white space in an ASCII text, found from its end.
int last_ascii_runs(std::string_view s, Run (&runs)[2]) noexcept {
  auto white = [](char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); };
  Run found[2];
  int count = 0;
  for (std::size_t pos = s.size(); pos > 0 && count < 2;) {
    if (!white(s[pos - 1])) {
      --pos;
      continue;
    }
    const std::size_t end = pos;
    while (pos > 0 && white(s[pos - 1])) --pos;
    found[count++] = {pos, end};
  }
  for (int r = 0; r < count; ++r) runs[r] = found[count - 1 - r];
  return count;
}

// The last two runs of white space, found from the start: a character's
// boundaries are only known from there.
int last_runs(std::string_view s, Run (&runs)[2]) noexcept {
  int count = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    std::size_t start = pos;
    if (!white_space_at(s, pos)) continue;
    std::size_t end = pos;
    while (end < s.size()) {
      std::size_t next = end;
      if (!white_space_at(s, next)) break;
      end = next;
    }
    if (count == 2) {
      runs[0] = runs[1];
      count = 1;
    }
    runs[count++] = {start, end};
    pos = end;
  }
  return count;
}

// "3/14/2024 10:30": a date, a space, a time. A time has at most two words (the
// number and an AM/PM suffix), so only spaces in the last two runs of white space
// can split the text successfully; trying one space per run keeps this linear.
// The time, the shorter and quicker half, is read first.
template <bool Quick>
std::optional<TypedNumber> read_date_time(std::string_view s, bool date1904, bool ascii) noexcept {
  Run runs[2];
  const int count = ascii ? last_ascii_runs(s, runs) : last_runs(s, runs);
  for (int r = 0; r < count; ++r) {
    std::string_view run = s.substr(runs[r].begin, runs[r].end - runs[r].begin);
    std::size_t space = run.find(' ');
    if (space == std::string_view::npos) continue;
    std::size_t at = runs[r].begin + space;
    auto time = time_text<Quick>(s.substr(at + 1));
    if (!time) continue;
    auto date = date_text<Quick>(s.substr(0, at), date1904);
    if (!date) continue;
    return TypedNumber{date->serial + time->fraction, kFormatDateTime};
  }
  return std::nullopt;
}

// The byte classes present in `s`, or 0 when no fallback reading can accept it:
// fractions, times and dates are made of digits, letters, white space and
// + - / . , : alone, and every one of them has a digit.
std::uint16_t fallback_classes(std::string_view s) noexcept {
  constexpr std::uint16_t allowed = detail::kDigit | detail::kLetter | detail::kSign | detail::kDot |
                                    detail::kSlash | detail::kComma | detail::kColon | detail::kSpace |
                                    detail::kControlSpace | detail::kHigh;
  std::uint16_t seen = 0;
  for (char ch : s) {
    const std::uint16_t c = detail::byte_class(ch);
    if (!(c & allowed)) return 0;
    seen |= c;
  }
  return (seen & detail::kDigit) ? seen : 0;
}

// The number reading and, when it fails, the fallback readings on the whole text.
template <bool Quick>
std::optional<TypedNumber> read_unbracketed(std::string_view s, bool date1904) noexcept {
  if (s.empty()) return std::nullopt;
  if (auto n = read_number(s)) return n;
  std::uint16_t seen = std::uint16_t(~0u);
  if constexpr (Quick) {
    seen = fallback_classes(s);
    if (!seen) return std::nullopt;
  }
  // A fraction needs a space and a "/", a date and a time the space between them.
  if ((seen & detail::kSpace) && (seen & detail::kSlash)) {
    if (auto n = read_mixed_fraction(s)) return n;
  }
  if (auto n = read_time<Quick>(s)) return n;
  if (auto d = date_text<Quick>(s, date1904)) return TypedNumber{d->serial, d->format};
  if (!(seen & detail::kSpace)) return std::nullopt;
  return read_date_time<Quick>(s, date1904, Quick && !(seen & detail::kHigh));
}

template <bool Quick>
std::optional<TypedNumber> read_typed(std::string_view s, bool date1904) noexcept {
  // Accounting negatives, "(100)"; each pair of brackets negates what is inside,
  // and a bracketed text that is not a number is not read any other way.
  bool negate = false;
  while (s.size() > 1 && s.front() == '(' && s.back() == ')') {
    s = utf8::trim(s.substr(1, s.size() - 2));
    negate = !negate;
  }
  if (!negate) {
    if (auto v = read_plain_decimal(s)) return TypedNumber{*v, std::nullopt};
  }
  auto n = read_unbracketed<Quick>(s, date1904);
  if (n && negate) n->value = -n->value;
  return n;
}

}  // namespace

std::optional<TypedNumber> detail::read_typed_number(std::string_view s, bool date1904) noexcept {
  return read_typed<false>(s, date1904);
}

std::optional<double> parse_typed_number_value(std::string_view s, bool date1904) noexcept {
  if (auto v = read_plain_decimal(s)) return v;
  auto n = parse_typed_number(s, date1904);
  if (!n) return std::nullopt;
  return n->value;
}

std::optional<TypedNumber> parse_typed_number(std::string_view s, bool date1904) noexcept {
  return read_typed<true>(s, date1904);
}

TypedInput parse_typed_input(std::string_view text, bool date1904) {
  if (text.empty()) return {};
  if (text.front() == '\'') return {Value::text(text.substr(1)), std::nullopt};
  std::string_view t = utf8::trim(text);
  if (utf8::eq_ignore_ascii_case(t, "true")) return {Value::boolean(true), std::nullopt};
  if (utf8::eq_ignore_ascii_case(t, "false")) return {Value::boolean(false), std::nullopt};
  if (auto e = parse_error_literal(t)) return {Value::error(*e), std::nullopt};
  if (auto n = parse_typed_number(t, date1904)) {
    if (!std::isfinite(n->value)) return {Value::error(CellError::Num), std::nullopt};
    return {Value::number(n->value == 0 ? 0.0 : n->value), n->format};
  }
  return {Value::text(text), std::nullopt};
}

std::optional<double> parse_number_text(std::string_view text) noexcept {
  return parse_typed_number_value(utf8::trim(text), false);
}

bool has_decimal_point(std::string_view text) noexcept { return text.find('.') != std::string_view::npos; }

}  // namespace vorlane::core
