#pragma once
// Formula text as it goes into and comes out of workbook packages. The model
// keeps formulas in the engine's own form; SpreadsheetML stores newer functions
// and operators under "_xlfn.", "_xlfn._xlws." and "_xlpm." prefixes and as
// function calls. Text that does not parse passes through unchanged.
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/formula/expr.hpp"
#include "vorlane/model/cell.hpp"

namespace vorlane::xlsx {

// Model text (with or without "=") to the text stored in a package, without "=".
std::string formula_text_for_xlsx(std::string_view text);
// The same for a cell's formula record; its cached tree is used when it has one.
std::string stored_formula_for_xlsx(const model::Formula& f);
// Text read from a package (with or without "=") to the model's text.
std::string formula_text_from_xlsx(std::string_view text);
// The formula record for text read from a package: what formula_from_text gives
// for formula_text_from_xlsx of the text, with one parse instead of two.
model::Formula formula_from_xlsx(std::string_view text);
// The parsed model tree for text read from a package; none when it does not parse.
std::optional<formula::Expr> formula_expr_from_xlsx(std::string_view text);

// "_xlfn." + the upper-cased name for the functions newer files mark, "_xlfn._xlws."
// for FILTER and SORT, none for any other name.
std::optional<std::string> future_function_name(std::string_view name);
// Marks the parameters of LAMBDA and LET (and calls of them) with "_xlpm.".
formula::Expr mark_lambda_parameters(formula::Expr e);
// The text after a leading "_xlpm." (ASCII case ignored), else the text itself.
std::string_view strip_lambda_prefix(std::string_view text) noexcept;

// LibreOffice writes its own notations into packages: "~" as the union
// operator and 3-D prefixes quoted one sheet at a time (Data:'My Sheet'!A1).
// Gives the text in standard notation, or none when it holds neither.
std::optional<std::string> rewrite_libreoffice_notation(std::string_view text);

}  // namespace vorlane::xlsx
