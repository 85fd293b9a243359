// Rendering a non-negative number with one Number section: digit placeholders, grouping,
// scaling, percent, scientific notation and fractions.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/numfmt/digits.hpp"
#include "vorlane/numfmt/render.hpp"

namespace vorlane::numfmt {

namespace {

// Per-token texts of one rendering, kept as spans of one buffer so that rendering does not
// allocate per token. Reused across calls on a thread.
struct Outputs {
  struct Span {
    std::uint32_t off = 0, len = 0;
    bool set = false;
  };
  std::string buf;
  std::vector<Span> out, before, repl;
  // Placeholder positions by role, and a work text for one placeholder.
  std::vector<std::size_t> int_ph, frac_ph, exp_ph, whole_ph, num_ph, den_ph;
  std::string tmp;

  void reset(std::size_t n) {
    buf.clear();
    out.assign(n, {});
    before.assign(n, {});
    repl.assign(n, {});
    for (auto* v : {&int_ph, &frac_ph, &exp_ph, &whole_ph, &num_ph, &den_ph}) v->clear();
  }
  Span put(std::string_view s) {
    Span sp{static_cast<std::uint32_t>(buf.size()), static_cast<std::uint32_t>(s.size()), true};
    buf.append(s);
    return sp;
  }
  std::string_view view(Span s) const { return std::string_view(buf).substr(s.off, s.len); }
};

using Tokens = std::vector<FormatToken>;
using Indices = std::vector<std::size_t>;

// Writes the outputs of integer-style placeholders, filled from the right; the leftmost
// takes every digit left over so none are lost.
void fill_integer_digits(const Tokens& toks, std::span<const std::size_t> ph, std::string_view digits,
                         bool grouping, bool force_zero, Outputs& o) {
  std::size_t remaining = digits.size();
  std::size_t pos = 0;  // characters counted from the right, fillers included
  std::string& tmp = o.tmp;  // built right to left
  for (std::size_t k = ph.size(); k-- > 0;) {
    tmp.clear();
    auto emit = [&](char ch, bool space) {
      if (grouping && pos > 0 && pos % 3 == 0) tmp.push_back(space ? ' ' : ',');
      tmp.push_back(ch);
      ++pos;
    };
    const char pc = toks[ph[k]].placeholder;
    if (remaining > 0) {
      std::size_t take = k == 0 ? remaining : 1;
      while (take-- > 0) emit(digits[--remaining], false);
    } else if (force_zero && k + 1 == ph.size() && digits.empty()) {
      emit('0', false);
    } else if (pc == '0') {
      emit('0', false);
    } else if (pc == '?') {
      emit(' ', true);
    }
    std::reverse(tmp.begin(), tmp.end());
    o.out[ph[k]] = o.put(tmp);
  }
}

void fill_fraction_digits(const Tokens& toks, const Indices& ph, std::string_view frac, Outputs& o) {
  const std::size_t last_nonzero = frac.find_last_not_of('0');
  for (std::size_t k = 0; k < ph.size(); ++k) {
    if (last_nonzero != std::string_view::npos && k <= last_nonzero && k < frac.size()) {
      o.out[ph[k]] = o.put(frac.substr(k, 1));
    } else {
      const char pc = toks[ph[k]].placeholder;
      o.out[ph[k]] = o.put(pc == '0' ? "0" : pc == '?' ? " " : "");
    }
  }
}

std::string grouped(std::string_view digits) {
  std::string s;
  s.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) s.push_back(',');
    s.push_back(digits[i]);
  }
  return s;
}

bool only_zeros(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

// Clears or blanks the outputs of tokens from..to (inclusive).
void blank_token_range(const Tokens& toks, std::size_t from, std::size_t to, bool spaces, Outputs& o) {
  for (std::size_t i = from; i <= to && i < toks.size(); ++i) {
    const FormatToken& t = toks[i];
    std::size_t width = 0;
    switch (t.kind) {
      case TokenKind::Literal:
      case TokenKind::Denominator: width = core::utf8::count_code_points(t.text); break;
      case TokenKind::Digit:
      case TokenKind::Slash: width = 1; break;
      default: continue;
    }
    auto sp = o.put(spaces ? std::string(width, ' ') : std::string());
    (t.is(TokenKind::Literal) ? o.repl : o.out)[i] = sp;
  }
}

// Integer digits with no integer placeholder go in front of the point (or exponent).
void place_bare_integer(const FormatSection& s, std::size_t point, std::size_t exp, const std::string& integer,
                        Outputs& o) {
  if (integer.empty()) return;
  std::size_t at = point != std::string::npos ? point : exp;
  if (at == std::string::npos) return;
  o.before[at] = o.put(s.grouping ? grouped(integer) : integer);
}

double fixed_denominator(std::string_view digits) {
  constexpr std::uint64_t kMax = 1'000'000'000;
  auto v = core::numtext::parse_u64(digits);
  if (!v || *v > kMax) return static_cast<double>(kMax);
  return *v == 0 ? 1.0 : static_cast<double>(*v);
}

bool any_placeholder(const Tokens& toks, std::span<const std::size_t> ph, char c) {
  return std::any_of(ph.begin(), ph.end(), [&](std::size_t i) { return toks[i].placeholder == c; });
}

// Returns the zero flag.
bool render_fraction(const FormatSection& s, double u, Outputs& o) {
  const Tokens& toks = s.tokens;
  const std::size_t n = toks.size();
  std::size_t bar = 0;
  while (bar < n && !toks[bar].is(TokenKind::Slash)) ++bar;
  if (bar == n) return false;
  std::size_t nd = bar;
  while (nd > 0 && !toks[nd - 1].is(TokenKind::Digit)) --nd;
  if (nd == 0) return false;  // no digit before the bar: nothing to render
  const std::size_t num_end = nd - 1;
  std::size_t num_start = num_end;
  while (num_start > 0 && toks[num_start - 1].is(TokenKind::Digit)) --num_start;

  Indices& whole_ph = o.whole_ph;
  Indices& num_ph = o.num_ph;
  Indices& den_ph = o.den_ph;
  for (std::size_t i = 0; i < num_start; ++i)
    if (toks[i].is(TokenKind::Digit)) whole_ph.push_back(i);
  for (std::size_t i = num_start; i <= num_end; ++i) num_ph.push_back(i);
  const bool fixed = bar + 1 < n && toks[bar + 1].is(TokenKind::Denominator);
  std::size_t den_end = bar + 1;
  if (!fixed) {
    std::size_t j = bar + 1;
    while (j < n && toks[j].is(TokenKind::Literal)) ++j;
    while (j < n && toks[j].is(TokenKind::Digit)) den_ph.push_back(j++);
    den_end = den_ph.empty() ? bar : den_ph.back();
  }

  const bool mixed = !whole_ph.empty();
  double whole = 0;
  if (mixed) {
    whole = std::floor(u);
    u -= whole;
  }
  double num = 0, den = 1;
  if (fixed) {
    den = fixed_denominator(toks[bar + 1].text);
    num = std::round(u * den);  // half away from zero
  } else {
    const std::size_t k = std::clamp<std::size_t>(den_ph.size(), 1, 7);
    std::uint64_t maxden = 1;
    for (std::size_t i = 0; i < k; ++i) maxden *= 10;
    maxden -= 1;
    if (u == 0) {
      num = 0, den = 1;
    } else if (u >= 1e15) {
      num = std::round(u), den = 1;
    } else {
      std::uint64_t h1 = 1, h2 = 0, k1 = 0, k2 = 1;
      double r = u;
      for (int it = 0; it < 64; ++it) {
        const double af = std::floor(r);
        if (af > 1e15) break;
        const auto a = static_cast<std::uint64_t>(af);
        unsigned __int128 h = static_cast<unsigned __int128>(a) * h1 + h2;
        unsigned __int128 kk = static_cast<unsigned __int128>(a) * k1 + k2;
        if (h > std::numeric_limits<std::uint64_t>::max() || kk > maxden) break;
        h2 = h1, k2 = k1;
        h1 = static_cast<std::uint64_t>(h), k1 = static_cast<std::uint64_t>(kk);
        r -= af;
        if (r < 1e-12) break;
        r = 1 / r;
      }
      num = static_cast<double>(h1), den = static_cast<double>(k1);
      if (k1 > 0) {
        const std::uint64_t t = (maxden - k2) / k1;
        const double hs = static_cast<double>(static_cast<unsigned __int128>(t) * h1 + h2);
        const double ks = static_cast<double>(static_cast<unsigned __int128>(t) * k1 + k2);
        if (std::fabs(num / den - u) > std::fabs(hs / ks - u)) num = hs, den = ks;
      } else {
        den = 1;
      }
    }
  }
  if (mixed && num >= den) {
    whole += std::floor(num / den);
    num = std::fmod(num, den);
  }
  const std::string whole_text = whole >= 1 ? integer_digits(whole) : std::string();
  const bool q_whole = any_placeholder(toks, whole_ph, '?');
  const bool q_num = any_placeholder(toks, num_ph, '?');

  if (mixed && num == 0 && !any_placeholder(toks, num_ph, '0')) {
    fill_integer_digits(toks, whole_ph, whole_text, s.grouping, true, o);
    blank_token_range(toks, whole_ph.back() + 1, den_end, q_whole || q_num || any_placeholder(toks, den_ph, '?'), o);
    return false;
  }
  if (mixed) {
    const bool fz = toks[whole_ph.back()].placeholder != '#' && whole_text.empty() && num == 0;
    fill_integer_digits(toks, whole_ph, whole_text, s.grouping, fz, o);
    bool shows_digit = false;
    for (std::size_t i : whole_ph) {
      auto v = o.view(o.out[i]);
      shows_digit |= v.find_first_of("0123456789") != std::string_view::npos;
    }
    if (!shows_digit && num_start > 0) blank_token_range(toks, whole_ph.back() + 1, num_start - 1, q_whole || q_num, o);
  }
  fill_integer_digits(toks, num_ph, integer_digits(num), false, true, o);
  o.out[bar] = o.put("/");
  const std::string den_digits = integer_digits(den);
  if (fixed) {
    o.out[bar + 1] = o.put(den_digits);
  } else if (!den_ph.empty()) {
    std::size_t zeros = 0;
    for (std::size_t i : den_ph) zeros += toks[i].placeholder == '0';
    std::string text;
    if (zeros > den_digits.size()) text.assign(zeros - den_digits.size(), '0');
    text += den_digits;
    std::size_t next = 0;
    for (std::size_t k = 0; k < den_ph.size(); ++k) {
      const bool last = k + 1 == den_ph.size();
      if (next < text.size()) {
        std::size_t take = last ? text.size() - next : 1;
        o.out[den_ph[k]] = o.put(std::string_view(text).substr(next, take));
        next += take;
      } else {
        const char pc = toks[den_ph[k]].placeholder;
        o.out[den_ph[k]] = o.put(pc == '0' ? "0" : pc == '?' ? " " : "");
      }
    }
  }
  return false;
}

}  // namespace

SectionText render_number_section(const FormatSection& s, double x) {
  static thread_local Outputs o;
  const Tokens& toks = s.tokens;
  const std::size_t n = toks.size();
  o.reset(n);

  double u = x;
  if (s.percent_count >= 1 && !s.has_exponent) u *= std::pow(100.0, std::min(s.percent_count, 20));
  if (s.scale_count >= 1) u /= std::pow(1000.0, std::min(s.scale_count, 110));
  if (!std::isfinite(u)) u = std::numeric_limits<double>::max();

  bool zero = false;
  if (s.is_fraction) {
    zero = render_fraction(s, u, o);
  } else {
    std::size_t point = std::string::npos, exp = std::string::npos;
    for (std::size_t i = 0; i < n; ++i) {
      if (toks[i].is(TokenKind::DecimalPoint) && point == std::string::npos) point = i;
      if (toks[i].is(TokenKind::Exponent) && exp == std::string::npos) exp = i;
    }
    Indices& int_ph = o.int_ph;
    Indices& frac_ph = o.frac_ph;
    Indices& exp_ph = o.exp_ph;
    const std::size_t int_end = point != std::string::npos ? point : exp != std::string::npos ? exp : n;
    for (std::size_t i = 0; i < n; ++i) {
      if (!toks[i].is(TokenKind::Digit)) continue;
      if (i < int_end) int_ph.push_back(i);
      else if (exp == std::string::npos || i < exp) frac_ph.push_back(i);
      else exp_ph.push_back(i);
    }
    const std::size_t f = frac_ph.size();
    SplitDigits parts;
    const auto rec = significant_digits(u);
    std::int64_t shown_exp = 0;
    if (exp == std::string::npos) {
      if (rec) parts = split_rounded_digits(*rec, rec->exponent, static_cast<std::int64_t>(f));
      else parts.fraction.assign(std::min<std::size_t>(f, 1600), '0');
    } else {
      const std::size_t m = int_ph.size();
      const std::int64_t a = static_cast<std::int64_t>(std::max<std::size_t>(m, 1));
      if (!rec) {
        // One zero, placed like any digit: "##0.0E+0" shows 0 as 0.0E+0, not 000.0E+0.
        parts.integer.assign(std::min<std::size_t>(m, 1), '0');
        parts.fraction.assign(f, '0');
      } else {
        const std::int64_t e = rec->exponent;
        const std::int64_t r = ((e % a) + a) % a;
        parts = split_rounded_digits(*rec, r, static_cast<std::int64_t>(f));
        shown_exp = e - r;
        if (static_cast<std::int64_t>(parts.integer.size()) > a) {
          parts = split_rounded_digits(*rec, r - a, static_cast<std::int64_t>(f));
          shown_exp += a;
        }
      }
    }
    if (!int_ph.empty()) fill_integer_digits(toks, int_ph, parts.integer, s.grouping, false, o);
    else place_bare_integer(s, point, exp, parts.integer, o);
    fill_fraction_digits(toks, frac_ph, parts.fraction, o);
    if (point != std::string::npos) o.out[point] = o.put(".");
    if (exp != std::string::npos) {
      const FormatToken& et = toks[exp];
      const char* sign = shown_exp < 0 ? "-" : et.plus ? "+" : "";
      const std::string digits = std::to_string(shown_exp < 0 ? -shown_exp : shown_exp);
      const std::string_view letter = et.upper ? "E" : "e";
      if (!exp_ph.empty()) {
        o.out[exp] = o.put(letter);
        o.before[exp_ph.front()] = o.put(sign);
        fill_integer_digits(toks, exp_ph, digits, false, false, o);
      } else {
        std::string all(letter);
        all += sign;
        all += digits;
        o.out[exp] = o.put(all);
      }
    }
    zero = only_zeros(parts.integer) && only_zeros(parts.fraction);
  }

  SectionText r;
  r.zero = zero;
  r.text.reserve(o.buf.size() + 8);
  for (std::size_t i = 0; i < n; ++i) {
    const FormatToken& t = toks[i];
    if (o.before[i].set) r.text += o.view(o.before[i]);
    switch (t.kind) {
      case TokenKind::Literal: r.text += o.repl[i].set ? o.view(o.repl[i]) : std::string_view(t.text); break;
      case TokenKind::Percent: r.text += '%'; break;
      case TokenKind::Fill:
        if (!r.fill) {
          r.fill = t.fill;
          r.fill_position = r.text.size();
        }
        break;
      case TokenKind::Digit:
      case TokenKind::DecimalPoint:
      case TokenKind::Exponent:
      case TokenKind::Slash:
      case TokenKind::Denominator:
        if (o.out[i].set) r.text += o.view(o.out[i]);
        break;
      default: break;
    }
  }
  return r;
}

}  // namespace vorlane::numfmt
