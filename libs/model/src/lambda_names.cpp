#include "vorlane/model/lambda_names.hpp"

#include "vorlane/core/utf8.hpp"

namespace vorlane::model {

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

}  // namespace vorlane::model
