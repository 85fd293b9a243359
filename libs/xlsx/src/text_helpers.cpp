#include "vorlane/xlsx/text_helpers.hpp"

#include "text_decode.hpp"

namespace vorlane::xlsx {

std::string_view trim_braces(std::string_view s) noexcept {
  auto brace = [](char c) { return c == '{' || c == '}'; };
  while (!s.empty() && brace(s.front())) s.remove_prefix(1);
  while (!s.empty() && brace(s.back())) s.remove_suffix(1);
  return s;
}

std::string strip_dollar_signs(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '$') out.push_back(c);
  return out;
}

void decode_windows_1252(std::string_view bytes, std::string& out) { detail::append_windows_1252(out, bytes); }

std::string escape_path_segment(std::string_view segment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto keep = [](unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
      case '!': case '$': case '&': case '\'': case '(': case ')': case '+': case ',': case '-': case '.':
      case ';': case '=': case '@': case '_': case '~':
        return true;
      default:
        return false;
    }
  };
  std::string out;
  out.reserve(segment.size());
  for (char ch : segment) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || keep(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> path_segments_with_escapes(const std::vector<std::string>& segments) {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(segments.size());
  for (const std::string& s : segments) out.emplace_back(s, escape_path_segment(s));
  return out;
}

std::optional<std::uint32_t> parse_hex_u32(std::string_view s) noexcept {
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = v * 16 + std::uint64_t(d);
    if (v > 0xFFFFFFFFu) return std::nullopt;
  }
  return std::uint32_t(v);
}

}  // namespace vorlane::xlsx
