#include "vorlane/formula/tokenizer.hpp"

#include "lexer.hpp"

#include <unicode/uchar.h>

#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::formula {

namespace utf8 = core::utf8;
using Tag = TokenKind::Tag;

namespace {

constexpr std::array<bool, 128> kAsciiWordChars = [] {
  std::array<bool, 128> t{};
  for (int c = 0; c < 128; ++c)
    t[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '.' ||
           c == '?' || c == '\\' || c == '_';
  return t;
}();

}  // namespace

bool is_word_char(char32_t c) noexcept {
  if (c < 0x80) return kAsciiWordChars[c];
  if (utf8::is_alphabetic(c)) return true;
  auto t = u_charType(static_cast<UChar32>(c));
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

namespace {

constexpr std::array<std::pair<std::string_view, core::CellError>, 10> kErrorLiterals = {{
    {"#NULL!", core::CellError::Null},
    {"#DIV/0!", core::CellError::Div0},
    {"#VALUE!", core::CellError::Value},
    {"#REF!", core::CellError::Ref},
    {"#NAME?", core::CellError::Name},
    {"#NUM!", core::CellError::Num},
    {"#N/A", core::CellError::NA},
    {"#GETTING_DATA", core::CellError::GettingData},
    {"#SPILL!", core::CellError::Spill},
    {"#CALC!", core::CellError::Calc},
}};

bool is_ascii_alnum(int c) {
  return c >= 0 && (utf8::is_ascii_alpha(char(c)) || utf8::is_ascii_digit(char(c)));
}

// The shape of a cell, column or row as written in a reference: an optional "$",
// then one to three ASCII letters followed by nothing or by an optional "$" and
// digits, or digits alone.
bool looks_like_ref_part(std::string_view w) {
  std::size_t i = 0;
  if (i < w.size() && w[i] == '$') ++i;
  std::size_t letters = 0;
  while (i < w.size() && utf8::is_ascii_alpha(w[i])) ++i, ++letters;
  if (letters > 3) return false;
  if (letters > 0) {
    if (i == w.size()) return true;
    if (w[i] == '$') ++i;
  }
  std::size_t digits = 0;
  while (i < w.size() && utf8::is_ascii_digit(w[i])) ++i, ++digits;
  return digits > 0 && i == w.size();
}

bool is_single_cell(std::string_view w) {
  auto s = core::scan_cell_a1(w);
  return s && s->rest.empty();
}

using detail::RawToken;

class Lexer {
 public:
  Lexer(std::string_view s, bool localized, std::vector<RawToken>& out) : s_(s), loc_(localized), out_(out) {}

  std::optional<ParseError> run() {
    while (i_ < s_.size()) {
      if (auto err = next()) return err;
    }
    push(Tag::Eof, s_.size(), s_.size());
    return std::nullopt;
  }

 private:
  std::string_view s_;
  bool loc_;
  std::size_t i_ = 0;
  int braces_ = 0;
  std::vector<RawToken>& out_;

  // The byte at p, or -1 past the end.
  int at(std::size_t p) const { return p < s_.size() ? static_cast<unsigned char>(s_[p]) : -1; }
  char decimal_sep() const { return loc_ ? ',' : '.'; }

  RawToken& push(Tag tag, std::size_t start, std::size_t end, std::string_view text = {}) {
    RawToken& t = out_.emplace_back();
    t.tag = tag;
    t.start = std::uint32_t(start);
    t.end = std::uint32_t(end);
    t.text = text;
    return t;
  }
  static ParseError fail(std::string msg, std::size_t pos) { return ParseError{std::move(msg), std::uint32_t(pos)}; }

  // Inside braces in localised notation "\" separates columns, so it ends a word.
  bool word_char_at(std::size_t p, std::size_t& len) const {
    int c = at(p);
    if (c < 0) return false;
    if (c < 0x80) {
      len = 1;
      if (c == '\\' && loc_ && braces_ > 0) return false;
      return kAsciiWordChars[std::size_t(c)];
    }
    std::size_t q = p;
    char32_t cp = utf8::decode(s_, q);
    len = q - p;
    return is_word_char(cp);
  }
  std::size_t word_end(std::size_t p) const {
    std::size_t len = 0;
    while (word_char_at(p, len)) p += len;
    return p;
  }

  std::optional<ParseError> next() {
    const std::size_t start = i_;
    const int c = at(i_);
    // 1. Whitespace.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      while (at(i_) == ' ' || at(i_) == '\t' || at(i_) == '\n' || at(i_) == '\r') ++i_;
      push(Tag::Space, start, i_);
      return std::nullopt;
    }
    // 2. Text.
    if (c == '"') return text(start);
    // 3. Spill sign or error literal.
    if (c == '#') {
      if (!out_.empty() && out_.back().tag == Tag::Word && out_.back().end == start) {
        push(Tag::Op, start, start + 1, s_.substr(start, 1));
        i_ = start + 1;
        return std::nullopt;
      }
      std::string_view rest = s_.substr(start);
      for (const auto& [lit, code] : kErrorLiterals) {
        if (utf8::starts_with_ignore_ascii_case(rest, lit)) {
          i_ = start + lit.size();
          push(Tag::Error, start, i_).error = code;
          return std::nullopt;
        }
      }
      return fail("unknown error literal", start);
    }
    // 4. Quoted sheet name.
    if (c == '\'') return quoted_sheet(start);
    // 5. Trim operator ".:" or ".:.".
    if (c == '.' && at(i_ + 1) == ':') {
      TrimKind kind = TrimKind::Leading;
      if (at(i_ + 2) == '.' && (at(i_ + 3) == '$' || is_ascii_alnum(at(i_ + 3)))) {
        kind = TrimKind::All;
        i_ += 3;
      } else {
        i_ += 2;
      }
      push(Tag::Trim, start, i_).trim = kind;
      return std::nullopt;
    }
    // 6. Bracketed structured-reference part.
    if (c == '[') return bracket(start);
    // 7. Number.
    if (utf8::is_ascii_digit(char(c)) || (c == decimal_sep() && c >= 0 && utf8::is_ascii_digit(char(at(i_ + 1)))))
      return number(start);
    // 8. Parentheses and braces.
    switch (c) {
      case '(': return single(Tag::LParen);
      case ')': return single(Tag::RParen);
      case '{':
        ++braces_;
        return single(Tag::LBrace);
      case '}':
        if (braces_ > 0) --braces_;
        return single(Tag::RBrace);
      default: break;
    }
    // 9. Array column separator.
    if (braces_ > 0 && c == (loc_ ? '\\' : ',')) return single(Tag::Comma);
    // 10. Operators and separators.
    switch (c) {
      case '%':
      case '&':
      case '*':
      case '+':
      case '-':
      case '/':
      case '=':
      case '@':
      case '^': return op(1);
      case '<': return op(at(i_ + 1) == '=' || at(i_ + 1) == '>' ? 2 : 1);
      case '>': return op(at(i_ + 1) == '=' ? 2 : 1);
      case ':':
        if (at(i_ + 1) == '.' && (at(i_ + 2) == '$' || is_ascii_alnum(at(i_ + 2)))) {
          i_ += 2;
          push(Tag::Trim, start, i_).trim = TrimKind::Trailing;
          return std::nullopt;
        }
        return single(Tag::Colon);
      case ',':
        if (!loc_) return single(Tag::Comma);
        break;
      case ';':
        if (loc_ && braces_ == 0) return single(Tag::Comma);
        return single(Tag::Semicolon);
      default: break;
    }
    // 11. Word.
    std::size_t len = 0;
    if (word_char_at(i_, len)) return word(start);
    // 12. Anything else.
    std::size_t q = i_;
    char32_t cp = utf8::decode(s_, q);
    std::string ch;
    utf8::append(ch, cp);
    return fail(fmt::format("unexpected character `{}`", ch), start);
  }

  std::optional<ParseError> single(Tag t) {
    push(t, i_, i_ + 1);
    ++i_;
    return std::nullopt;
  }

  std::optional<ParseError> op(std::size_t n) {
    push(Tag::Op, i_, i_ + n, s_.substr(i_, n));
    i_ += n;
    return std::nullopt;
  }

  std::optional<ParseError> text(std::size_t start) {
    std::size_t p = start + 1;
    bool escaped = false;
    for (;;) {
      std::size_t q = s_.find('"', p);
      if (q == std::string_view::npos) return fail("unterminated text", start);
      if (at(q + 1) == '"') {
        escaped = true;
        p = q + 2;
        continue;
      }
      i_ = q + 1;
      break;
    }
    push(Tag::Text, start, i_, s_.substr(start + 1, i_ - start - 2)).escaped = escaped;
    return std::nullopt;
  }

  std::optional<ParseError> quoted_sheet(std::size_t start) {
    std::size_t p = start + 1;
    std::size_t close;
    bool escaped = false;
    for (;;) {
      std::size_t q = s_.find('\'', p);
      if (q == std::string_view::npos) return fail("unterminated sheet name", start);
      if (at(q + 1) == '\'') {
        escaped = true;
        p = q + 2;
        continue;
      }
      close = q;
      break;
    }
    if (at(close + 1) != '!') return fail("expected ! after sheet name", std::min(close + 1, s_.size()));
    // Doubled apostrophes never hold a ":", so the 3-D split can be made on the text as written.
    std::string_view name = s_.substr(start + 1, close - start - 1);
    i_ = close + 2;
    RawToken& t = push(Tag::Sheet, start, i_, name);
    t.escaped = escaped;
    if (std::size_t colon = name.find(':'); colon != std::string_view::npos) {
      t.text = name.substr(0, colon);
      t.last = name.substr(colon + 1);
      t.has_last = true;
    }
    return std::nullopt;
  }

  std::optional<ParseError> bracket(std::size_t start) {
    int depth = 1;
    std::size_t p = start + 1;
    while (p < s_.size()) {
      char ch = s_[p];
      if (ch == '\'') {
        p += 2;
        continue;
      }
      if (ch == '[') {
        ++depth;
      } else if (ch == ']' && --depth == 0) {
        push(Tag::Struct, start, p + 1, s_.substr(start + 1, p - start - 1));
        i_ = p + 1;
        return std::nullopt;
      }
      ++p;
    }
    return fail("unbalanced [", start);
  }

  std::optional<ParseError> number(std::size_t start) {
    std::size_t p = start;
    while (utf8::is_ascii_digit(char(at(p)))) ++p;
    const std::size_t k = p;
    // 1:3, 1:$3, 1.:3 and 1:.3 are row ranges: the digits are a row number, not a number.
    if (k > start) {
      std::size_t q = k;
      bool colon = false;
      if (at(q) == ':') {
        ++q;
        colon = true;
      } else if (at(q) == '.' && at(q + 1) == ':') {
        q += 2;
        colon = true;
      }
      if (colon) {
        if (at(q) == '.') ++q;
        if (at(q) == '$') ++q;
        if (utf8::is_ascii_digit(char(at(q)))) {
          push(Tag::Word, start, k, s_.substr(start, k - start));
          i_ = k;
          return std::nullopt;
        }
      }
    }
    if (at(p) == decimal_sep()) {
      ++p;
      while (utf8::is_ascii_digit(char(at(p)))) ++p;
    }
    if (at(p) == 'e' || at(p) == 'E') {
      std::size_t q = p + 1;
      if (at(q) == '+' || at(q) == '-') ++q;
      if (utf8::is_ascii_digit(char(at(q)))) {
        while (utf8::is_ascii_digit(char(at(q)))) ++q;
        p = q;
      }
    }
    std::string_view written = s_.substr(start, p - start);
    std::string canon(written);
    if (loc_) {
      for (char& ch : canon)
        if (ch == ',') ch = '.';
    }
    auto v = core::numtext::parse_unsigned_decimal(canon);
    if (!v) return fail(fmt::format("bad number `{}`", written), start);
    push(Tag::Number, start, p).number = *v;
    i_ = p;
    return std::nullopt;
  }

  std::optional<ParseError> word(std::size_t start) {
    const std::size_t e = word_end(start);
    std::string_view w = s_.substr(start, e - start);
    // Jan:Mar!A1: a 3-D sheet prefix. A first word that is a cell is never an
    // unquoted sheet name, so A1:Sheet2!B2 stays a range between two references.
    if (at(e) == ':' && !is_single_cell(w)) {
      std::size_t e2 = word_end(e + 1);
      if (e2 > e + 1 && at(e2) == '!') {
        i_ = e2 + 1;
        RawToken& t = push(Tag::Sheet, start, i_, w);
        t.last = s_.substr(e + 1, e2 - e - 1);
        t.has_last = true;
        return std::nullopt;
      }
    }
    if (at(e) == '!') {
      i_ = e + 1;
      push(Tag::Sheet, start, i_, w);
      return std::nullopt;
    }
    if (at(e) == '(') {
      i_ = e + 1;
      push(Tag::Func, start, i_, w);
      return std::nullopt;
    }
    if (at(e) != '[' && (utf8::eq_ignore_ascii_case(w, "TRUE") || utf8::eq_ignore_ascii_case(w, "FALSE"))) {
      i_ = e;
      push(Tag::Bool, start, i_).boolean = utf8::eq_ignore_ascii_case(w, "TRUE");
      return std::nullopt;
    }
    // A1.:B9: the "." belongs to the trim operator, not to the word.
    if (w.size() >= 2 && w.back() == '.' && at(e) == ':' && looks_like_ref_part(w.substr(0, w.size() - 1))) {
      i_ = e - 1;
      push(Tag::Word, start, i_, w.substr(0, w.size() - 1));
      return std::nullopt;
    }
    i_ = e;
    push(Tag::Word, start, i_, w);
    return std::nullopt;
  }
};

void append_debug_string(std::string& out, std::string_view s) {
  out.push_back('"');
  std::size_t p = 0;
  while (p < s.size()) {
    std::size_t q = p;
    char32_t cp = utf8::decode(s, q);
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case 0: out += "\\0"; break;
      default:
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
          out += fmt::format("\\u{{{:x}}}", std::uint32_t(cp));
        else
          out.append(s.substr(p, q - p));
    }
    p = q;
  }
  out.push_back('"');
}

// Shortest text that reads back to the same value, ".0" after whole numbers,
// exponent form at 1e16 and above or below 1e-4.
std::string debug_number(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  char buf[64];
  double a = std::fabs(x);
  if (a != 0 && (a >= 1e16 || a < 1e-4)) {
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    std::size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    std::string_view ex = std::string_view(s).substr(e + 1);
    bool neg = !ex.empty() && ex[0] == '-';
    if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) ex.remove_prefix(1);
    while (ex.size() > 1 && ex[0] == '0') ex.remove_prefix(1);
    return mant + "e" + (neg ? "-" : "") + std::string(ex);
  }
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::string_view error_variant_name(core::CellError e) {
  static constexpr std::string_view kNames[] = {"Null", "Div0", "Value",  "Ref",  "Name", "Num",
                                                "NA",   "GettingData", "Spill", "Calc", "Circ"};
  return kNames[static_cast<std::size_t>(e)];
}

std::string_view tag_name(Tag t) {
  static constexpr std::string_view kNames[] = {"Number", "Text",   "Bool",   "Error",  "Word",      "Sheet", "Func",
                                                "Struct", "Op",     "LParen", "RParen", "LBrace",    "RBrace", "Comma",
                                                "Semicolon", "Colon", "Trim",  "Space",  "Eof"};
  return kNames[static_cast<std::size_t>(t)];
}

}  // namespace

namespace detail {

namespace {
std::string undouble(std::string_view s, char quote) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    if (s[i] == quote && i + 1 < s.size() && s[i + 1] == quote) ++i;
  }
  return out;
}
}  // namespace

std::string RawToken::text_value() const {
  if (!escaped) return std::string(text);
  return undouble(text, tag == Tag::Text ? '"' : '\'');
}

std::string RawToken::last_value() const { return escaped ? undouble(last, '\'') : std::string(last); }

std::optional<ParseError> lex_formula(std::string_view text, bool localized, std::vector<RawToken>& out) {
  return Lexer(text, localized, out).run();
}

TokenKind to_token_kind(const RawToken& t) {
  TokenKind k;
  k.tag = t.tag;
  k.boolean = t.boolean;
  k.has_last = t.has_last;
  k.error = t.error;
  k.trim = t.trim;
  k.number = t.number;
  k.text = t.text_value();
  if (t.has_last) k.last = t.last_value();
  return k;
}

}  // namespace detail

std::expected<std::vector<Token>, ParseError> tokenize_formula(std::string_view text, bool localized) {
  std::vector<RawToken> raw;
  raw.reserve(text.size() / 2 + 2);
  if (auto err = detail::lex_formula(text, localized, raw)) return std::unexpected(std::move(*err));
  std::vector<Token> out;
  out.reserve(raw.size());
  for (const RawToken& t : raw) out.push_back(Token{detail::to_token_kind(t), t.start, t.end});
  return out;
}

bool tokens_equal(const TokenKind& a, const TokenKind& b) noexcept {
  if (a.tag != b.tag) return false;
  switch (a.tag) {
    case Tag::Number: return a.number == b.number;
    case Tag::Bool: return a.boolean == b.boolean;
    case Tag::Error: return a.error == b.error;
    case Tag::Trim: return a.trim == b.trim;
    case Tag::Sheet: return a.text == b.text && a.has_last == b.has_last && (!a.has_last || a.last == b.last);
    case Tag::Text:
    case Tag::Word:
    case Tag::Func:
    case Tag::Struct:
    case Tag::Op: return a.text == b.text;
    default: return true;
  }
}

std::string token_debug_text(const TokenKind& k) {
  std::string out(tag_name(k.tag));
  switch (k.tag) {
    case Tag::Number: out += "(" + debug_number(k.number) + ")"; break;
    case Tag::Bool: out += k.boolean ? "(true)" : "(false)"; break;
    case Tag::Error: out += "(" + std::string(error_variant_name(k.error)) + ")"; break;
    case Tag::Trim:
      out += k.trim == TrimKind::Leading ? "(Leading)" : k.trim == TrimKind::Trailing ? "(Trailing)" : "(All)";
      break;
    case Tag::Sheet:
      out += "(";
      append_debug_string(out, k.text);
      if (k.has_last) {
        out += ", Some(";
        append_debug_string(out, k.last);
        out += "))";
      } else {
        out += ", None)";
      }
      break;
    case Tag::Text:
    case Tag::Word:
    case Tag::Func:
    case Tag::Struct:
    case Tag::Op:
      out += "(";
      append_debug_string(out, k.text);
      out += ")";
      break;
    default: break;
  }
  return out;
}

std::string token_display(const TokenKind& k) {
  switch (k.tag) {
    case Tag::RParen: return "`)`";
    case Tag::Comma: return "`,`";
    case Tag::Eof: return "end of formula";
    default: return token_debug_text(k);
  }
}

}  // namespace vorlane::formula
