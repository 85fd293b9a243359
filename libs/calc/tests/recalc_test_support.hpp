#pragma once
// Workbooks whose formulas are not yet computed, for recalculation tests.
#include <string>
#include <utility>
#include <vector>

#include "eval_test_support.hpp"
#include "vorlane/calc/recalc.hpp"
#include "vorlane/core/typed_input.hpp"

namespace vorlane::calc::testing {

inline CellKey key(std::string_view a1, std::uint64_t sheet = 0) {
  const auto c = *core::parse_cell_a1(a1);
  return {sheet, c.row, c.col};
}

// Sets a cell of the first sheet (or "SheetN!A1") from input text: "=..." a formula, else typed input.
inline void put(model::Workbook& wb, std::string_view where, std::string_view input) {
  std::uint64_t sheet = 0;
  if (auto bang = where.find('!'); bang != std::string_view::npos) {
    sheet = *find_sheet_index(wb, where.substr(0, bang));
    where = where.substr(bang + 1);
  }
  const auto c = *core::parse_cell_a1(where);
  model::Sheet& s = model::sheet_make_mut(wb.sheets[sheet]);
  if (input.empty()) {
    model::sheet_remove_cell(s, c.row, c.col);
  } else if (input.starts_with("=")) {
    model::Cell cell;
    cell.formula = core::make_rc<model::Formula>(model::formula_from_text(input));
    if (const model::Cell* old = model::cell_store_get(s.cells, c.row, c.col)) cell.value = old->value;
    model::sheet_set_cell(s, c.row, c.col, std::move(cell));
  } else {
    model::sheet_set_value(s, c.row, c.col, core::parse_typed_input(input, false).value);
  }
}

inline model::Workbook book(const std::vector<std::pair<std::string, std::string>>& cells, int sheets = 1) {
  model::Workbook wb = model::workbook_new();
  for (int i = 2; i <= sheets; ++i) wb.sheets.push_back(core::make_rc<model::Sheet>(model::sheet_new("Sheet" + std::to_string(i))));
  for (const auto& [where, input] : cells) put(wb, where, input);
  return wb;
}

inline std::string at(const model::Workbook& wb, std::string_view a1, std::uint64_t sheet = 0) {
  const auto c = *core::parse_cell_a1(a1);
  return show_value(model::sheet_value_at(*wb.sheets[sheet], c.row, c.col));
}

}  // namespace vorlane::calc::testing
