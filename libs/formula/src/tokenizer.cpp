#include "vorlane/formula/tokenizer.hpp"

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

bool is_word_char(char32_t c) noexcept {
  if (c < 0x80) {
    return utf8::is_ascii_alpha(char(c)) || utf8::is_ascii_digit(char(c)) || c == '$' || c == '.' || c == '?' ||
           c == '\\' || c == '_';
  }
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

class Lexer {
 public:
  Lexer(std::string_view s, bool localized) : s_(s), loc_(localized) {}

  std::expected<std::vector<Token>, ParseError> run() {
    out_.reserve(s_.size() / 2 + 2);
    while (i_ < s_.size()) {
      if (auto err = next()) return std::unexpected(std::move(*err));
    }
    push(TokenKind::simple(Tag::Eof), s_.size(), s_.size());
    return std::move(out_);
  }

 private:
  std::string_view s_;
  bool loc_;
  std::size_t i_ = 0;
  int braces_ = 0;
  std::vector<Token> out_;

  // The byte at p, or -1 past the end.
  int at(std::size_t p) const { return p < s_.size() ? static_cast<unsigned char>(s_[p]) : -1; }
  char decimal_sep() const { return loc_ ? ',' : '.'; }

  void push(TokenKind k, std::size_t start, std::size_t end) {
    out_.push_back(Token{std::move(k), std::uint32_t(start), std::uint32_t(end)});
  }
  static ParseError fail(std::string msg, std::size_t pos) { return ParseError{std::move(msg), std::uint32_t(pos)}; }

  // Inside braces in localised notation "\" separates columns, so it ends a word.
  bool word_char_at(std::size_t p, std::size_t& len) const {
    int c = at(p);
    if (c < 0) return false;
    if (c < 0x80) {
      len = 1;
      if (c == '\\' && loc_ && braces_ > 0) return false;
      return is_word_char(char32_t(c));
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
      push(TokenKind::simple(Tag::Space), start, i_);
      return std::nullopt;
    }
    // 2. Text.
    if (c == '"') return text(start);
    // 3. Spill sign or error literal.
    if (c == '#') {
      if (!out_.empty() && out_.back().kind.tag == Tag::Word && out_.back().end == start) {
        push(TokenKind::with_text(Tag::Op, "#"), start, start + 1);
        i_ = start + 1;
        return std::nullopt;
      }
      std::string_view rest = s_.substr(start);
      for (const auto& [lit, code] : kErrorLiterals) {
        if (utf8::starts_with_ignore_ascii_case(rest, lit)) {
          TokenKind k = TokenKind::simple(Tag::Error);
          k.error = code;
          i_ = start + lit.size();
          push(std::move(k), start, i_);
          return std::nullopt;
        }
      }
      return fail("unknown error literal", start);
    }
    // 4. Quoted sheet name.
    if (c == '\'') return quoted_sheet(start);
    // 5. Trim operator ".:" or ".:.".
    if (c == '.' && at(i_ + 1) == ':') {
      TokenKind k = TokenKind::simple(Tag::Trim);
      if (at(i_ + 2) == '.' && (at(i_ + 3) == '$' || is_ascii_alnum(at(i_ + 3)))) {
        k.trim = TrimKind::All;
        i_ += 3;
      } else {
        k.trim = TrimKind::Leading;
        i_ += 2;
      }
      push(std::move(k), start, i_);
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
          TokenKind k = TokenKind::simple(Tag::Trim);
          k.trim = TrimKind::Trailing;
          i_ += 2;
          push(std::move(k), start, i_);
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
    push(TokenKind::simple(t), i_, i_ + 1);
    ++i_;
    return std::nullopt;
  }

  std::optional<ParseError> op(std::size_t n) {
    push(TokenKind::with_text(Tag::Op, std::string(s_.substr(i_, n))), i_, i_ + n);
    i_ += n;
    return std::nullopt;
  }

  std::optional<ParseError> text(std::size_t start) {
    std::string body;
    std::size_t p = start + 1;
    for (;;) {
      std::size_t q = s_.find('"', p);
      if (q == std::string_view::npos) return fail("unterminated text", start);
      body.append(s_.substr(p, q - p));
      if (at(q + 1) == '"') {
        body.push_back('"');
        p = q + 2;
        continue;
      }
      i_ = q + 1;
      break;
    }
    push(TokenKind::with_text(Tag::Text, std::move(body)), start, i_);
    return std::nullopt;
  }

  std::optional<ParseError> quoted_sheet(std::size_t start) {
    std::string name;
    std::size_t p = start + 1;
    std::size_t close;
    for (;;) {
      std::size_t q = s_.find('\'', p);
      if (q == std::string_view::npos) return fail("unterminated sheet name", start);
      name.append(s_.substr(p, q - p));
      if (at(q + 1) == '\'') {
        name.push_back('\'');
        p = q + 2;
        continue;
      }
      close = q;
      break;
    }
    if (at(close + 1) != '!') return fail("expected ! after sheet name", std::min(close + 1, s_.size()));
    TokenKind k = TokenKind::simple(Tag::Sheet);
    if (std::size_t colon = name.find(':'); colon != std::string::npos) {
      k.last = name.substr(colon + 1);
      k.has_last = true;
      name.resize(colon);
    }
    k.text = std::move(name);
    i_ = close + 2;
    push(std::move(k), start, i_);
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
        push(TokenKind::with_text(Tag::Struct, std::string(s_.substr(start + 1, p - start - 1))), start, p + 1);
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
          push(TokenKind::with_text(Tag::Word, std::string(s_.substr(start, k - start))), start, k);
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
    TokenKind tk = TokenKind::simple(Tag::Number);
    tk.number = *v;
    push(std::move(tk), start, p);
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
        TokenKind k = TokenKind::with_text(Tag::Sheet, std::string(w));
        k.last = std::string(s_.substr(e + 1, e2 - e - 1));
        k.has_last = true;
        i_ = e2 + 1;
        push(std::move(k), start, i_);
        return std::nullopt;
      }
    }
    if (at(e) == '!') {
      i_ = e + 1;
      push(TokenKind::with_text(Tag::Sheet, std::string(w)), start, i_);
      return std::nullopt;
    }
    if (at(e) == '(') {
      i_ = e + 1;
      push(TokenKind::with_text(Tag::Func, std::string(w)), start, i_);
      return std::nullopt;
    }
    if (at(e) != '[' && (utf8::eq_ignore_ascii_case(w, "TRUE") || utf8::eq_ignore_ascii_case(w, "FALSE"))) {
      TokenKind k = TokenKind::simple(Tag::Bool);
      k.boolean = utf8::eq_ignore_ascii_case(w, "TRUE");
      i_ = e;
      push(std::move(k), start, i_);
      return std::nullopt;
    }
    // A1.:B9: the "." belongs to the trim operator, not to the word.
    if (w.size() >= 2 && w.back() == '.' && at(e) == ':' && looks_like_ref_part(w.substr(0, w.size() - 1))) {
      i_ = e - 1;
      push(TokenKind::with_text(Tag::Word, std::string(w.substr(0, w.size() - 1))), start, i_);
      return std::nullopt;
    }
    i_ = e;
    push(TokenKind::with_text(Tag::Word, std::string(w)), start, i_);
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

std::expected<std::vector<Token>, ParseError> tokenize_formula(std::string_view text, bool localized) {
  return Lexer(text, localized).run();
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
