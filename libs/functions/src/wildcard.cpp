#include <algorithm>
#include <cmath>
#include <vector>

#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions {

namespace utf8 = core::utf8;

char32_t simple_lower(char32_t cp) noexcept {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp < 0xC0) return cp;
  char32_t out[3];
  int n = utf8::lower_code_points(cp, out);
  return n > 0 ? out[0] : cp;
}

WildcardPattern compile_wildcard_pattern(std::string_view pattern) {
  WildcardPattern tokens;
  tokens.reserve(pattern.size());
  utf8::CodePoints it(pattern);
  while (!it.done()) {
    char32_t c = it.next();
    if (c == '*') {
      tokens.push_back({WildToken::Kind::Star, 0});
    } else if (c == '?') {
      tokens.push_back({WildToken::Kind::Any, 0});
    } else if (c == '~' && !it.done()) {
      tokens.push_back({WildToken::Kind::Literal, simple_lower(it.next())});
    } else {
      tokens.push_back({WildToken::Kind::Literal, simple_lower(c)});
    }
  }
  return tokens;
}

namespace {

// Left-to-right match with one remembered star; `at(i)` is the i-th lower-cased
// subject character. In prefix mode the pattern may end before the subject does.
template <class At>
bool match_tokens(const WildcardPattern& p, std::size_t n, At at, bool prefix) {
  std::size_t ti = 0, si = 0;
  std::size_t star_ti = SIZE_MAX, star_si = 0;
  for (;;) {
    if (ti == p.size()) {
      if (prefix || si == n) return true;
    } else if (p[ti].kind == WildToken::Kind::Star) {
      star_ti = ti++;
      star_si = si;
      continue;
    } else if (si < n && (p[ti].kind == WildToken::Kind::Any || p[ti].ch == at(si))) {
      ++ti;
      ++si;
      continue;
    }
    // Mismatch: the last star takes one more character.
    if (star_ti == SIZE_MAX || star_si >= n) return false;
    si = ++star_si;
    ti = star_ti + 1;
  }
}

bool is_ascii(std::string_view s) noexcept {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

void lower_chars(std::string_view s, std::vector<char32_t>& out) {
  out.clear();
  utf8::CodePoints it(s);
  while (!it.done()) out.push_back(simple_lower(it.next()));
}

bool match_subject(const WildcardPattern& p, std::string_view subject, std::size_t start, bool prefix) {
  if (is_ascii(subject)) {
    std::string_view s = subject.substr(start);
    return match_tokens(p, s.size(), [s](std::size_t i) { return char32_t(utf8::ascii_lower(s[i])); }, prefix);
  }
  thread_local std::vector<char32_t> chars;
  lower_chars(subject, chars);
  const char32_t* base = chars.data() + start;
  return match_tokens(p, chars.size() - start, [base](std::size_t i) { return base[i]; }, prefix);
}

}  // namespace

bool wildcard_matches(const WildcardPattern& pattern, std::string_view subject) {
  return match_subject(pattern, subject, 0, false);
}

bool wildcard_text_match(std::string_view pattern, std::string_view subject) {
  return wildcard_matches(compile_wildcard_pattern(pattern), subject);
}

std::optional<std::size_t> wildcard_search(std::string_view pattern, std::string_view subject, std::size_t start) {
  WildcardPattern p = compile_wildcard_pattern(pattern);
  std::size_t n = is_ascii(subject) ? subject.size() : utf8::count_code_points(subject);
  if (p.empty()) return start <= n ? std::optional<std::size_t>(start) : std::nullopt;
  // Past the first star the rest of the pattern only gets easier to match the
  // earlier it starts, so once the part before the star fits at some start but
  // the whole does not, no later start can match either: the search stays
  // linear in the subject instead of quadratic.
  const std::size_t lead = static_cast<std::size_t>(
      std::find_if(p.begin(), p.end(), [](const WildToken& t) { return t.kind == WildToken::Kind::Star; }) - p.begin());
  auto lead_fits = [&](std::size_t i, auto at) {
    if (lead == p.size() || i + lead > n) return false;
    for (std::size_t k = 0; k < lead; ++k)
      if (p[k].kind != WildToken::Kind::Any && p[k].ch != at(i + k)) return false;
    return true;
  };
  if (is_ascii(subject)) {
    auto at = [subject](std::size_t k) { return char32_t(utf8::ascii_lower(subject[k])); };
    for (std::size_t i = start; i < n; ++i) {
      if (match_subject(p, subject, i, true)) return i;
      if (lead_fits(i, at)) return std::nullopt;
    }
    return std::nullopt;
  }
  std::vector<char32_t> chars;
  lower_chars(subject, chars);
  auto at = [&chars](std::size_t k) { return chars[k]; };
  for (std::size_t i = start; i < n; ++i) {
    const char32_t* base = chars.data() + i;
    if (match_tokens(p, n - i, [base](std::size_t k) { return base[k]; }, true)) return i;
    if (lead_fits(i, at)) return std::nullopt;
  }
  return std::nullopt;
}

bool has_wildcards(std::string_view text) {
  if (text.find('~') != std::string_view::npos) return true;
  // Without a "~" nothing is escaped, so any "*" or "?" is a wildcard.
  return text.find_first_of("*?") != std::string_view::npos;
}

namespace {

bool numbers_match(double a, double b) {
  if (a == b) return true;
  if (std::fabs(a - b) > 1e-13 * std::max(std::fabs(a), std::fabs(b))) return false;
  return core::round_to_15_digits(a) == core::round_to_15_digits(b);
}

bool texts_equal_ignore_case(std::string_view a, std::string_view b) {
  // While both sides are ASCII, one byte is one lower-cased character on each side.
  std::size_t i = 0, n = std::min(a.size(), b.size());
  for (; i < n; ++i) {
    char p = a[i], q = b[i];
    if ((static_cast<unsigned char>(p) | static_cast<unsigned char>(q)) >= 0x80) break;
    if (utf8::ascii_lower(p) != utf8::ascii_lower(q)) return false;
  }
  if (i == a.size() && i == b.size()) return true;
  bool a_ascii_next = i == a.size() || static_cast<unsigned char>(a[i]) < 0x80;
  bool b_ascii_next = i == b.size() || static_cast<unsigned char>(b[i]) < 0x80;
  if (a_ascii_next && b_ascii_next) return false;  // one side ended, the other goes on
  core::LowercaseChars x(a.substr(i)), y(b.substr(i));
  for (;;) {
    auto p = x.next_lowercase_char();
    auto q = y.next_lowercase_char();
    if (p != q) return false;
    if (!p) return true;
  }
}

}  // namespace

bool match_equal(const core::Value& a, const core::Value& b, bool use_wildcards) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case core::ValueKind::Number: return numbers_match(a.as_number(), b.as_number());
    case core::ValueKind::Text:
      if (use_wildcards) return wildcard_text_match(a.as_text(), b.as_text());
      if (a.as_text() == b.as_text()) return true;
      return texts_equal_ignore_case(a.as_text(), b.as_text());
    case core::ValueKind::Bool: return a.as_bool() == b.as_bool();
    case core::ValueKind::Error: return a.as_error() == b.as_error();
    case core::ValueKind::Empty: return true;
    case core::ValueKind::Array: return false;
  }
  return false;
}

}  // namespace vorlane::functions
