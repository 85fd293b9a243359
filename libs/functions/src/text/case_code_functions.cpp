// LOWER, UPPER, PROPER, TRIM, CLEAN, CHAR, CODE, UNICHAR, UNICODE, T and the
// locale functions that leave a text as it is.
#include <cmath>

#include "text/text_functions.hpp"

namespace vorlane::functions::text {

using core::CellError;
using core::Value;
namespace utf8 = core::utf8;

namespace {

const std::unexpected<CellError> kValueError{CellError::Value};

// Windows-1252 at 0x80..0x9F; the five unassigned bytes stand for the C1
// control of the same number.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

template <class Map>
FnResult mapped_text(std::span<const CallArg> args, Map map) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  return text_value(map(*s));
}

}  // namespace

FnResult lower(std::span<const CallArg> args) {
  return mapped_text(args, [](std::string_view s) { return utf8::to_lower(s); });
}

FnResult upper(std::span<const CallArg> args) {
  return mapped_text(args, [](std::string_view s) { return utf8::to_upper(s); });
}

FnResult proper(std::span<const CallArg> args) {
  return mapped_text(args, [](std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool after_letter = false;
    char32_t buf[3];
    utf8::CodePoints it(s);
    while (!it.done()) {
      char32_t c = it.next();
      if (c < 0x80) {
        // ASCII needs no tables: only A-Z and a-z are letters here.
        bool letter = utf8::is_ascii_alpha(static_cast<char>(c));
        char ch = static_cast<char>(c);
        if (letter) ch = after_letter ? utf8::ascii_lower(ch) : utf8::ascii_upper(ch);
        out.push_back(ch);
        after_letter = letter;
        continue;
      }
      if (!utf8::is_alphabetic(c)) {
        utf8::append(out, c);
        after_letter = false;
        continue;
      }
      int n = 1;
      buf[0] = c;
      if (after_letter) {
        if (c >= 0xC0) n = utf8::lower_code_points(c, buf);
      } else if (c >= 0xB5) {
        n = utf8::upper_code_points(c, buf);
      }
      for (int i = 0; i < n; ++i) utf8::append(out, buf[i]);
      after_letter = true;
    }
    return out;
  });
}

FnResult trim(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  std::string out;
  out.reserve(s->size());
  std::size_t i = 0;
  const std::size_t n = s->size();
  while (i < n) {
    while (i < n && (*s)[i] == ' ') ++i;
    std::size_t b = i;
    while (i < n && (*s)[i] != ' ') ++i;
    if (i > b) {
      if (!out.empty()) out.push_back(' ');
      out.append(s->substr(b, i - b));
    }
  }
  if (out.size() == s->size()) return same_text(args[0].value, *s);
  return text_value(out);
}

FnResult clean(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  // Control bytes never occur inside a multi-byte UTF-8 sequence.
  std::string out;
  out.reserve(s->size());
  for (char c : *s)
    if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
  if (out.size() == s->size()) return same_text(args[0].value, *s);
  return text_value(out);
}

FnResult char_of_code(std::span<const CallArg> args) {
  auto x = arg_count(args, 0);
  if (!x) return std::unexpected(x.error());
  double n = std::trunc(*x);
  if (std::isnan(n) || n < 1 || n > 255) return kValueError;
  auto code = static_cast<char32_t>(n);
  if (code >= 0x80 && code <= 0x9F) code = kCp1252High[code - 0x80];
  return text_value(utf8::encode(code));
}

FnResult code(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  if (s->empty()) return kValueError;
  std::size_t pos = 0;
  char32_t c = utf8::decode(*s, pos);
  if (c <= 0x7F || (c >= 0xA0 && c <= 0xFF)) return Value::number(static_cast<double>(c));
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return Value::number(static_cast<double>(0x80 + i));
  return Value::number(63);  // "?": no Windows-1252 code
}

FnResult unichar(std::span<const CallArg> args) {
  auto x = arg_count(args, 0);
  if (!x) return std::unexpected(x.error());
  double n = std::trunc(*x);
  if (std::isnan(n) || n < 1 || n > 0x10FFFF) return kValueError;
  auto cp = static_cast<char32_t>(n);
  if (cp >= 0xD800 && cp <= 0xDFFF) return std::unexpected(CellError::NA);
  return text_value(utf8::encode(cp));
}

FnResult unicode(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  if (s->empty()) return kValueError;
  std::size_t pos = 0;
  return Value::number(static_cast<double>(utf8::decode(*s, pos)));
}

FnResult t(std::span<const CallArg> args) {
  const Value& v = arg_scalar(args, 0);
  if (v.is_text()) return v;
  if (v.is_error()) return std::unexpected(v.as_error());
  return text_value("");
}

FnResult unchanged_text(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  return same_text(args[0].value, *s);
}

}  // namespace vorlane::functions::text
