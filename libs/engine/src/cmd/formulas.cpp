// The formula commands. Rows are added in the family's order as their handlers land.
#include "formulas_handlers.hpp"
#include "vorlane/engine/families.hpp"
#include "vorlane/engine/registry.hpp"

namespace vorlane::engine {
namespace {

constexpr std::string_view kMenuFormulaAuditing[] = {"Formulas", "Formula Auditing"};

}  // namespace

std::vector<CommandSpec> build_formulas_command_table() {
  return {
      {std::nullopt, "formulas.functions", "List Functions", {},
       "{category?, search?} \u2192 [{name, category, signature, description}]", available_always,
       handle_list_functions, false, false},
      {std::nullopt, "formulas.evaluateFormula", "Evaluate Formula", kMenuFormulaAuditing,
       "{cell?, formula?} \u2192 steps", available_with_workbook, handle_evaluate_formula, false, false},
      {std::nullopt, "formulas.evaluate", "Evaluate", {},
       "{formula: \"=SUM(A1:A3)\", cell?} \u2192 value without changing the sheet", available_with_workbook,
       handle_evaluate, false, false},
  };
}

}  // namespace vorlane::engine
