#include "vorlane/model/lambda_names.hpp"

#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/model/sheet_names.hpp"

namespace vorlane::model {

using formula::Expr;
using formula::ExprKind;

bool is_lambda_formula(std::string_view formula) noexcept {
  while (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
  formula = core::utf8::trim_start(formula);
  return core::utf8::starts_with_ignore_ascii_case(formula, "lambda(");
}

std::vector<std::string> lambda_names(const Workbook& wb) {
  std::vector<std::string> out;
  for (const DefinedName& n : wb.names)
    if (is_lambda_formula(n.formula)) out.push_back(n.name);
  return out;
}

namespace {

const std::string* spelling_for(std::string_view call, std::span<const std::string> names) noexcept {
  for (const std::string& n : names)
    if (names_eq(n, call)) return &n;
  return nullptr;
}

// True when respelling would change some call of the tree; checked first so that
// trees without such a call are neither copied nor rebuilt.
bool needs_respelling(const Expr& tree, std::span<const std::string> names) {
  bool needed = false;
  formula::walk_expr(tree, [&](const Expr& e) {
    if (needed || !e.is(ExprKind::Call)) return;
    const std::string& name = e.get<Expr::Call>().name;
    const std::string* spelling = spelling_for(name, names);
    needed = spelling && *spelling != name;
  });
  return needed;
}

Expr respell_all(Expr tree, std::span<const std::string> names) {
  return formula::rewrite_expr(std::move(tree), [&](Expr e) { return respell_lambda_call(std::move(e), names); });
}

}  // namespace

Expr respell_lambda_call(Expr node, std::span<const std::string> names) {
  if (!node.is(ExprKind::Call)) return node;
  std::string& name = node.get<Expr::Call>().name;
  if (const std::string* spelling = spelling_for(name, names)) name = *spelling;
  return node;
}

Expr respell_lambda_calls(const Workbook& wb, Expr expr) {
  const std::vector<std::string> names = lambda_names(wb);
  if (names.empty() || !needs_respelling(expr, names)) return expr;
  return respell_all(std::move(expr), names);
}

std::optional<FormulaChange> respell_cell_formula(std::uint32_t row, std::uint32_t col, const Cell& cell,
                                                  std::span<const std::string> names) {
  if (!cell.formula) return std::nullopt;
  const Formula& old = *cell.formula;
  formula::SharedExpr tree = formula_parsed(old);
  if (!tree || !needs_respelling(*tree, names)) return std::nullopt;
  Formula next = formula_from_expr(respell_all(formula::clone_expr(*tree), names));
  next.array = old.array;
  return FormulaChange{row, col, core::make_rc<Formula>(std::move(next))};
}

void respell_lambda_calls_in_workbook(Workbook& wb) {
  const std::vector<std::string> names = lambda_names(wb);
  if (names.empty()) return;
  for (SheetRc& handle : wb.sheets) {
    // Read first, write after: a sheet without changes is never copied.
    std::vector<FormulaChange> changes;
    cell_store_for_each(handle->cells, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
      if (auto change = respell_cell_formula(row, col, cell, names)) changes.push_back(std::move(*change));
    });
    if (changes.empty()) continue;
    Sheet& sheet = sheet_make_mut(handle);
    for (FormulaChange& change : changes)
      if (Cell* cell = cell_store_get_mut(sheet.cells, change.row, change.col))
        cell->formula = std::move(change.formula);
  }
  for (DefinedName& name : wb.names) {
    auto tree = formula::parse_formula(name.formula);
    if (!tree || !needs_respelling(*tree, names)) continue;
    name.formula = formula::formula_to_string(respell_all(std::move(*tree), names));
  }
}

}  // namespace vorlane::model
