// One-off evaluation of formula text at a cell, and the step-by-step view of how
// a formula arrives at its result. Neither changes the workbook.
#include <vector>

#include "formulas_handlers.hpp"
#include "vorlane/calc/recalc.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/model/cell_store.hpp"

namespace vorlane::engine {
namespace {

inline constexpr std::size_t kMaxSteps = 200;

struct Position {
  const Document* doc;
  std::uint64_t sheet;
  core::CellRef cell;
};

// The active sheet of the active document at `cell`, else at the active cell.
std::expected<Position, CommandError> evaluation_position(const Session& s, const Json& params) {
  const Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  auto cell = resolve_cell_param_in_active(s, params, "cell");
  if (!cell) return std::unexpected(cell.error());
  return Position{doc, doc->current->active_sheet, cell->value_or(doc->selection.active)};
}

bool shows_as_step(const formula::Expr& e) {
  switch (e.kind()) {
    case formula::ExprKind::Ref:
    case formula::ExprKind::Binary:
    case formula::ExprKind::Call: return true;
    default: return false;
  }
}

}  // namespace

CommandResult handle_evaluate_formula(Session& s, const Json& params) {
  auto at = evaluation_position(s, params);
  if (!at) return std::unexpected(at.error());
  const model::Workbook& wb = *at->doc->current;

  std::string text;
  if (auto f = param_str(params, "formula")) {
    while (f->starts_with('=')) f->remove_prefix(1);
    text = std::string(*f);
  } else {
    const model::Cell* cell = nullptr;
    if (at->sheet < wb.sheets.size()) cell = model::cell_store_get(wb.sheets[at->sheet]->cells, at->cell.row, at->cell.col);
    if (!cell || !cell->formula) return std::unexpected(CommandError::failed("The cell has no formula."));
    text = cell->formula->text;
  }

  auto tree = formula::parse_formula(text);
  if (!tree) return std::unexpected(CommandError::failed(tree.error().message));

  std::vector<const formula::Expr*> nodes;
  formula::walk_expr(*tree, [&](const formula::Expr& e) {
    if (shows_as_step(e)) nodes.push_back(&e);
  });

  // Innermost and rightmost first: every node's parts come before the node.
  Json steps = Json::array();
  for (auto it = nodes.rbegin(); it != nodes.rend() && steps.size() < kMaxSteps; ++it) {
    std::string expression;
    formula::write_expr(expression, **it);
    steps.push_back(Json{{"expression", std::move(expression)},
                         {"value", value_to_json(calc::eval_expr_at(wb, at->sheet, at->cell.row, at->cell.col, **it))}});
  }
  return Json{{"formula", "=" + text},
              {"steps", std::move(steps)},
              {"result", value_to_json(calc::eval_expr_at(wb, at->sheet, at->cell.row, at->cell.col, *tree))}};
}

CommandResult handle_evaluate(Session& s, const Json& params) {
  const auto formula = param_str(params, "formula");
  if (!formula) return std::unexpected(invalid_params_error("formulas.evaluate", "missing `formula`"));
  auto at = evaluation_position(s, params);
  if (!at) return std::unexpected(at.error());
  return value_to_json(
      calc::eval_formula_text_at(*at->doc->current, at->sheet, at->cell.row, at->cell.col, *formula));
}

}  // namespace vorlane::engine
