#pragma once
// Small workbooks from cell lists, and results written as short texts for case tables.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "test_host.hpp"
#include "vorlane/calc/eval.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::calc::testing {

// Cells as ("A1" or "Sheet2!A1", input). Inputs are typed input; "=..." is a
// formula, evaluated in list order against the cells before it, whose array
// result spills from its cell.
struct Fixture {
  std::vector<std::pair<std::string, std::string>> cells;
  int sheets = 3;
  std::function<void(model::Workbook&)> setup;
};

model::Workbook make_workbook(const Fixture& f);
// Numbers in General form, "text" quoted, TRUE/FALSE, error literals, <empty>,
// arrays {a,b;c,d}, references Sheet1!A1:B2 (areas joined by ","), <lambda>.
std::string show_value(const core::Value& v);
std::string show_result(const model::Workbook& wb, const EvalResult& r);
// Evaluates formula text at a cell of the first sheet (depth 1), the result not dereferenced.
EvalResult eval_text(EvalHost& host, std::string_view formula, std::string_view at = "A1", std::uint64_t sheet = 0);
std::string eval_show(const model::Workbook& wb, std::string_view formula, std::string_view at = "A1");

}  // namespace vorlane::calc::testing
