#pragma once
// Calls to workbook-defined LAMBDA functions keep the spelling of the defined
// name (the parser upper-cases every function name it reads).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/formula/expr.hpp"
#include "vorlane/model/cell.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::model {

// After leading "=" signs, then leading white space: "lambda(" in any ASCII case.
bool is_lambda_formula(std::string_view formula) noexcept;
// The names of the defined names whose formula is a LAMBDA, in the order of `names`.
std::vector<std::string> lambda_names(const Workbook& wb);

// The rewrite step: a Call whose name matches an entry ignoring ASCII case takes
// the first such entry's spelling. Other nodes come back unchanged.
formula::Expr respell_lambda_call(formula::Expr node, std::span<const std::string> names);
// The expression with every call to a LAMBDA name respelled.
formula::Expr respell_lambda_calls(const Workbook& wb, formula::Expr expr);

struct FormulaChange {
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  FormulaRc formula;
};

// The new formula of one cell, when respelling changes it.
std::optional<FormulaChange> respell_cell_formula(std::uint32_t row, std::uint32_t col, const Cell& cell,
                                                  std::span<const std::string> names);
// Respells every cell formula and every defined name's formula. Sheets and bands
// without a change stay shared and untouched.
void respell_lambda_calls_in_workbook(Workbook& wb);

}  // namespace vorlane::model
