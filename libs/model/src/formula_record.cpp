#include <cmath>

#include "vorlane/core/numtext.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/model/cell.hpp"

namespace vorlane::model {

using formula::Expr;
using formula::ExprKind;

namespace {

// True when the literal reads back from its printed text as the same double.
bool number_survives_printing(double v) {
  if (std::isnan(v) || (v == 0 && std::signbit(v))) return false;
  const double a = std::fabs(v);
  // The printer's own form of the literal, read the way the tokenizer reads numbers.
  const std::string printed = formula::formula_to_string(Expr::number(a));
  const auto back = core::numtext::parse_unsigned_decimal(printed);
  return back && *back == a;
}

bool numbers_survive_printing(const Expr& tree) {
  bool ok = true;
  formula::walk_expr(tree, [&](const Expr& e) {
    if (ok && e.is(ExprKind::Number)) ok = number_survives_printing(e.get<Expr::Number>().value);
  });
  return ok;
}

// Text and tree for a record. The printer writes numbers with at most 15
// significant digits; when a literal holds more, the tree is replaced by the
// parse of the printed text, so that it says what the stored text says.
Formula make_record(Expr tree, std::string_view fallback_text) {
  Formula f;
  f.text = formula::formula_to_string(tree);
  if (!numbers_survive_printing(tree)) {
    auto reread = formula::parse_formula(f.text);
    if (!reread) {
      // The printed text does not read back: keep the text the tree came from.
      f.text = std::string(fallback_text);
    } else {
      tree = std::move(*reread);
    }
  }
  f.parsed = core::make_rc<Expr>(std::move(tree));
  return f;
}

}  // namespace

Formula formula_from_text(std::string_view text) {
  if (text.starts_with('=')) text.remove_prefix(1);
  auto tree = formula::parse_formula(text);
  if (!tree) return Formula{std::string(text), std::nullopt, {}};
  return make_record(std::move(*tree), text);
}

Formula formula_from_expr(Expr tree) {
  // A tree built by the program has no source text: fall back to its printed form.
  std::string printed = formula::formula_to_string(tree);
  return make_record(std::move(tree), printed);
}

formula::SharedExpr formula_parsed(const Formula& f) {
  if (f.parsed) return f.parsed;
  auto tree = formula::parse_formula(f.text);
  if (!tree) return {};
  return core::make_rc<Expr>(std::move(*tree));
}

std::optional<Expr> formula_expr(const Formula& f) {
  if (f.parsed) return formula::clone_expr(*f.parsed);
  auto tree = formula::parse_formula(f.text);
  if (!tree) return std::nullopt;
  return std::move(*tree);
}

bool formula_eq(const Formula& x, const Formula& y) noexcept {
  if (x.text != y.text || x.array != y.array) return false;
  if (bool(x.parsed) != bool(y.parsed)) return false;
  return !x.parsed || x.parsed.ptr_eq(y.parsed) || expr_eq(*x.parsed, *y.parsed);
}

}  // namespace vorlane::model
