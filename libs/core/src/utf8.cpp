#include "vorlane/core/utf8.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/locid.h>
#include <unicode/uniset.h>

namespace vorlane::core::utf8 {

bool is_valid(std::string_view s) noexcept {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; continue; }
    std::size_t len;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return false;
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += len;
  }
  return true;
}

char32_t decode(std::string_view s, std::size_t& pos) noexcept {
  unsigned char c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) { ++pos; return c; }
  std::size_t len;
  char32_t cp;
  if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
  else { ++pos; return kReplacement; }
  if (pos + len > s.size()) { ++pos; return kReplacement; }
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char d = static_cast<unsigned char>(s[pos + k]);
    if ((d & 0xC0) != 0x80) { ++pos; return kReplacement; }
    cp = (cp << 6) | (d & 0x3F);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += len;
  return cp;
}

void append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string encode(char32_t cp) {
  std::string s;
  append(s, cp);
  return s;
}

std::size_t count_code_points(std::string_view s) noexcept {
  std::size_t n = 0, pos = 0;
  while (pos < s.size()) {
    decode(s, pos);
    ++n;
  }
  return n;
}

std::size_t count_utf16_units(std::string_view s) noexcept {
  std::size_t n = 0, pos = 0;
  while (pos < s.size()) n += decode(s, pos) >= 0x10000 ? 2 : 1;
  return n;
}

std::size_t offset_of_code_point(std::string_view s, std::size_t n) noexcept {
  std::size_t pos = 0;
  while (n > 0 && pos < s.size()) {
    decode(s, pos);
    --n;
  }
  return pos;
}

namespace {

bool is_ascii(std::string_view s) noexcept {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string from_icu(const icu::UnicodeString& u) {
  std::string out;
  u.toUTF8String(out);
  return out;
}

}  // namespace

std::string to_lower(std::string_view s) {
  if (is_ascii(s)) return ascii_lowercase(s);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  u.toLower(icu::Locale::getRoot());
  return from_icu(u);
}

std::string to_upper(std::string_view s) {
  if (is_ascii(s)) return ascii_uppercase(s);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  u.toUpper(icu::Locale::getRoot());
  return from_icu(u);
}

namespace {

using CaseMapFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Full case mapping of one character through ICU; the character itself when ICU fails.
int map_code_point(char32_t cp, CaseMapFn map, char32_t out[3]) noexcept {
  UChar src[2];
  int32_t srcLen = 0;
  U16_APPEND_UNSAFE(src, srcLen, static_cast<UChar32>(cp));
  UChar dst[8];
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = map(dst, 8, src, srcLen, "", &err);
  if (U_FAILURE(err) || len <= 0 || len > 8) {
    out[0] = cp;
    return 1;
  }
  int n = 0;
  int32_t i = 0;
  while (i < len && n < 3) {
    UChar32 c;
    U16_NEXT(dst, i, len, c);
    out[n++] = static_cast<char32_t>(c);
  }
  return n;
}

}  // namespace

int lower_code_points(char32_t cp, char32_t out[3]) noexcept {
  if (cp < 0x80) {
    out[0] = (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    return 1;
  }
  return map_code_point(cp, u_strToLower, out);
}

int upper_code_points(char32_t cp, char32_t out[3]) noexcept {
  if (cp < 0x80) {
    out[0] = (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    return 1;
  }
  return map_code_point(cp, u_strToUpper, out);
}

std::vector<CodePointRange> char_set_ranges(CharSet set, bool complement) {
  const char* pattern = "[:White_Space:]";
  switch (set) {
    case CharSet::WhiteSpace: break;
    case CharSet::Word: pattern = "[[:Alphabetic:][:M:][:Nd:][:Pc:][:Join_Control:]]"; break;
    case CharSet::WordBeyondCategories:
      pattern = "[[[:Alphabetic:][:M:][:Nd:][:Pc:][:Join_Control:]]-[[:L:][:M:][:Nd:][:Pc:][:Nl:]]]";
      break;
  }
  UErrorCode err = U_ZERO_ERROR;
  icu::UnicodeSet us(icu::UnicodeString(pattern, -1, US_INV), err);
  std::vector<CodePointRange> out;
  if (U_FAILURE(err)) return out;
  if (complement) us.complement();
  out.reserve(static_cast<std::size_t>(us.getRangeCount()));
  for (int32_t i = 0; i < us.getRangeCount(); ++i)
    out.push_back({static_cast<char32_t>(us.getRangeStart(i)), static_cast<char32_t>(us.getRangeEnd(i))});
  return out;
}

void append_lower_of(std::string& out, char32_t cp) {
  char32_t buf[3];
  int n = lower_code_points(cp, buf);
  for (int i = 0; i < n; ++i) append(out, buf[i]);
}

bool is_white_space(char32_t cp) noexcept {
  if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D);
  return u_isUWhiteSpace(static_cast<UChar32>(cp));
}
bool is_alphabetic(char32_t cp) noexcept { return u_isUAlphabetic(static_cast<UChar32>(cp)); }
bool is_digit(char32_t cp) noexcept { return u_isdigit(static_cast<UChar32>(cp)); }
bool is_alnum(char32_t cp) noexcept { return is_alphabetic(cp) || is_digit(cp); }
bool is_upper(char32_t cp) noexcept { return u_isUUppercase(static_cast<UChar32>(cp)); }
bool is_lower(char32_t cp) noexcept { return u_isULowercase(static_cast<UChar32>(cp)); }
bool is_control(char32_t cp) noexcept { return u_iscntrl(static_cast<UChar32>(cp)); }

std::string_view trim_start(std::string_view s) noexcept {
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t next = pos;
    char32_t cp = decode(s, next);
    if (!is_white_space(cp)) break;
    pos = next;
  }
  return s.substr(pos);
}

std::string_view trim_end(std::string_view s) noexcept {
  std::size_t end = s.size();
  while (end > 0) {
    // Step back to the start of the last code point.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && end - start < 4) --start;
    std::size_t p = start;
    char32_t cp = decode(s, p);
    if (p != end || !is_white_space(cp)) break;
    end = start;
  }
  return s.substr(0, end);
}

std::string_view trim(std::string_view s) noexcept {
  // Most texts start and end with a visible ASCII character: nothing to decode.
  auto visible_ascii = [](char c) { return c > ' ' && static_cast<unsigned char>(c) < 0x80; };
  if (!s.empty() && visible_ascii(s.front()) && visible_ascii(s.back())) return s;
  return trim_end(trim_start(s));
}

std::string ascii_lowercase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

std::string ascii_uppercase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

bool eq_ignore_ascii_case(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

bool starts_with_ignore_ascii_case(std::string_view s, std::string_view prefix) noexcept {
  return s.size() >= prefix.size() && eq_ignore_ascii_case(s.substr(0, prefix.size()), prefix);
}

bool ends_with_ignore_ascii_case(std::string_view s, std::string_view suffix) noexcept {
  return s.size() >= suffix.size() && eq_ignore_ascii_case(s.substr(s.size() - suffix.size()), suffix);
}

std::string_view trim_ascii(std::string_view s) noexcept {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t b = 0, e = s.size();
  while (b < e && ws(s[b])) ++b;
  while (e > b && ws(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace vorlane::core::utf8
