#include "vorlane/xlsx/formula_text.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/formula/rewrite.hpp"

namespace vorlane::xlsx {

using formula::Expr;
using formula::ExprKind;
using formula::UnaryOp;
namespace utf8 = core::utf8;

namespace {

// Functions that newer files store under "_xlfn.". The last two carry their
// worksheet prefix in the table itself.
constexpr std::array<std::string_view, 164> kFutureFunctions = {
    "ACOT", "ACOTH", "AGGREGATE", "ARABIC", "ARRAYTOTEXT", "BASE", "BETA.DIST", "BETA.INV", "BINOM.DIST",
    "BINOM.DIST.RANGE", "BINOM.INV", "BITAND", "BITLSHIFT", "BITOR", "BITRSHIFT", "BITXOR", "BYCOL", "BYROW",
    "CEILING.MATH", "CEILING.PRECISE", "CHISQ.DIST", "CHISQ.DIST.RT", "CHISQ.INV", "CHISQ.INV.RT", "CHISQ.TEST",
    "CHOOSECOLS", "CHOOSEROWS", "COMBINA", "CONCAT", "CONFIDENCE.NORM", "CONFIDENCE.T", "COT", "COTH",
    "COVARIANCE.P", "COVARIANCE.S", "CSC", "CSCH", "DAYS", "DECIMAL", "DROP", "ENCODEURL", "ERF.PRECISE",
    "ERFC.PRECISE", "EXPAND", "EXPON.DIST", "F.DIST", "F.DIST.RT", "F.INV", "F.INV.RT", "F.TEST", "FIELDVALUE",
    "FILTERXML", "FLOOR.MATH", "FLOOR.PRECISE", "FORECAST.ETS", "FORECAST.ETS.CONFINT", "FORECAST.ETS.SEASONALITY",
    "FORECAST.ETS.STAT", "FORECAST.LINEAR", "FORMULATEXT", "GAMMA", "GAMMA.DIST", "GAMMA.INV", "GAMMALN.PRECISE",
    "GAUSS", "GROUPBY", "HSTACK", "HYPGEOM.DIST", "IFNA", "IFS", "IMAGE", "IMCOSH", "IMCOT", "IMCSC", "IMCSCH",
    "IMSEC", "IMSECH", "IMSINH", "IMTAN", "ISFORMULA", "ISOMITTED", "ISOWEEKNUM", "LAMBDA", "LET", "LOGNORM.DIST",
    "LOGNORM.INV", "MAKEARRAY", "MAP", "MAXIFS", "MINIFS", "MODE.MULT", "MODE.SNGL", "MUNIT", "NEGBINOM.DIST",
    "NETWORKDAYS.INTL", "NORM.DIST", "NORM.INV", "NORM.S.DIST", "NORM.S.INV", "NUMBERVALUE", "PDURATION",
    "PERCENTILE.EXC", "PERCENTILE.INC", "PERCENTOF", "PERCENTRANK.EXC", "PERCENTRANK.INC", "PERMUTATIONA", "PHI",
    "PIVOTBY", "POISSON.DIST", "QUARTILE.EXC", "QUARTILE.INC", "RANDARRAY", "RANK.AVG", "RANK.EQ", "REDUCE",
    "REGEXEXTRACT", "REGEXREPLACE", "REGEXTEST", "RRI", "SCAN", "SEC", "SECH", "SEQUENCE", "SHEET", "SHEETS",
    "SINGLE", "SKEW.P", "SORTBY", "STDEV.P", "STDEV.S", "SWITCH", "T.DIST", "T.DIST.2T", "T.DIST.RT", "T.INV",
    "T.INV.2T", "T.TEST", "TAKE", "TEXTAFTER", "TEXTBEFORE", "TEXTJOIN", "TEXTSPLIT", "TOCOL", "TOROW", "TRIMRANGE",
    "UNICHAR", "UNICODE", "UNIQUE", "VALUETOTEXT", "VAR.P", "VAR.S", "VSTACK", "WEBSERVICE", "WEIBULL.DIST",
    "WORKDAY.INTL", "WRAPCOLS", "WRAPROWS", "XLOOKUP", "XMATCH", "XOR", "Z.TEST", "_xlws.FILTER", "_xlws.SORT",
};

constexpr std::string_view kLambdaPrefix = "_xlpm.";

std::string_view drop_equals(std::string_view text) noexcept {
  if (text.starts_with('=')) text.remove_prefix(1);
  return text;
}

bool has_lambda_scope(const Expr& e) {
  bool found = false;
  formula::walk_expr(e, [&](const Expr& n) {
    if (const auto* c = n.get_if<Expr::Call>(); c && (c->name == "LET" || c->name == "LAMBDA")) found = true;
  });
  return found;
}

// The scope entry that a name refers to (ASCII case ignored), or none.
const std::string* in_scope(const std::vector<std::string>& scope, std::string_view name) {
  for (const std::string& s : scope)
    if (utf8::eq_ignore_ascii_case(s, name)) return &s;
  return nullptr;
}

std::string with_lambda_prefix(std::string_view name) {
  std::string out(kLambdaPrefix);
  out.append(name);
  return out;
}

// Depth is bounded by the tree's own nesting, which the parser limits.
void mark_in_scope(Expr& e, std::vector<std::string>& scope) {
  switch (e.kind()) {
    case ExprKind::Name: {
      auto& n = e.get<Expr::Name>();
      if (in_scope(scope, n.text)) n.text = with_lambda_prefix(n.text);
      return;
    }
    case ExprKind::Call: {
      auto& c = e.get<Expr::Call>();
      if (c.name == "LET" || c.name == "LAMBDA") {
        const bool is_let = c.name == "LET";
        std::vector<std::string> inner = scope;
        const std::size_t n = c.args.size();
        for (std::size_t i = 0; i < n; ++i) {
          Expr& arg = c.args[i];
          const bool candidate = i + 1 < n;
          const bool param = candidate && arg.is(ExprKind::Name) && (!is_let || i % 2 == 0);
          if (!param) {
            mark_in_scope(arg, inner);
            // A LET name becomes visible once the value after it is converted.
            if (is_let && i % 2 == 1 && c.args[i - 1].is(ExprKind::Name)) {
              std::string_view bound = c.args[i - 1].get<Expr::Name>().text;
              bound.remove_prefix(kLambdaPrefix.size());
              inner.emplace_back(bound);
            }
            continue;
          }
          auto& name = arg.get<Expr::Name>().text;
          std::string plain = name;
          name = with_lambda_prefix(name);
          if (!is_let) inner.push_back(std::move(plain));
        }
        return;
      }
      // A call of a parameter takes the parameter's spelling: call names arrive upper-cased.
      if (const std::string* param = in_scope(scope, c.name)) c.name = with_lambda_prefix(*param);
      for (Expr& a : c.args) mark_in_scope(a, scope);
      return;
    }
    case ExprKind::Unary:
    case ExprKind::Binary:
    case ExprKind::Paren:
    case ExprKind::Invoke:
      formula::for_each_child(e, [&](Expr& child) { mark_in_scope(child, scope); });
      return;
    default:
      return;
  }
}

Expr to_file_node(Expr node) {
  switch (node.kind()) {
    case ExprKind::Call: {
      auto& c = node.get<Expr::Call>();
      if (auto prefixed = future_function_name(c.name)) c.name = std::move(*prefixed);
      return node;
    }
    case ExprKind::Unary: {
      auto& u = node.get<Expr::Unary>();
      Expr operand = std::move(*u.operand);
      switch (u.op) {
        case UnaryOp::Implicit: {
          std::vector<Expr> args;
          args.push_back(std::move(operand));
          return Expr::call("_xlfn.SINGLE", std::move(args));
        }
        case UnaryOp::Spill: {
          // An error followed by "#" is stored as the error alone.
          if (operand.is(ExprKind::Error)) return operand;
          std::vector<Expr> args;
          args.push_back(std::move(operand));
          return Expr::call("_xlfn.ANCHORARRAY", std::move(args));
        }
        case UnaryOp::TrimLeading:
        case UnaryOp::TrimTrailing:
        case UnaryOp::TrimAll: {
          const double n = u.op == UnaryOp::TrimLeading ? 1 : u.op == UnaryOp::TrimTrailing ? 2 : 3;
          std::vector<Expr> args;
          args.push_back(std::move(operand));
          args.push_back(Expr::number(n));
          args.push_back(Expr::number(n));
          return Expr::call("_xlfn.TRIMRANGE", std::move(args));
        }
        default:
          *u.operand = std::move(operand);
          return node;
      }
    }
    case ExprKind::StructRef:
      return Expr::name(formula::write_struct_ref(node.struct_ref(), false));
    default:
      return node;
  }
}

std::string print_for_file(Expr tree) {
  if (has_lambda_scope(tree)) tree = mark_lambda_parameters(std::move(tree));
  tree = formula::rewrite_expr(std::move(tree), to_file_node);
  return formula::formula_to_string(tree);
}

Expr from_file_tree(Expr tree) {
  return formula::rewrite_expr(std::move(tree), [](Expr node) {
    if (auto* n = node.get_if<Expr::Name>()) {
      if (utf8::starts_with_ignore_ascii_case(n->text, kLambdaPrefix)) n->text.erase(0, kLambdaPrefix.size());
    } else if (auto* c = node.get_if<Expr::Call>()) {
      if (utf8::starts_with_ignore_ascii_case(c->name, kLambdaPrefix)) c->name.erase(0, kLambdaPrefix.size());
    }
    return node;
  });
}

}  // namespace

std::optional<std::string> future_function_name(std::string_view name) {
  const std::string upper = utf8::ascii_uppercase(name);
  for (std::string_view entry : kFutureFunctions) {
    if (entry.starts_with("_xlws.")) {
      if (upper == entry.substr(6)) return "_xlfn._xlws." + upper;
    } else if (upper == entry) {
      return "_xlfn." + upper;
    }
  }
  return std::nullopt;
}

Expr mark_lambda_parameters(Expr e) {
  std::vector<std::string> scope;
  mark_in_scope(e, scope);
  return e;
}

std::string_view strip_lambda_prefix(std::string_view text) noexcept {
  if (utf8::starts_with_ignore_ascii_case(text, kLambdaPrefix)) text.remove_prefix(kLambdaPrefix.size());
  return text;
}

std::string formula_text_for_xlsx(std::string_view text) {
  text = drop_equals(text);
  auto tree = formula::parse_formula(text);
  if (!tree) return std::string(text);
  return print_for_file(std::move(*tree));
}

std::string stored_formula_for_xlsx(const model::Formula& f) {
  if (f.parsed) return print_for_file(formula::clone_expr(*f.parsed));
  auto tree = formula::parse_formula(f.text);
  if (!tree) return f.text;
  return print_for_file(std::move(*tree));
}

std::optional<Expr> formula_expr_from_xlsx(std::string_view text) {
  text = drop_equals(text);
  if (auto standard = rewrite_libreoffice_notation(text))
    if (auto tree = formula::parse_formula(*standard)) return from_file_tree(std::move(*tree));
  auto tree = formula::parse_formula(text);
  if (!tree) return std::nullopt;
  return from_file_tree(std::move(*tree));
}

std::string formula_text_from_xlsx(std::string_view text) {
  if (auto tree = formula_expr_from_xlsx(text)) return formula::formula_to_string(*tree);
  return std::string(drop_equals(text));
}

model::Formula formula_from_xlsx(std::string_view text) {
  if (auto tree = formula_expr_from_xlsx(text)) return model::formula_from_expr(std::move(*tree));
  return model::formula_from_text(drop_equals(text));
}

}  // namespace vorlane::xlsx
