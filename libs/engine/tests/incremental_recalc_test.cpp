// Edits of the data cells of the LibreOffice cross-check workbooks through the
// commands, each followed by its incremental recalculation: every formula must
// then hold what a recalculation of the whole workbook from scratch gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine_test_support.hpp"
#include "vorlane/engine/recalc.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

using namespace enginetest;
using eng::Json;

namespace {

const std::string kDir = std::string(VORLANE_TEST_DATA) + "/crosscheck/";

bool same_value(const cr::Value& a, const cr::Value& b) {
  if (a.is_number() && b.is_number()) return a.as_number() == b.as_number() || (std::isnan(a.as_number()) && std::isnan(b.as_number()));
  return a == b;
}

// Formula cells and spilled elements whose values differ from a full recalculation.
std::vector<std::string> stale_cells(const mdl::Workbook& current) {
  mdl::Workbook fresh = current;
  eng::RecalcContext ctx;
  eng::run_recalc_all(ctx, fresh);
  std::vector<std::string> out;
  for (std::size_t s = 0; s < current.sheets.size(); ++s) {
    const mdl::Sheet& a = *current.sheets[s];
    const mdl::Sheet& b = *fresh.sheets[s];
    mdl::cell_store_for_each(a.cells, [&](std::uint32_t row, std::uint32_t col, const mdl::Cell& cell) {
      if (!cell.formula) return;
      const cr::Value x = mdl::sheet_value_at(a, row, col), y = mdl::sheet_value_at(b, row, col);
      if (!same_value(x, y))
        out.push_back(a.name + "!" + cr::write_cell_a1({row, col}) + " =" + cell.formula->text + ": " +
                      cr::value_display_text(x) + " instead of " + cr::value_display_text(y));
    });
    for (const auto& [at, v] : b.spilled_values) {
      const cr::Value x = mdl::sheet_value_at(a, at.row, at.col);
      if (!same_value(x, v))
        out.push_back(a.name + "!" + cr::write_cell_a1(at) + " (spilled): " + cr::value_display_text(x) +
                      " instead of " + cr::value_display_text(v));
    }
  }
  return out;
}

// The entry that replaces a data cell: numbers change, texts change, blanks get a number.
std::string new_input(const mdl::Cell* cell, int step) {
  if (!cell || cell->value.is_empty()) return std::to_string(step + 2);
  if (cell->value.is_number()) return step % 3 == 0 ? "" : std::to_string(cell->value.as_number() * 2 + step);
  if (cell->value.is_bool()) return cell->value.as_bool() ? "FALSE" : "TRUE";
  return step % 2 ? "zz" : "North";
}

class IncrementalRecalc : public testing::TestWithParam<const char*> {};

TEST_P(IncrementalRecalc, EditsOfDataCellsLeaveNoFormulaStale) {
  register_test_commands();
  eng::Session s;
  ASSERT_TRUE(eng::execute(s, "file.open", Json{{"path", kDir + GetParam()}}));
  ASSERT_TRUE(stale_cells(*doc(s).current).empty());
  const mdl::Workbook& opened = *doc(s).current;
  const mdl::Sheet& data = *opened.sheets[0];
  // Every data cell of the first sheet, top to bottom, and one blank beside the data.
  std::vector<cr::CellRef> targets;
  mdl::cell_store_for_each(data.cells, [&](std::uint32_t row, std::uint32_t col, const mdl::Cell& cell) {
    if (!cell.formula && row > 0) targets.push_back({row, col});
  });
  ASSERT_FALSE(targets.empty());
  int step = 0;
  for (const cr::CellRef& at : targets) {
    const mdl::Cell* cell = mdl::cell_store_get(doc(s).current->sheets[0]->cells, at.row, at.col);
    const Json p{{"sheet", data.name}, {"cell", cr::write_cell_a1(at)}, {"input", new_input(cell, step++)}};
    auto r = eng::execute(s, "cell.set", p);
    ASSERT_TRUE(r) << p.dump() << ": " << eng::command_error_text(r.error());
    for (const std::string& stale : stale_cells(*doc(s).current)) ADD_FAILURE() << "after " << p.dump() << ": " << stale;
  }
  // Every fifth formula of every sheet becomes a number, so its dependents lose a formula between them.
  int edits = int(targets.size());
  const mdl::Workbook before = *doc(s).current;
  for (const mdl::SheetRc& sheet : before.sheets) {
    int n = 0;
    std::vector<cr::CellRef> formulas;
    mdl::cell_store_for_each(sheet->cells, [&](std::uint32_t row, std::uint32_t col, const mdl::Cell& cell) {
      if (cell.formula && !cell.formula->array && n++ % 5 == 0) formulas.push_back({row, col});
    });
    for (const cr::CellRef& at : formulas) {
      const Json p{{"sheet", sheet->name}, {"cell", cr::write_cell_a1(at)}, {"input", std::to_string(at.row)}};
      auto r = eng::execute(s, "cell.set", p);
      ASSERT_TRUE(r) << p.dump() << ": " << eng::command_error_text(r.error());
      ++edits;
      for (const std::string& stale : stale_cells(*doc(s).current)) ADD_FAILURE() << "after " << p.dump() << ": " << stale;
    }
  }
  // Undoing everything gives back the opened values, again without a full recalculation.
  ASSERT_TRUE(eng::execute(s, "edit.undo", Json{{"steps", std::min(edits, 100)}}));
  for (const std::string& stale : stale_cells(*doc(s).current)) ADD_FAILURE() << "after the undo: " << stale;
}

INSTANTIATE_TEST_SUITE_P(LibreOfficeWorkbooks, IncrementalRecalc,
                         testing::Values("refs.xlsx", "text_dates_lookup.xlsx", "stats_finance.xlsx", "arrays.xlsx",
                                         "edges.xlsx", "lookup_info.xlsx", "dates1904.xlsx", "functions.xlsx"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
