// The function catalogue and its listing command.
#include <algorithm>
#include <string>

#include "formulas_handlers.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/function_catalog.hpp"
#include "vorlane/engine/function_filter.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::engine {
namespace {

struct BuiltIn {
  std::string_view name, category, signature, description;
};

// Functions the evaluator implements itself, so the function table may not hold them.
constexpr BuiltIn kEvaluatorFunctions[] = {
    {"IF", "Logical", "IF(logical_test, [value_if_true], [value_if_false])",
     "Returns one value if a condition is true and another if it's false."},
    {"IFS", "Logical", "IFS(test1, value1, ...)", "Returns the value of the first true condition."},
    {"IFERROR", "Logical", "IFERROR(value, value_if_error)", "Returns a fallback when a value is an error."},
    {"IFNA", "Logical", "IFNA(value, value_if_na)", "Returns a fallback when a value is #N/A."},
    {"CHOOSE", "Lookup", "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from a list by position."},
    {"SWITCH", "Logical", "SWITCH(expression, value1, result1, ..., [default])",
     "Matches a value against a list of cases."},
    {"ROW", "Lookup", "ROW([reference])", "Row number of a reference."},
    {"COLUMN", "Lookup", "COLUMN([reference])", "Column number of a reference."},
    {"ROWS", "Lookup", "ROWS(array)", "Number of rows in a reference or array."},
    {"COLUMNS", "Lookup", "COLUMNS(array)", "Number of columns in a reference or array."},
    {"OFFSET", "Lookup", "OFFSET(reference, rows, cols, [height], [width])", "A reference shifted from a starting point."},
    {"INDIRECT", "Lookup", "INDIRECT(ref_text, [a1])", "The reference named by a text string."},
    {"INDEX", "Lookup", "INDEX(array, row_num, [column_num], [area_num])", "The value or reference at a position."},
    {"SUBTOTAL", "MathTrig", "SUBTOTAL(function_num, ref1, ...)", "A subtotal that can skip hidden rows."},
    {"AGGREGATE", "MathTrig", "AGGREGATE(function_num, options, ref1, ...)",
     "An aggregate that can skip hidden rows and errors."},
    {"TEXT", "Text", "TEXT(value, format_text)", "Formats a number as text."},
    {"LET", "Logical", "LET(name1, value1, ..., calculation)", "Names intermediate results."},
    {"LAMBDA", "Logical", "LAMBDA([parameter1, ...], calculation)", "Creates a reusable custom function."},
    {"MAP", "Logical", "MAP(array1, ..., lambda)", "Applies a LAMBDA to each value."},
    {"REDUCE", "Logical", "REDUCE(initial_value, array, lambda)", "Accumulates an array into one value."},
    {"SCAN", "Logical", "SCAN(initial_value, array, lambda)", "Running accumulation of an array."},
    {"BYROW", "Logical", "BYROW(array, lambda)", "Applies a LAMBDA to each row."},
    {"BYCOL", "Logical", "BYCOL(array, lambda)", "Applies a LAMBDA to each column."},
    {"MAKEARRAY", "Logical", "MAKEARRAY(rows, cols, lambda)", "Builds an array from a LAMBDA."},
    {"CELL", "Information", "CELL(info_type, [reference])", "Information about a cell."},
    {"ISREF", "Information", "ISREF(value)", "TRUE for references."},
    {"ISFORMULA", "Information", "ISFORMULA(reference)", "TRUE when the cell has a formula."},
    {"FORMULATEXT", "Lookup", "FORMULATEXT(reference)", "The formula of a cell as text."},
    {"SHEET", "Information", "SHEET([value])", "Sheet number."},
    {"SHEETS", "Information", "SHEETS([reference])", "Number of sheets."},
    {"AREAS", "Lookup", "AREAS(reference)", "Number of areas in a reference."},
    {"TRIMRANGE", "Lookup", "TRIMRANGE(range, [trim_rows], [trim_cols])",
     "A range or array without its blank outer rows and columns."},
    {"ISOMITTED", "Information", "ISOMITTED(argument)", "TRUE when a LAMBDA argument was left out."},
};

Json entry(std::string_view name, std::string_view category, std::string_view signature,
           std::string_view description) {
  return Json{{"name", name}, {"category", category}, {"signature", signature}, {"description", description}};
}

Json build_catalog() {
  std::vector<Json> entries;
  std::vector<std::string_view> names;
  for (const functions::FunctionSpec& f : functions::function_registry()) {
    entries.push_back(entry(f.name, functions::category_text(f.category), f.signature, f.description));
    names.push_back(f.name);
  }
  // The function table's own entry wins over the evaluator's.
  std::sort(names.begin(), names.end());
  for (const BuiltIn& b : kEvaluatorFunctions)
    if (!std::binary_search(names.begin(), names.end(), b.name))
      entries.push_back(entry(b.name, b.category, b.signature, b.description));
  std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
    return a["name"].get_ref<const std::string&>() < b["name"].get_ref<const std::string&>();
  });
  Json out = Json::array();
  for (Json& e : entries) out.push_back(std::move(e));
  return out;
}

}  // namespace

const Json& function_catalog() {
  static const Json catalog = build_catalog();  // built once, thread-safe
  return catalog;
}

CommandResult handle_list_functions(Session&, const Json& params) {
  std::optional<std::string> category, search;
  if (auto c = param_str(params, "category")) category = core::utf8::ascii_lowercase(*c);
  if (auto q = param_str(params, "search")) search = core::utf8::ascii_lowercase(*q);
  return filter_function_list(function_catalog(), category, search);
}

}  // namespace vorlane::engine
