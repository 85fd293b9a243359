#include "xml_markup.hpp"

#include "text_decode.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::xlsx::detail {

namespace {

std::string lossy(std::string_view s) {
  std::string out;
  append_utf8_lossy(out, s);
  return out;
}

std::string_view local_part(std::string_view qname) noexcept {
  auto colon = qname.rfind(':');
  return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

}  // namespace

Reference read_reference(std::string_view in, std::size_t s) noexcept {
  // A reference runs from "&" to the next ";" without blanks or markup between.
  std::size_t e = s + 1;
  constexpr std::size_t kLongest = 64;
  while (e < in.size() && e - s <= kLongest) {
    char c = in[e];
    if (c == ';' || c == '<' || c == '&' || is_markup_space(c)) break;
    ++e;
  }
  if (e >= in.size() || in[e] != ';' || e == s + 1) return {};
  Reference r{e - s + 1, std::nullopt};
  std::string_view body = in.substr(s + 1, e - s - 1);
  if (body == "lt") r.resolved = U'<';
  else if (body == "gt") r.resolved = U'>';
  else if (body == "amp") r.resolved = U'&';
  else if (body == "quot") r.resolved = U'"';
  else if (body == "apos") r.resolved = U'\'';
  else if (body.size() >= 2 && body[0] == '#') {
    bool hex = body[1] == 'x';
    std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return r;
    std::uint64_t v = 0;
    for (char c : digits) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return r;
      v = v * (hex ? 16 : 10) + d;
      if (v > 0x10FFFF) return r;
    }
    if (v >= 1 && (v < 0xD800 || v > 0xDFFF)) r.resolved = static_cast<char32_t>(v);
  }
  return r;
}

std::string decode_attribute_value(std::string_view raw) {
  if (check_utf8(raw)) return lossy(raw);
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    char c = raw[i];
    if (c == '&') {
      auto ref = read_reference(raw, i);
      if (!ref.resolved) return std::string(raw);
      core::utf8::append(out, *ref.resolved);
      i += ref.length;
      continue;
    }
    if (c == '\t' || c == '\n') {
      out.push_back(' ');
    } else if (c == '\r') {
      out.push_back(' ');
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      out.push_back(c);
    }
    ++i;
  }
  return out;
}

std::expected<StartTag, TagFault> read_start_tag(std::string_view in, std::size_t s) {
  const std::size_t n = in.size();
  auto not_closed = [n] {
    return std::unexpected(TagFault{"tag not closed: `>` not found before end of input", n});
  };
  std::size_t i = s + 1;
  while (i < n && !is_markup_space(in[i]) && in[i] != '/' && in[i] != '>') ++i;
  if (i >= n) return not_closed();
  if (i == s + 1) return std::unexpected(TagFault{"unknown or missed symbol in markup", s});

  StartTag tag;
  tag.element.name = lossy(local_part(in.substr(s + 1, i - s - 1)));
  auto skip_space = [&](std::size_t k) {
    while (k < n && is_markup_space(in[k])) ++k;
    return k;
  };
  for (;;) {
    i = skip_space(i);
    if (i >= n) return not_closed();
    if (in[i] == '>') {
      tag.end = i + 1;
      return tag;
    }
    if (in[i] == '/') {
      if (i + 1 >= n) return not_closed();
      if (in[i + 1] == '>') {
        tag.empty = true;
        tag.end = i + 2;
        return tag;
      }
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && !is_markup_space(in[j]) && in[j] != '=' && in[j] != '/' && in[j] != '>') ++j;
    std::string_view qname = in.substr(i, j - i);
    std::size_t k = skip_space(j);
    if (k < n && in[k] == '=') {
      k = skip_space(k + 1);
      if (k >= n) return not_closed();
      char q = in[k];
      if (q == '"' || q == '\'') {
        auto close = in.find(q, k + 1);
        if (close == std::string_view::npos)
          return std::unexpected(
              TagFault{std::string("attribute value not closed: `") + q + "` not found before end of input", n});
        if (!qname.empty() && qname != "xmlns" && !qname.starts_with("xmlns:"))
          tag.element.attributes.push_back(
              {lossy(local_part(qname)), decode_attribute_value(in.substr(k + 1, close - k - 1))});
        i = close + 1;
      } else {
        // An unquoted value is malformed: the attribute is left out.
        while (k < n && !is_markup_space(in[k]) && in[k] != '>') ++k;
        i = k;
      }
    } else {
      // A name without "=" and a value is malformed: left out.
      i = k > i ? k : i + 1;
    }
  }
}

}  // namespace vorlane::xlsx::detail
