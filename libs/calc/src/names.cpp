// Bare names: LET and LAMBDA bindings, defined names evaluated at the
// evaluating cell, and table names standing for their data body.
#include "eval_internal.hpp"
#include "vorlane/calc/lambda.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/rewrite.hpp"

namespace vorlane::calc {

using core::CellError;
using formula::Expr;

// A defined name holds its relative references as if defined at A1.
void rebase_relative_refs(Expr& root, std::uint32_t dr, std::uint32_t dc) {
  if (!formula::expr_has_relative_ref(root)) return;
  root = formula::rebase_relative_refs_wrapping(std::move(root), std::int32_t(dr), std::int32_t(dc));
}

EvalResult eval_name(EvalContext& ctx, std::string_view name) {
  if (const Binding* b = find_binding(ctx.bindings, name)) return b->value;
  const model::Workbook& wb = ctx.host->workbook();
  std::string_view proper = name;
  std::uint64_t lookup_sheet = ctx.sheet;
  if (auto bang = name.find('!'); bang != std::string_view::npos) {
    std::string_view sheet_part = name.substr(0, bang);
    while (!sheet_part.empty() && sheet_part.front() == '\'') sheet_part.remove_prefix(1);
    while (!sheet_part.empty() && sheet_part.back() == '\'') sheet_part.remove_suffix(1);
    auto s = find_sheet_index(wb, sheet_part);
    if (!s) return EvalResult::error(CellError::Name);
    lookup_sheet = *s;
    proper = name.substr(bang + 1);
  }
  if (const model::DefinedName* dn = model::workbook_find_defined_name(wb, proper, lookup_sheet)) {
    auto tree = formula::parse_formula(dn->formula);
    if (!tree) return EvalResult::error(CellError::Name);
    if (ctx.row != 0 || ctx.col != 0) rebase_relative_refs(*tree, ctx.row, ctx.col);
    const std::uint64_t saved = ctx.sheet;
    ctx.sheet = dn->scope ? *dn->scope : ctx.sheet;
    EvalResult r = eval_nested(ctx, *tree);
    ctx.sheet = saved;
    return r;
  }
  if (auto t = model::workbook_find_table(wb, proper)) {
    const model::Table& table = wb.sheets[t->first]->tables[t->second];
    const std::uint32_t r1 = table.range.start.row, r2 = table.range.end.row;
    const std::uint32_t h = table.header_row ? 1 : 0, f = table.totals_row ? 1 : 0;
    if (r2 < f || r2 - f < r1 + h) return EvalResult::error(CellError::Name);
    return Area{{{r1 + h, table.range.start.col}, {r2 - f, table.range.end.col}}, t->first};
  }
  return EvalResult::error(CellError::Name);
}

}  // namespace vorlane::calc
