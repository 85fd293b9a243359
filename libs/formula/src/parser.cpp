#include "vorlane/formula/parser.hpp"

#include <cmath>

#include <fmt/format.h>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/references.hpp"

#include "lexer.hpp"

namespace vorlane::formula {

namespace utf8 = core::utf8;
using Tag = TokenKind::Tag;
using detail::RawToken;

std::string normalize_function_name(std::string_view name) {
  std::string up = utf8::ascii_uppercase(name);
  std::string_view v = up;
  if (v.starts_with("_XLFN._XLWS.")) return std::string(v.substr(12));
  if (v.starts_with("_XLFN.") || v.starts_with("_XLWS.")) return std::string(v.substr(6));
  if (v.starts_with("_XLUDF.")) return "_xludf." + std::string(v.substr(7));
  return up;
}

Expr make_binary(BinaryOp op, Expr left, Expr right) {
  if (op == BinaryOp::Range) {
    auto* l = left.get_if<Expr::Ref>();
    auto* r = right.get_if<Expr::Ref>();
    if (l && r && r->sheet.is_none()) {
      auto* lc = std::get_if<CellTarget>(&l->target);
      auto* rc = std::get_if<CellTarget>(&r->target);
      if (lc && rc) return Expr::ref(std::move(l->sheet), RangeTarget{lc->cell, rc->cell});
    }
  }
  return Expr::binary(op, std::move(left), std::move(right));
}

namespace {

std::optional<CellAddr> single_cell(std::string_view w) {
  auto s = core::scan_cell_a1(w);
  if (!s || !s->rest.empty()) return std::nullopt;
  return CellAddr{s->row, s->col, s->row_absolute, s->col_absolute};
}

UnaryOp trim_op(TrimKind k) { return UnaryOp(static_cast<std::uint8_t>(k)); }

// Binary operator written as an Op token: its node and precedence.
bool binary_op_of(std::string_view t, BinaryOp& op, int& prec) {
  if (t.size() == 2) {
    if (t == "<>") op = BinaryOp::Ne;
    else if (t == "<=") op = BinaryOp::Le;
    else if (t == ">=") op = BinaryOp::Ge;
    else return false;
    prec = 10;
    return true;
  }
  if (t.size() != 1) return false;
  switch (t[0]) {
    case '=': op = BinaryOp::Eq, prec = 10; return true;
    case '<': op = BinaryOp::Lt, prec = 10; return true;
    case '>': op = BinaryOp::Gt, prec = 10; return true;
    case '&': op = BinaryOp::Concat, prec = 20; return true;
    case '+': op = BinaryOp::Add, prec = 30; return true;
    case '-': op = BinaryOp::Sub, prec = 30; return true;
    case '*': op = BinaryOp::Mul, prec = 40; return true;
    case '/': op = BinaryOp::Div, prec = 40; return true;
    case '^': op = BinaryOp::Pow, prec = 50; return true;
    default: return false;
  }
}

// The state of one parse. Every method returns false after recording the error.
class FormulaParser {
 public:
  FormulaParser(const std::vector<RawToken>& tokens, bool localized, std::uint32_t length)
      : tokens_(tokens), localized_(localized) {
    eof_.tag = Tag::Eof;
    eof_.start = eof_.end = length;
  }

  std::expected<Expr, ParseError> run() {
    Expr e;
    if (!parse_binary(0, false, e)) return std::unexpected(std::move(error_));
    if (cur().tag != Tag::Eof) return std::unexpected(ParseError{unexpected(cur()), cur().start});
    return e;
  }

 private:
  const std::vector<RawToken>& tokens_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  bool localized_;
  RawToken eof_;
  ParseError error_;

  // Reading past the end gives Eof.
  const RawToken& at(std::size_t i) const { return i < tokens_.size() ? tokens_[i] : eof_; }
  const RawToken& cur() const { return at(pos_); }
  const RawToken& take() { return at(pos_++); }

  // Failures and node building sit in functions of their own, out of the
  // recursive path, so that each nesting level costs as little stack as possible.
  [[gnu::noinline, gnu::cold]] bool fail(std::string message, std::uint32_t position) {
    error_ = ParseError{std::move(message), position};
    return false;
  }
  [[gnu::noinline, gnu::cold]] bool fail_showing(const char* what, const RawToken& shown, std::uint32_t position) {
    return fail(what + display(shown), position);
  }
  static std::string unexpected(const RawToken& t) { return "unexpected " + display(t); }
  static std::string display(const RawToken& t) { return token_display(detail::to_token_kind(t)); }

  [[gnu::noinline]] static void wrap_unary(Expr& e, UnaryOp op) { e = Expr::unary(op, std::move(e)); }
  [[gnu::noinline]] static void wrap_paren(Expr& e) { e = Expr::paren(std::move(e)); }
  [[gnu::noinline]] static void combine(Expr& left, BinaryOp op, Expr& right) {
    left = make_binary(op, std::move(left), std::move(right));
  }
  [[gnu::noinline]] static void combine_trim(Expr& left, UnaryOp trim, Expr& right) {
    left = Expr::unary(trim, make_binary(BinaryOp::Range, std::move(left), std::move(right)));
  }
  [[gnu::noinline]] static void wrap_invoke(Expr& callee, std::vector<Expr>& args) {
    callee = Expr::invoke(std::move(callee), std::move(args));
  }

  // One operand and every following operator of at least precedence `min`.
  bool parse_binary(int min, bool comma_is_union, Expr& out) {
    if (++depth_ > kMaxNesting) return fail("formula is nested too deeply", cur().start);
    if (!parse_primary(comma_is_union, out)) return false;
    int postfix = 0;
    for (;;) {
      const RawToken& t = cur();
      const Tag tag = t.tag;
      BinaryOp op;
      int prec;
      if (t.is_op("%")) {
        if (min > 70) break;
        if (depth_ + postfix + 1 > kMaxNesting) return fail("formula is nested too deeply", t.start);
        ++pos_;
        wrap_unary(out, UnaryOp::Percent);
        ++postfix;
        continue;
      }
      if (tag == Tag::LParen) {
        ExprKind k = out.kind();
        if (k != ExprKind::Name && k != ExprKind::Call && k != ExprKind::Invoke && k != ExprKind::Paren) break;
        if (depth_ + postfix + 1 > kMaxNesting) return fail("formula is nested too deeply", t.start);
        ++pos_;
        std::vector<Expr> args;
        if (!parse_arguments(args)) return false;
        wrap_invoke(out, args);
        ++postfix;
        continue;
      }
      if (tag == Tag::Trim) {
        if (min > 90) break;
        UnaryOp top = trim_op(t.trim);
        ++pos_;
        Expr right;
        if (!parse_binary(91, comma_is_union, right)) return false;
        combine_trim(out, top, right);
        continue;
      }
      if (tag == Tag::Op) {
        if (!binary_op_of(t.text, op, prec)) break;
      } else if (tag == Tag::Comma && comma_is_union) {
        op = BinaryOp::Union, prec = 80;
      } else if (tag == Tag::Colon) {
        op = BinaryOp::Range, prec = 90;
      } else if (tag == Tag::Space) {
        op = BinaryOp::Intersect, prec = 85;
      } else {
        break;
      }
      if (prec < min) break;
      ++pos_;
      Expr right;
      if (!parse_binary(prec + 1, comma_is_union, right)) return false;
      combine(out, op, right);
    }
    --depth_;
    return true;
  }

  // One operand. Only the forms that recurse are read here; the rest go to read_operand.
  bool parse_primary(bool comma_is_union, Expr& out) {
    const RawToken& t = take();
    switch (t.tag) {
      case Tag::Func: return parse_function(t, out);
      case Tag::Op: {
        UnaryOp op;
        int prec;
        if (t.text == "+") {
          op = UnaryOp::Plus, prec = 60;
        } else if (t.text == "-") {
          op = UnaryOp::Neg, prec = 60;
        } else if (t.text == "@") {
          op = UnaryOp::Implicit, prec = 95;
        } else {
          break;
        }
        if (!parse_binary(prec, comma_is_union, out)) return false;
        wrap_unary(out, op);
        return true;
      }
      case Tag::LParen: {
        if (!parse_binary(0, true, out)) return false;
        const RawToken& close = cur();
        if (close.tag != Tag::RParen) return fail_showing("expected `)`, found ", close, close.start);
        ++pos_;
        wrap_paren(out);
        return true;
      }
      default: break;
    }
    return read_operand(t, out);
  }

  [[gnu::noinline]] bool read_operand(const RawToken& t, Expr& out) {
    switch (t.tag) {
      case Tag::Number: out = Expr::number(t.number); return true;
      case Tag::Bool: out = Expr::boolean(t.boolean); return true;
      case Tag::Error: out = Expr::error(t.error); return true;
      case Tag::Text: out = t.escaped ? Expr::text(t.text_value()) : Expr::text(t.text); return true;
      case Tag::Word: {
        if (cur().tag == Tag::Struct && !single_cell(t.text)) {
          const RawToken& s = take();
          auto sr = parse_struct_ref(t.text, s.text);
          if (!sr) return fail(std::move(sr.error()), s.start);
          out = Expr::struct_ref(std::move(*sr));
          return true;
        }
        return parse_reference(SheetPrefix(), t.text, out);
      }
      case Tag::Sheet: {
        SheetPrefix prefix = t.has_last ? SheetPrefix::span(t.text_value(), t.last_value())
                                        : SheetPrefix::one(t.text_value());
        const RawToken& n = take();
        if (n.tag == Tag::Error && n.error == core::CellError::Ref) {
          out = Expr::error(core::CellError::Ref);
          return true;
        }
        if (n.tag == Tag::Word) return parse_reference(std::move(prefix), n.text, out);
        return fail_showing("expected a reference after the sheet name, found ", n, cur().start);
      }
      case Tag::Struct: {
        auto sr = parse_struct_ref("", t.text);
        if (!sr) return fail(std::move(sr.error()), cur().start);
        out = Expr::struct_ref(std::move(*sr));
        return true;
      }
      case Tag::LBrace: return parse_array(out);
      default: break;
    }
    return fail(unexpected(t), cur().start);
  }

  bool parse_function(const RawToken& t, Expr& out) {
    std::vector<Expr> args;
    if (!parse_arguments(args)) return false;
    finish_call(t.text, args, out);
    return true;
  }

  // SINGLE, ANCHORARRAY and the _TRO_ functions of one argument read as operators.
  [[gnu::noinline]] static void finish_call(std::string_view written, std::vector<Expr>& args, Expr& out) {
    std::string name = normalize_function_name(written);
    if (args.size() == 1) {
      if (name == "SINGLE") {
        out = Expr::unary(UnaryOp::Implicit, std::move(args[0]));
        return;
      }
      if (name == "ANCHORARRAY") {
        auto* r = args[0].get_if<Expr::Ref>();
        if (r && std::holds_alternative<CellTarget>(r->target)) {
          out = Expr::unary(UnaryOp::Spill, std::move(args[0]));
          return;
        }
      }
      if (name == "_TRO_LEADING" || name == "_TRO_TRAILING" || name == "_TRO_ALL") {
        UnaryOp op = name == "_TRO_LEADING"    ? UnaryOp::TrimLeading
                     : name == "_TRO_TRAILING" ? UnaryOp::TrimTrailing
                                               : UnaryOp::TrimAll;
        out = Expr::unary(op, std::move(args[0]));
        return;
      }
    }
    out = Expr::call(std::move(name), std::move(args));
  }

  // After "(": the arguments up to and including ")".
  bool parse_arguments(std::vector<Expr>& args) {
    if (cur().tag == Tag::RParen) {
      ++pos_;
      return true;
    }
    for (;;) {
      Tag tag = cur().tag;
      args.emplace_back();
      if (tag != Tag::RParen && tag != Tag::Comma) {
        if (!parse_binary(0, false, args.back())) return false;
      }
      const RawToken& sep = take();
      if (sep.tag == Tag::Comma) continue;
      if (sep.tag == Tag::RParen) break;
      return fail_showing("expected `,` or `)`, found ", sep, cur().start);
    }
    if (args.size() > kMaxArguments) return fail("too many arguments", cur().start);
    return true;
  }

  bool parse_array(Expr& out) {
    std::vector<std::vector<Expr>> rows(1);
    for (;;) {
      const RawToken& t = take();
      Expr element;
      switch (t.tag) {
        case Tag::Number: element = Expr::number(t.number); break;
        case Tag::Text: element = t.escaped ? Expr::text(t.text_value()) : Expr::text(t.text); break;
        case Tag::Bool: element = Expr::boolean(t.boolean); break;
        case Tag::Error: element = Expr::error(t.error); break;
        case Tag::Op:
          if (t.text == "+" || t.text == "-") {
            const RawToken& n = take();
            if (n.tag != Tag::Number) return fail_showing("expected a number in array, found ", n, cur().start);
            element = Expr::number(t.text == "-" ? -n.number : n.number);
            break;
          }
          return fail_showing("array constants may only contain constants, found ", t, cur().start);
        case Tag::Word:
          if (localized_) {
            if (utf8::eq_ignore_ascii_case(t.text, "VERDADERO")) {
              element = Expr::boolean(true);
              break;
            }
            if (utf8::eq_ignore_ascii_case(t.text, "FALSO")) {
              element = Expr::boolean(false);
              break;
            }
          }
          [[fallthrough]];
        default:
          return fail_showing("array constants may only contain constants, found ", t, cur().start);
      }
      rows.back().push_back(std::move(element));
      const RawToken& sep = take();
      if (sep.tag == Tag::Comma) continue;
      if (sep.tag == Tag::Semicolon) {
        rows.emplace_back();
        continue;
      }
      if (sep.tag == Tag::RBrace) break;
      return fail_showing("expected `,`, `;` or `}`, found ", sep, cur().start);
    }
    for (const auto& row : rows)
      if (row.size() != rows[0].size()) return fail("array rows must have the same length", cur().start);
    out = Expr::array(std::move(rows));
    return true;
  }

  // A word after an optional sheet prefix: a cell, a range, whole rows or
  // columns (with a following range or trim operator and spill sign), or a name.
  bool parse_reference(SheetPrefix prefix, std::string_view word, Expr& out) {
    const RawToken& t1 = cur();
    const RawToken& t2 = at(pos_ + 1);
    const bool range_op = t1.tag == Tag::Colon || t1.tag == Tag::Trim;
    auto wrap = [&](Expr e) {
      if (t1.tag == Tag::Trim) return Expr::unary(trim_op(t1.trim), std::move(e));
      return e;
    };

    if (auto cell = single_cell(word)) {
      if (range_op && t2.tag == Tag::Word) {
        if (auto end = single_cell(t2.text)) {
          out = wrap(Expr::ref(std::move(prefix), RangeTarget{*cell, *end}));
          pos_ += 2;
          return true;
        }
      }
      out = Expr::ref(std::move(prefix), CellTarget{*cell});
      if (t1.tag == Tag::Op && t1.text == "#") {
        ++pos_;
        out = Expr::unary(UnaryOp::Spill, std::move(out));
      }
      return true;
    }

    if (range_op && (t2.tag == Tag::Word || t2.tag == Tag::Number)) {
      std::string second;
      bool have_second = true;
      if (t2.tag == Tag::Word) {
        second = std::string(t2.text);
      } else {
        double v = t2.number;
        if (v >= 1 && v < 1e15 && v == std::floor(v))
          second = core::numtext::format_int(std::int64_t(v));
        else
          have_second = false;
      }
      if (have_second) {
        auto strip = [](std::string_view s) {
          while (!s.empty() && s[0] == '$') s.remove_prefix(1);
          return s;
        };
        const bool first_abs = !word.empty() && word[0] == '$';
        const bool last_abs = !second.empty() && second[0] == '$';
        auto c1 = core::parse_column_letters(strip(word));
        auto c2 = core::parse_column_letters(strip(second));
        if (c1 && c2) {
          out = wrap(Expr::ref(std::move(prefix), ColsTarget{*c1, *c2, first_abs, last_abs}));
          pos_ += 2;
          return true;
        }
        auto r1 = parse_row_number(word);
        auto r2 = parse_row_number(second);
        if (r1 && r2) {
          out = wrap(Expr::ref(std::move(prefix), RowsTarget{r1->row, r2->row, r1->absolute, r2->absolute}));
          pos_ += 2;
          return true;
        }
      }
    }

    switch (prefix.kind()) {
      case SheetPrefix::Kind::One:
        out = Expr::name(std::string(prefix.name()) + "!" + std::string(word));
        return true;
      case SheetPrefix::Kind::Span: return fail("invalid 3-D reference", t1.start);
      case SheetPrefix::Kind::None: break;
    }
    if (!word.empty() && utf8::is_ascii_digit(word[0])) return fail(fmt::format("unexpected `{}`", word), t1.start);
    if (utf8::starts_with_ignore_ascii_case(word, "_xleta.")) {
      out = Expr::name(std::string(word.substr(7)));
      return true;
    }
    out = Expr::name(std::string(word));
    return true;
  }
};

// A space is the intersection operator only between two operands: after an
// error, word, structured reference or ")", and before an error, word, sheet
// prefix, function or "(". Every other space is dropped.
void filter_spaces(std::vector<RawToken>& tokens) {
  std::size_t w = 0;
  for (std::size_t r = 0; r < tokens.size(); ++r) {
    if (tokens[r].tag == Tag::Space) {
      if (w == 0 || r + 1 >= tokens.size()) continue;
      Tag prev = tokens[w - 1].tag;
      Tag next = tokens[r + 1].tag;
      bool after = prev == Tag::Error || prev == Tag::Word || prev == Tag::Struct || prev == Tag::RParen;
      bool before = next == Tag::Error || next == Tag::Word || next == Tag::Sheet || next == Tag::Func ||
                    next == Tag::LParen;
      if (!(after && before)) continue;
    }
    if (w != r) tokens[w] = std::move(tokens[r]);
    ++w;
  }
  tokens.resize(w);
}

}  // namespace

std::expected<Expr, ParseError> parse_formula(std::string_view text, bool localized) {
  if (!text.empty() && text[0] == '=') text.remove_prefix(1);
  if (text.size() > kMaxFormulaChars && utf8::count_code_points(text) > kMaxFormulaChars)
    return std::unexpected(ParseError{fmt::format("formula is longer than {} characters", kMaxFormulaChars), 0});
  // One token buffer per thread, reused: parsing allocates nothing per token.
  thread_local std::vector<RawToken> tokens;
  tokens.clear();
  if (auto err = detail::lex_formula(text, localized, tokens)) return std::unexpected(std::move(*err));
  filter_spaces(tokens);
  auto result = FormulaParser(tokens, localized, std::uint32_t(text.size())).run();
  if (tokens.capacity() > 4096) tokens = std::vector<RawToken>();  // don't hold a huge buffer
  return result;
}

}  // namespace vorlane::formula
