#include "text/text_common.hpp"

#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions::text {

namespace utf8 = core::utf8;

FnExpected<std::string_view> text_of(const core::Value& v, std::string& storage) {
  const core::Value& s = scalar_of(v);
  if (s.is_text()) return s.as_text();
  auto t = core::value_to_text(s);
  if (!t) return std::unexpected(t.error());
  storage = std::move(*t);
  return std::string_view(storage);
}

core::Value same_text(const core::Value& arg, std::string_view text) {
  const core::Value& s = scalar_of(arg);
  if (s.is_text() && s.as_text().data() == text.data() && s.as_text().size() == text.size()) return s;
  return core::Value::text(text);
}

bool is_ascii(std::string_view s) noexcept {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::size_t char_count(std::string_view s) noexcept {
  // ASCII bytes inline; anything else through the decoder, which also counts
  // each malformed byte as one character.
  std::size_t n = 0, i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) ++i;
    else utf8::decode(s, i);
    ++n;
  }
  return n;
}

std::size_t char_offset(std::string_view s, std::size_t n) noexcept {
  std::size_t i = 0;
  while (n > 0 && i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) ++i;
    else utf8::decode(s, i);
    --n;
  }
  return i;
}

std::vector<char32_t> to_chars(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  utf8::CodePoints it(s);
  while (!it.done()) out.push_back(it.next());
  return out;
}

void push_chars_utf8(std::string& out, std::span<const char32_t> chars) {
  for (char32_t c : chars) utf8::append(out, c);
}

void fold_chars(std::vector<char32_t>& chars) noexcept {
  for (char32_t& c : chars) c = simple_lower(c);
}

}  // namespace vorlane::functions::text
