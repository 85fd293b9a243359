// Compiling number-format codes: section split, tokenizing, bracket contents and
// the per-kind normalisation that lets the renderers work on tokens alone.
#include <cmath>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/numfmt/format.hpp"

namespace vorlane::numfmt {

namespace utf8 = core::utf8;

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool is_currency(char32_t cp) noexcept {
  switch (cp) {
    case U'$': case 0xA2: case 0xA3: case 0xA5: case 0x20A9: case 0x20AA: case 0x20AB:
    case 0x20AC: case 0x20B9: case 0x20BD: case 0x0E3F:
      return true;
    default:
      return false;
  }
}

bool has_currency_char(std::string_view s) noexcept {
  for (utf8::CodePoints it(s); !it.done();)
    if (is_currency(it.next())) return true;
  return false;
}

std::uint8_t cap_count(std::size_t n) noexcept { return static_cast<std::uint8_t>(n > 255 ? 255 : n); }

// Length in bytes of the UTF-8 character starting at s[i] (malformed bytes count one).
std::size_t char_len(std::string_view s, std::size_t i) noexcept {
  std::size_t j = i;
  utf8::decode(s, j);
  return j - i;
}

void apply_bracket(FormatSection& sec, std::string_view content) {
  const std::string_view trimmed = utf8::trim(content);
  const std::string low = utf8::ascii_lowercase(trimmed);
  static constexpr std::string_view kColours[] = {"black", "blue",  "cyan",  "green",
                                                  "magenta", "red", "white", "yellow"};
  for (std::size_t k = 0; k < std::size(kColours); ++k) {
    if (low == kColours[k]) {
      sec.colour = FormatColour::named(static_cast<FormatColour::Kind>(k));
      return;
    }
  }
  if (low.starts_with("color")) {
    std::string_view rest = utf8::trim(std::string_view(low).substr(5));
    if (auto v = core::numtext::parse_u64(rest); v && *v >= 1 && *v <= 56) {
      sec.colour = FormatColour::indexed(static_cast<std::uint8_t>(*v));
      return;
    }
    // Anything else falls through to the remaining forms, none of which can match "color...".
  }
  if (!low.empty() && (low[0] == '<' || low[0] == '=' || low[0] == '>')) {
    ComparisonOp op;
    std::size_t len = 1;
    std::string_view two = std::string_view(low).substr(0, 2);
    if (two == "<=") op = ComparisonOp::LessOrEqual, len = 2;
    else if (two == ">=") op = ComparisonOp::GreaterOrEqual, len = 2;
    else if (two == "<>") op = ComparisonOp::NotEqual, len = 2;
    else if (low[0] == '<') op = ComparisonOp::Less;
    else if (low[0] == '>') op = ComparisonOp::Greater;
    else op = ComparisonOp::Equal;
    auto v = core::numtext::parse_decimal(utf8::trim(std::string_view(low).substr(len)));
    if (v && std::isfinite(*v)) {
      sec.condition_op = op;
      sec.condition_value = *v;
    }
    return;
  }
  if (!content.empty() && content[0] == '$') {
    std::string_view sym = content.substr(1);
    sym = sym.substr(0, sym.find('-'));
    if (!sym.empty()) {
      push_literal(sec.tokens, sym);
      sec.has_currency = true;
    }
    return;
  }
  if (!low.empty() && (low[0] == 'h' || low[0] == 'm' || low[0] == 's') &&
      low.find_first_not_of(low[0]) == std::string::npos) {
    DatePart p = low[0] == 'h' ? DatePart::ElapsedHours : low[0] == 'm' ? DatePart::ElapsedMinutes : DatePart::ElapsedSeconds;
    sec.tokens.push_back(FormatToken::date(p, cap_count(low.size())));
  }
  // Any other bracket ([DBNum1], [$-F800] ...) is dropped.
}

FormatToken& push(std::vector<FormatToken>& v, TokenKind k) { return v.emplace_back(FormatToken::of(k)); }

// Minutes written "m"/"mm" are told from months by their neighbours.
void resolve_minutes(std::vector<FormatToken>& t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!t[i].is_date(DatePart::Month) || t[i].count > 2) continue;
    bool minute = false;
    std::size_t j = i;
    while (j > 0 && !t[j - 1].is(TokenKind::DateTime)) --j;
    if (j > 0) {
      DatePart p = t[j - 1].part;
      minute = p == DatePart::Hour || p == DatePart::ElapsedHours;
    }
    if (!minute) {
      std::size_t k = i + 1;
      while (k < t.size() && !t[k].is(TokenKind::DateTime)) ++k;
      if (k < t.size()) minute = t[k].part == DatePart::Second || t[k].part == DatePart::ElapsedSeconds;
    }
    if (minute) t[i].part = DatePart::Minute;
  }
}

void normalise_datetime(FormatSection& s) {
  resolve_minutes(s.tokens);
  std::vector<FormatToken> out;
  out.reserve(s.tokens.size());
  const auto& in = s.tokens;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const FormatToken& t = in[i];
    if (t.is(TokenKind::Fill) || t.is(TokenKind::DateTime)) {
      out.push_back(t);
    } else if (t.is(TokenKind::DecimalPoint) && i + 1 < in.size() && in[i + 1].is(TokenKind::Digit) &&
               in[i + 1].placeholder == '0') {
      std::size_t zeros = 0;
      while (i + 1 < in.size() && in[i + 1].is(TokenKind::Digit) && in[i + 1].placeholder == '0') ++i, ++zeros;
      out.push_back(FormatToken::date(DatePart::SubSecond, cap_count(zeros)));
    } else {
      push_literal(out, format_token_text(t));
    }
  }
  s.tokens = std::move(out);
}

void keep_only(FormatSection& s, TokenKind keep) {
  std::vector<FormatToken> out;
  out.reserve(s.tokens.size());
  for (const FormatToken& t : s.tokens) {
    if (t.is(TokenKind::Fill) || t.is(keep)) out.push_back(t);
    else push_literal(out, format_token_text(t));
  }
  s.tokens = std::move(out);
}

void normalise_number(FormatSection& s) {
  const std::vector<FormatToken>& in = s.tokens;
  const std::size_t n = in.size();

  std::vector<char> digit_follows(n, 0);
  for (std::size_t i = n, next_digit = 0; i-- > 0;) {
    digit_follows[i] = static_cast<char>(next_digit);
    if (!in[i].is(TokenKind::Comma)) next_digit = in[i].is(TokenKind::Digit);
  }
  std::size_t first_digit = kNone, last_exp = kNone;
  bool exp_after_first_digit = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (in[i].is(TokenKind::Digit) && first_digit == kNone) first_digit = i;
    if (in[i].is(TokenKind::Exponent)) {
      last_exp = i;
      if (first_digit != kNone) exp_after_first_digit = true;
    }
  }
  const bool has_exp_token = last_exp != kNone;

  std::vector<FormatToken> out;
  out.reserve(n);
  bool seen_digit = false, seen_point = false, in_exp = false, in_frac = false, prev_bar = false;
  for (std::size_t i = 0; i < n; ++i) {
    const FormatToken& t = in[i];
    bool bar = false;
    switch (t.kind) {
      case TokenKind::Digit:
        out.push_back(t);
        seen_digit = true;
        break;
      case TokenKind::DecimalPoint:
        if (seen_point || in_exp) {
          push_literal(out, ".");
        } else {
          out.push_back(t);
          seen_point = true;
        }
        break;
      case TokenKind::Comma:
        if (seen_digit && digit_follows[i] && !seen_point && !in_exp) s.grouping = true;
        else if (exp_after_first_digit && seen_digit) {
        } else if (seen_digit && !digit_follows[i]) ++s.scale_count;
        else push_literal(out, ",");
        break;
      case TokenKind::Percent:
        out.push_back(t);
        ++s.percent_count;
        break;
      case TokenKind::Exponent:
        if (seen_digit && !in_exp) {
          out.push_back(t);
          s.has_exponent = true;
          in_exp = true;
        } else {
          push_literal(out, format_token_text(t));
        }
        break;
      case TokenKind::Slash: {
        bool next_ok = i + 1 < n && in[i + 1].is(TokenKind::Denominator);
        if (!next_ok) {
          std::size_t j = i + 1;
          while (j < n && in[j].is(TokenKind::Literal)) ++j;
          next_ok = j < n && in[j].is(TokenKind::Digit);
        }
        if (seen_digit && next_ok && !seen_point && !in_frac && !in_exp && !(has_exp_token && i < last_exp)) {
          out.push_back(t);
          s.is_fraction = true;
          in_frac = true;
          in_exp = false;
          bar = true;
        } else {
          push_literal(out, "/");
        }
        break;
      }
      case TokenKind::Denominator:
        if (prev_bar) out.push_back(t);
        else push_literal(out, t.text);
        break;
      case TokenKind::Fill:
      case TokenKind::TextPlaceholder:
        out.push_back(t);
        break;
      default:
        push_literal(out, format_token_text(t));
        break;
    }
    prev_bar = bar;
  }

  // Merge literals again (a fraction turns decimal points into text) and drop empty ones.
  std::vector<FormatToken> merged;
  merged.reserve(out.size());
  for (FormatToken& t : out) {
    if (t.is(TokenKind::Literal)) push_literal(merged, t.text);
    else if (t.is(TokenKind::DecimalPoint) && s.is_fraction) push_literal(merged, ".");
    else merged.push_back(std::move(t));
  }
  s.tokens = std::move(merged);
}

}  // namespace

void push_literal(std::vector<FormatToken>& tokens, std::string_view text) {
  if (text.empty()) return;
  if (!tokens.empty() && tokens.back().is(TokenKind::Literal)) tokens.back().text.append(text);
  else tokens.push_back(FormatToken::literal(std::string(text)));
}

std::string format_token_text(const FormatToken& t) {
  switch (t.kind) {
    case TokenKind::Literal:
    case TokenKind::Denominator: return t.text;
    case TokenKind::Digit: return std::string(1, t.placeholder);
    case TokenKind::DecimalPoint: return ".";
    case TokenKind::Comma: return ",";
    case TokenKind::Percent: return "%";
    case TokenKind::Exponent: return std::string{t.upper ? 'E' : 'e', t.plus ? '+' : '-'};
    case TokenKind::Slash: return "/";
    case TokenKind::Fill:
    case TokenKind::TextPlaceholder:
    case TokenKind::General:
    case TokenKind::DateTime: return {};
  }
  return {};
}

std::vector<std::string> split_format_sections(std::string_view code) {
  const std::size_t last_close = code.rfind(']');
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < code.size();) {
    const char c = code[i];
    if (c == '"') {
      out.back() += c;
      quoted = !quoted;
      ++i;
    } else if (quoted) {
      out.back() += c;
      ++i;
    } else if (c == '*' || c == '\\' || c == '_') {
      out.back() += c;
      ++i;
      if (i < code.size()) {
        std::size_t len = char_len(code, i);
        out.back().append(code.substr(i, len));
        i += len;
      }
    } else if (c == ';') {
      if (out.size() == 4) break;
      out.emplace_back();
      ++i;
    } else if (c == '[' && last_close != kNone && i < last_close) {
      std::size_t close = code.find(']', i);
      out.back().append(code.substr(i, close - i + 1));
      i = close + 1;
    } else {
      out.back() += c;
      ++i;
    }
  }
  return out;
}

FormatSection tokenize_format_section(std::string_view s) {
  FormatSection sec;
  auto& toks = sec.tokens;
  const std::size_t n = s.size();
  const std::size_t last_close = s.rfind(']');
  auto lower_at = [&](std::size_t k) { return k < n ? utf8::ascii_lower(s[k]) : '\0'; };
  auto run_end = [&](std::size_t i) {
    const char l = utf8::ascii_lower(s[i]);
    std::size_t j = i + 1;
    while (j < n && utf8::ascii_lower(s[j]) == l) ++j;
    return j;
  };

  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      std::size_t start = i;
      if (is_currency(utf8::decode(s, i))) sec.has_currency = true;
      push_literal(toks, s.substr(start, i - start));
      continue;
    }
    switch (c) {
      case '"': {
        std::size_t close = s.find('"', i + 1);
        std::size_t end = close == kNone ? n : close;
        std::string_view text = s.substr(i + 1, end - i - 1);
        if (has_currency_char(text)) sec.has_currency = true;
        push_literal(toks, text);
        i = close == kNone ? n : close + 1;
        break;
      }
      case '#': case '0': case '?':
        toks.push_back(FormatToken::digit(c));
        ++i;
        break;
      case '.': push(toks, TokenKind::DecimalPoint); ++i; break;
      case ',': push(toks, TokenKind::Comma); ++i; break;
      case '%': push(toks, TokenKind::Percent); ++i; break;
      case '@': push(toks, TokenKind::TextPlaceholder); ++i; break;
      case '/': {
        push(toks, TokenKind::Slash);
        ++i;
        if (i < n && s[i] >= '1' && s[i] <= '9') {
          std::size_t j = i;
          while (j < n && utf8::is_ascii_digit(s[j])) ++j;
          FormatToken& d = push(toks, TokenKind::Denominator);
          d.text = std::string(s.substr(i, j - i));
          i = j;
        }
        break;
      }
      case '*': {
        ++i;
        if (i < n) {
          push(toks, TokenKind::Fill).fill = utf8::decode(s, i);
        }
        break;
      }
      case '\\': {
        ++i;
        if (i < n) {
          std::size_t start = i;
          if (is_currency(utf8::decode(s, i))) sec.has_currency = true;
          push_literal(toks, s.substr(start, i - start));
        }
        break;
      }
      case '_':
        ++i;
        if (i < n) {
          i += char_len(s, i);
          push_literal(toks, " ");
        }
        break;
      case '[':
        if (last_close != kNone && i < last_close) {
          std::size_t close = s.find(']', i);
          apply_bracket(sec, s.substr(i + 1, close - i - 1));
          i = close + 1;
        } else {
          push_literal(toks, "[");
          ++i;
        }
        break;
      case '$':
        push_literal(toks, "$");
        sec.has_currency = true;
        ++i;
        break;
      default: {
        const char l = utf8::ascii_lower(c);
        if (l == 'e' && i + 1 < n && (s[i + 1] == '+' || s[i + 1] == '-')) {
          FormatToken& t = push(toks, TokenKind::Exponent);
          t.upper = c == 'E';
          t.plus = s[i + 1] == '+';
          i += 2;
        } else if (l == 'a' && i + 2 < n && s[i + 1] == '/' && lower_at(i + 2) == 'p') {
          FormatToken& t = toks.emplace_back(FormatToken::date(DatePart::AmPmLetters, 0));
          t.am = c;
          t.pm = s[i + 2];
          i += 3;
        } else if (l == 'a' && i + 4 < n && lower_at(i + 1) == 'm' && s[i + 2] == '/' && lower_at(i + 3) == 'p' &&
                   lower_at(i + 4) == 'm') {
          toks.push_back(FormatToken::date(DatePart::AmPm, 0));
          i += 5;
        } else if (l == 'g' && utf8::starts_with_ignore_ascii_case(s.substr(i), "general")) {
          push(toks, TokenKind::General);
          i += 7;
        } else if (l == 'y' || l == 'e' || l == 'm' || l == 'd' || l == 'h' || l == 's') {
          std::size_t j = run_end(i);
          std::uint8_t count = cap_count(j - i);
          DatePart p = l == 'm' ? DatePart::Month : l == 'd' ? DatePart::Day : l == 'h' ? DatePart::Hour
                     : l == 's' ? DatePart::Second : DatePart::Year;
          if (l == 'e') count = 4;
          toks.push_back(FormatToken::date(p, count));
          i = j;
        } else {
          push_literal(toks, s.substr(i, 1));
          ++i;
        }
        break;
      }
    }
  }
  return sec;
}

void classify_format_section(FormatSection& s) {
  bool date = false, general = false, digit = false, text = false, fill = false;
  for (const FormatToken& t : s.tokens) {
    switch (t.kind) {
      case TokenKind::DateTime: date = true; break;
      case TokenKind::General: general = true; break;
      case TokenKind::Digit: digit = true; break;
      case TokenKind::TextPlaceholder: text = true; break;
      case TokenKind::Fill: fill = true; break;
      default: break;
    }
  }
  s.has_text_placeholder = text;
  s.has_fill = fill;
  if (date) {
    s.kind = SectionKind::DateTime;
    normalise_datetime(s);
  } else if (general) {
    s.kind = SectionKind::General;
    keep_only(s, TokenKind::General);
  } else if (digit || !text) {
    s.kind = SectionKind::Number;
    s.has_digits = digit;
    normalise_number(s);
  } else {
    s.kind = SectionKind::Text;
    keep_only(s, TokenKind::TextPlaceholder);
  }
}

bool FormatSection::condition_holds(double x) const noexcept {
  const double v = condition_value;
  switch (condition_op) {
    case ComparisonOp::Equal: return x == v;
    case ComparisonOp::NotEqual: return x != v;
    case ComparisonOp::Less: return x < v;
    case ComparisonOp::LessOrEqual: return x <= v;
    case ComparisonOp::Greater: return x > v;
    case ComparisonOp::GreaterOrEqual: return x >= v;
    case ComparisonOp::None: return false;
  }
  return false;
}

bool FormatSection::has_date_part() const noexcept {
  for (const FormatToken& t : tokens)
    if (t.is_date(DatePart::Year) || t.is_date(DatePart::Month) || t.is_date(DatePart::Day)) return true;
  return false;
}

SharedNumberFormat compile_number_format(std::string_view code) {
  NumberFormat f;
  f.code = std::string(code);
  const std::string_view trimmed = utf8::trim(code);
  if (trimmed.empty() || utf8::eq_ignore_ascii_case(trimmed, "general") || trimmed == "checkbox" ||
      (code.size() >= 256 && utf8::count_code_points(code) >= 256)) {
    f.is_general = true;
    return core::make_rc<NumberFormat>(std::move(f));
  }
  for (const std::string& text : split_format_sections(code)) {
    FormatSection s = tokenize_format_section(text);
    classify_format_section(s);
    f.sections.push_back(std::move(s));
  }
  const std::size_t n = f.sections.size();
  if (n == 4 || f.sections.back().kind == SectionKind::Text) {
    f.text_section = n - 1;
    f.numeric_sections = n - 1;
  } else {
    f.numeric_sections = n;
  }
  return core::make_rc<NumberFormat>(std::move(f));
}

}  // namespace vorlane::numfmt
