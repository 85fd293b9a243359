// The function context of worksheet-function calls.
#include "eval_internal.hpp"
#include "vorlane/calc/function_context.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/model/cell_store.hpp"

namespace vorlane::calc {

using core::Value;

bool CallContext::date1904() const { return ctx_.host->date1904(); }
double CallContext::now() { return ctx_.host->now(); }
double CallContext::random() { return ctx_.host->random(); }

std::optional<bool> CallContext::eval_criterion_formula(std::uint64_t criteria_row, std::uint64_t criteria_col,
                                                        const core::Array& database, std::uint64_t record_row) {
  if (!criteria_) return std::nullopt;
  const core::RangeRef& g = criteria_->range;
  const std::uint64_t row = std::uint64_t(g.start.row) + criteria_row;
  const std::uint64_t col = std::uint64_t(g.start.col) + criteria_col;
  if (row < criteria_row || col < criteria_col) return std::nullopt;
  if (row > core::kMaxRow || col > core::kMaxCol || row < g.start.row || row > g.end.row || col < g.start.col ||
      col > g.end.col)
    return std::nullopt;
  const model::Workbook& wb = ctx_.host->workbook();
  if (criteria_->sheet >= wb.sheets.size()) return std::nullopt;
  const model::Cell* cell =
      model::cell_store_get(wb.sheets[criteria_->sheet]->cells, std::uint32_t(row), std::uint32_t(col));
  if (!cell || !cell->formula) return std::nullopt;
  formula::SharedExpr parsed = model::formula_parsed(*cell->formula);
  if (!parsed) return std::nullopt;
  formula::Expr tree = formula::clone_expr(*parsed);
  if (record_row > 1) rebase_relative_refs(tree, std::uint32_t((record_row - 1) & core::kMaxRow), 0);

  EvalContext inner(*ctx_.host, criteria_->sheet, std::uint32_t(row), std::uint32_t(col), ctx_.depth);
  if (database.rows > 0) {
    for (std::uint64_t c = 0; c < database.cols; ++c) {
      const Value& head = database.at(0, c);
      if (!head.is_text()) continue;
      std::string_view name = core::utf8::trim(head.as_text());
      if (name.empty()) continue;
      Value v = record_row < database.rows ? database.at(record_row, c) : Value();
      inner.bindings.push_back(Binding{std::string(name), std::move(v)});
    }
  }
  Value v = eval_operand_value(inner, tree);
  if (v.is_array()) {
    const core::Array& a = v.as_array();
    Value first = a.data.empty() ? Value() : a.data.front();
    v = std::move(first);
  }
  auto b = core::value_to_bool(v);
  return b ? *b : false;
}

}  // namespace vorlane::calc
