#include "vorlane/xlsx/xml_write.hpp"

#include <charconv>
#include <cmath>

#include "vorlane/core/utf8.hpp"

namespace vorlane::xlsx {

namespace {

// Control characters XML 1.0 forbids (tab, line feed and carriage return are allowed).
constexpr bool forbidden_control(unsigned char c) noexcept {
  return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// U+FFFE and U+FFFF are the UTF-8 sequences EF BF BE and EF BF BF.
bool noncharacter_at(std::string_view s, std::size_t i) noexcept {
  return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF &&
         static_cast<unsigned char>(s[i + 1]) == 0xBF &&
         (static_cast<unsigned char>(s[i + 2]) == 0xBE || static_cast<unsigned char>(s[i + 2]) == 0xBF);
}

template <bool Attr>
void append_escaped(std::string& out, std::string_view s) {
  out.reserve(out.size() + s.size());
  std::size_t start = 0;
  auto flush = [&](std::size_t i) { out.append(s.data() + start, i - start); };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::string_view rep;
    std::size_t skip = 1;
    switch (c) {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '"':
        if (!Attr) continue;
        rep = "&quot;";
        break;
      case '\t':
        if (!Attr) continue;
        rep = "&#9;";
        break;
      case '\n':
        if (!Attr) continue;
        rep = "&#10;";
        break;
      case '\r':
        if (!Attr) continue;
        rep = "&#13;";
        break;
      default:
        if (forbidden_control(c)) break;
        if (c == 0xEF && noncharacter_at(s, i)) {
          skip = 3;
          break;
        }
        continue;
    }
    flush(i);
    out.append(rep);
    start = i + skip;
    i += skip - 1;
  }
  flush(s.size());
}

}  // namespace

void append_xml_escaped_text(std::string& out, std::string_view s) { append_escaped<false>(out, s); }
void append_xml_escaped_attr(std::string& out, std::string_view s) { append_escaped<true>(out, s); }

std::string xml_escape_text(std::string_view s) {
  std::string out;
  append_escaped<false>(out, s);
  return out;
}

std::string xml_escape_attr(std::string_view s) {
  std::string out;
  append_escaped<true>(out, s);
  return out;
}

void append_xml_number_text(std::string& out, double x) {
  if (!std::isfinite(x)) {
    out.push_back('0');
    return;
  }
  char buf[64];
  if (x == std::trunc(x) && std::fabs(x) < 1e15) {
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
    out.append(buf, r.ptr);
    return;
  }
  // Shortest round-trip digits and the decimal exponent, from the scientific form.
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const auto e_pos = sci.find('e');
  char digit_buf[32];
  std::size_t n = 0;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digit_buf[n++] = c;
  const std::string_view digits(digit_buf, n);
  int exponent = 0;
  std::string_view exp_text = sci.substr(e_pos + 1);
  if (exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

  if (negative) out.push_back('-');
  const double mag = std::fabs(x);
  if (mag >= 1e-4 && mag < 1e16) {
    if (exponent >= 0) {
      const auto int_len = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= int_len) {
        out.append(digits);
        out.append(int_len - digits.size(), '0');
        out.append(".0");
      } else {
        out.append(digits.substr(0, int_len));
        out.push_back('.');
        out.append(digits.substr(int_len));
      }
    } else {
      out.append("0.");
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out.append(digits);
    }
    return;
  }
  out.push_back(digits[0]);
  if (digits.size() > 1) {
    out.push_back('.');
    out.append(digits.substr(1));
  }
  out.push_back('E');
  auto e = std::to_chars(buf, buf + sizeof buf, exponent);
  out.append(buf, e.ptr);
}

std::string xml_number_text(double x) {
  std::string out;
  append_xml_number_text(out, x);
  return out;
}

std::string ooxml_escape_xstring(std::string_view s) {
  auto is_hex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '_') {
      if (i + 6 < s.size() && s[i + 1] == 'x' && is_hex(s[i + 2]) && is_hex(s[i + 3]) && is_hex(s[i + 4]) &&
          is_hex(s[i + 5]) && s[i + 6] == '_') {
        out.append("_x005F_");
      } else {
        out.push_back('_');
      }
      ++i;
      continue;
    }
    if (c < 0x80 && c != 0x7F && !forbidden_control(c)) {
      out.push_back(char(c));
      ++i;
      continue;
    }
    std::size_t next = i;
    char32_t cp = c < 0x80 ? (++next, char32_t(c)) : core::utf8::decode(s, next);
    const bool escape = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xFFFE || cp == 0xFFFF;
    if (escape) {
      out.append("_x");
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(cp >> shift) & 0xF]);
      out.push_back('_');
    } else {
      out.append(s.substr(i, next - i));
    }
    i = next;
  }
  return out;
}

std::string xml_text_element(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  const bool preserve =
      !s.empty() && (blank(s.front()) || blank(s.back()) || s.find('\n') != std::string_view::npos);
  std::string out = preserve ? "<t xml:space=\"preserve\">" : "<t>";
  append_escaped<false>(out, ooxml_escape_xstring(s));
  out.append("</t>");
  return out;
}

}  // namespace vorlane::xlsx
