// LibreOffice's own notations in formula text of packages it wrote: "~" as the
// union operator (B2~B3) and 3-D prefixes quoted sheet by sheet
// (Data:'My Sheet'!A1). Both are rewritten to the standard forms so that such
// formulas compute instead of failing to parse or reading as something else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/formula_text.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// End of a quoted run starting at `at` (a "..." string or a '...' name, with the
// quote doubled inside), or npos when it is not closed.
std::size_t quoted_end(std::string_view s, std::size_t at) noexcept {
  const char q = s[at];
  for (std::size_t i = at + 1; i < s.size(); ++i) {
    if (s[i] != q) continue;
    if (i + 1 < s.size() && s[i + 1] == q) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return npos;
}

// End of a bracketed run ([Table1[Col]] nests), or npos.
std::size_t bracket_end(std::string_view s, std::size_t at) noexcept {
  int depth = 0;
  for (std::size_t i = at; i < s.size(); ++i) {
    if (s[i] == '[') ++depth;
    else if (s[i] == ']' && --depth == 0) return i + 1;
  }
  return npos;
}

bool is_sheet_word_char(char c) noexcept {
  return core::utf8::is_ascii_alpha(c) || core::utf8::is_ascii_digit(c) || c == '_' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::string unquote(std::string_view quoted) {
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    out.push_back(quoted[i]);
    if (quoted[i] == '\'' && quoted[i + 1] == '\'') ++i;
  }
  return out;
}

// A bare word that could only be a cell, a column or a row, never a sheet name.
bool reads_as_reference(std::string_view w) noexcept {
  if (auto c = core::scan_cell_a1(w); c && c->rest.empty()) return true;
  if (core::parse_column_letters(w)) return true;
  return !w.empty() && w.find_first_not_of("0123456789") == npos;
}

// An atom at `at`: a quoted name or a bare word. Gives (sheet name, end).
std::optional<std::pair<std::string, std::size_t>> sheet_atom(std::string_view s, std::size_t at) {
  if (at >= s.size()) return std::nullopt;
  if (s[at] == '\'') {
    const std::size_t end = quoted_end(s, at);
    if (end == npos) return std::nullopt;
    return std::pair{unquote(s.substr(at, end - at)), end};
  }
  std::size_t end = at;
  while (end < s.size() && is_sheet_word_char(s[end])) ++end;
  if (end == at) return std::nullopt;
  return std::pair{std::string(s.substr(at, end - at)), end};
}

// Joins split 3-D prefixes: X:'Y'! , 'X':Y! and 'X':'Y'! become 'X:Y'!.
std::optional<std::string> join_split_prefixes(std::string_view s) {
  std::string out;
  bool changed = false;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '"') {
      const std::size_t end = quoted_end(s, i);
      if (end == npos) break;
      i = end;
      continue;
    }
    if (c == '[') {
      const std::size_t end = bracket_end(s, i);
      if (end == npos) break;
      i = end;
      continue;
    }
    const bool at_word_start = i == 0 || !(is_sheet_word_char(s[i - 1]) || s[i - 1] == '$' || s[i - 1] == '!' ||
                                           s[i - 1] == ':' || s[i - 1] == '\'' || s[i - 1] == ']');
    if (c == '\'' || (at_word_start && is_sheet_word_char(c))) {
      auto first = sheet_atom(s, i);
      if (!first) break;
      const std::size_t colon = first->second;
      auto second = colon < s.size() && s[colon] == ':' ? sheet_atom(s, colon + 1) : std::nullopt;
      const bool quoted = c == '\'' || (second && s[colon + 1] == '\'');
      if (second && quoted && second->second < s.size() && s[second->second] == '!' &&
          (c == '\'' || !reads_as_reference(first->first))) {
        out.append(s.substr(copied, i - copied));
        out.push_back('\'');
        for (std::string_view part : {std::string_view(first->first), std::string_view(":"),
                                      std::string_view(second->first)})
          for (char ch : part) {
            if (ch == '\'') out.push_back('\'');
            out.push_back(ch);
          }
        out.push_back('\'');
        copied = i = second->second;
        changed = true;
        continue;
      }
      i = first->second;
      continue;
    }
    ++i;
  }
  if (!changed) return std::nullopt;
  out.append(s.substr(copied));
  return out;
}

enum class Tok : std::uint8_t { Word, LParen, RParen, Tilde, Stop };

struct Token {
  Tok kind;
  std::size_t begin, end;
};

// Splits the text into what can be part of a reference operand (words, quoted
// names, brackets, strings) and what ends one.
std::optional<std::vector<Token>> tokenize(std::string_view s) {
  std::vector<Token> out;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    std::size_t end = i + 1;
    Tok kind = Tok::Stop;
    if (c == '"' || c == '\'') {
      end = quoted_end(s, i);
      if (end == npos) return std::nullopt;
      kind = c == '"' ? Tok::Stop : Tok::Word;
    } else if (c == '[') {
      end = bracket_end(s, i);
      if (end == npos) return std::nullopt;
      kind = Tok::Word;
    } else if (c == '(') {
      kind = Tok::LParen;
    } else if (c == ')') {
      kind = Tok::RParen;
    } else if (c == '~') {
      kind = Tok::Tilde;
    } else if (is_sheet_word_char(c) || c == '$' || c == '!' || c == ':' || c == '#') {
      while (end < s.size() && (is_sheet_word_char(s[end]) || s[end] == '$' || s[end] == '!' || s[end] == ':' ||
                                s[end] == '#'))
        ++end;
      kind = Tok::Word;
    }
    out.push_back({kind, i, end});
    i = end;
  }
  return out;
}

// Rewrites each chain a~b~c as (a,b,c); a chain already alone in parentheses
// keeps them.
std::optional<std::string> rewrite_unions(std::string_view s) {
  if (s.find('~') == npos) return std::nullopt;
  auto toks = tokenize(s);
  if (!toks) return std::nullopt;
  const std::vector<Token>& t = *toks;
  const std::size_t n = t.size();
  auto match_forward = [&](std::size_t at) -> std::size_t {
    int depth = 0;
    for (std::size_t j = at; j < n; ++j) {
      if (t[j].kind == Tok::LParen) ++depth;
      else if (t[j].kind == Tok::RParen && --depth == 0) return j;
    }
    return npos;
  };
  auto match_backward = [&](std::size_t at) -> std::size_t {
    int depth = 0;
    for (std::size_t j = at + 1; j-- > 0;) {
      if (t[j].kind == Tok::RParen) ++depth;
      else if (t[j].kind == Tok::LParen && --depth == 0) return j;
    }
    return npos;
  };

  std::vector<int> open_before(n + 1, 0), close_after(n, 0);
  std::vector<bool> union_comma(n, false);
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (t[i].kind != Tok::Tilde || union_comma[i]) continue;
    std::size_t l = i;
    while (l > 0) {
      const Tok k = t[l - 1].kind;
      if (k == Tok::Word) {
        --l;
      } else if (k == Tok::RParen) {
        const std::size_t m = match_backward(l - 1);
        if (m == npos) return std::nullopt;
        l = m;
      } else {
        break;
      }
    }
    std::size_t r = i + 1;
    while (r < n) {
      const Tok k = t[r].kind;
      if (k == Tok::Word || k == Tok::Tilde) {
        ++r;
      } else if (k == Tok::LParen) {
        const std::size_t m = match_forward(r);
        if (m == npos) return std::nullopt;
        r = m + 1;
      } else {
        break;
      }
    }
    if (l == i || t[r - 1].kind == Tok::Tilde) return std::nullopt;  // an operand is missing
    for (std::size_t j = l; j < r; ++j)
      if (t[j].kind == Tok::Tilde) union_comma[j] = true;
    const bool grouped = l > 0 && r < n && t[l - 1].kind == Tok::LParen && t[r].kind == Tok::RParen &&
                         (l < 2 || t[l - 2].kind != Tok::Word) && match_forward(l - 1) == r;
    if (!grouped) {
      ++open_before[l];
      ++close_after[r - 1];
    }
    any = true;
  }
  if (!any) return std::nullopt;
  std::string out;
  out.reserve(s.size() + 8);
  for (std::size_t j = 0; j < n; ++j) {
    out.append(std::size_t(open_before[j]), '(');
    if (union_comma[j])
      out.push_back(',');
    else
      out.append(s.substr(t[j].begin, t[j].end - t[j].begin));
    out.append(std::size_t(close_after[j]), ')');
  }
  return out;
}

}  // namespace

std::optional<std::string> rewrite_libreoffice_notation(std::string_view text) {
  std::optional<std::string> joined = join_split_prefixes(text);
  const std::string_view current = joined ? std::string_view(*joined) : text;
  if (auto unions = rewrite_unions(current)) return unions;
  return joined;
}

}  // namespace vorlane::xlsx
