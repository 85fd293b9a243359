// Spilled arrays: placed, refused with #SPILL!, moved and placed again.
#include <gtest/gtest.h>

#include "recalc_test_support.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/functions/registry.hpp"
#include "vorlane/model/table.hpp"

namespace vorlane::calc::testing {
namespace {

using core::Value;

std::string spill_of(const model::Workbook& wb, std::string_view a1, std::uint64_t sheet = 0) {
  const auto c = *core::parse_cell_a1(a1);
  const auto& m = wb.sheets[sheet]->spill_ranges;
  auto it = m.find(c);
  return it == m.end() ? "none" : core::write_range_a1(it->second);
}

TEST(Spill, PlacedWithItsValues) {
  model::Workbook wb = book({{"A1", "={1,2;3,4;5,6}"}, {"D1", "=ROWS(A1#)"}, {"D2", "=B3*10"}, {"D3", "={5}"},
                             {"D4", "=A1#"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(spill_of(wb, "A1"), "A1:B3");
  EXPECT_EQ(at(wb, "A1"), "1");
  EXPECT_EQ(at(wb, "B1"), "2");
  EXPECT_EQ(at(wb, "B3"), "6");
  EXPECT_EQ(wb.sheets[0]->spilled_values.size(), 5u + 5u);  // A1's five and D4's five
  EXPECT_EQ(at(wb, "D1"), "3");
  EXPECT_EQ(at(wb, "D2"), "60");
  EXPECT_EQ(at(wb, "D3"), "5");
  EXPECT_EQ(spill_of(wb, "D3"), "none");
  EXPECT_EQ(spill_of(wb, "D4"), "D4:E6");
}

TEST(Spill, RefusedThenPlacedAgainWhenTheBlockerIsCleared) {
  model::Workbook wb = book({{"A1", "={1;2;3}"}, {"C1", "=A3+100"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "C1"), "103");
  put(wb, "A3", "9");
  recalc_changed(ctx, wb, {key("A3")});
  EXPECT_EQ(at(wb, "A1"), "#SPILL!");
  EXPECT_EQ(spill_of(wb, "A1"), "none");
  EXPECT_EQ(at(wb, "A2"), "<empty>");
  EXPECT_EQ(at(wb, "C1"), "109");
  put(wb, "A3", "");
  recalc_changed(ctx, wb, {key("A3")});
  EXPECT_EQ(spill_of(wb, "A1"), "A1:A3");
  EXPECT_EQ(at(wb, "A1"), "1");
  EXPECT_EQ(at(wb, "C1"), "103");
}

TEST(Spill, FarAnchorIsFoundWhenItsBlockerIsCleared) {
  // 70 rows above the blocker: outside the 64-row window, found by the rescan of emptied cells.
  model::Workbook wb = book({{"A1", "=SEQUENCE(80)"}, {"A71", "x"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "A1"), "#SPILL!");
  put(wb, "A71", "");
  recalc_changed(ctx, wb, {key("A71")});
  EXPECT_EQ(spill_of(wb, "A1"), "A1:A80");
  EXPECT_EQ(at(wb, "A80"), "80");
}

TEST(Spill, SequenceFillsItsCellsAndAValueInTheWayRefusesIt) {
  ASSERT_TRUE(functions::lookup_function("SEQUENCE"));
  model::Workbook wb = book({{"A1", "=SEQUENCE(3)"}, {"C1", "=SUM(A1:A3)"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(spill_of(wb, "A1"), "A1:A3");
  EXPECT_EQ(at(wb, "A1") + at(wb, "A2") + at(wb, "A3"), "123");
  EXPECT_EQ(at(wb, "C1"), "6");
  put(wb, "A3", "x");
  recalc_changed(ctx, wb, {key("A3")});
  EXPECT_EQ(at(wb, "A1"), "#SPILL!");
  EXPECT_EQ(spill_of(wb, "A1"), "none");
  EXPECT_EQ(at(wb, "A2"), "<empty>");
  EXPECT_EQ(at(wb, "C1"), "#SPILL!");
  put(wb, "A3", "");
  recalc_changed(ctx, wb, {key("A3")});
  EXPECT_EQ(spill_of(wb, "A1"), "A1:A3");
  EXPECT_EQ(at(wb, "C1"), "6");
}

TEST(Spill, ShrinkingAndGrowingReseedReaders) {
  model::Workbook wb = book({{"A1", "={1;2;3}"}, {"C1", "=A3*10"}, {"C2", "=COUNT(A1:A5)"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "C1"), "30");
  EXPECT_EQ(at(wb, "C2"), "3");
  put(wb, "A1", "={1;2}");
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_EQ(spill_of(wb, "A1"), "A1:A2");
  EXPECT_EQ(at(wb, "A3"), "<empty>");
  EXPECT_EQ(at(wb, "C1"), "0");
  EXPECT_EQ(at(wb, "C2"), "2");
  put(wb, "A1", "={7;8;9;10}");
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_EQ(at(wb, "C1"), "90");
  EXPECT_EQ(at(wb, "C2"), "4");
  // Clearing the anchor removes its spill at once and recalculates its readers.
  put(wb, "A1", "");
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_EQ(spill_of(wb, "A1"), "none");
  EXPECT_TRUE(wb.sheets[0]->spilled_values.empty());
  EXPECT_EQ(at(wb, "C1"), "0");
  EXPECT_EQ(at(wb, "C2"), "0");
}

TEST(Spill, RefusedByEdgesMergesTablesAndOtherSpills) {
  model::Workbook wb = book({{"A1048575", "={1,2;3,4}"},
                             {"B1048574", "={1,2;3,4}"},
                             {"XFC1", "={1,2,3}"},
                             {"D1", "={1;2}"},
                             {"H2", "={1;2}"},
                             {"A10", "={1;2}"},
                             {"A11", "={1;2}"},
                             {"F5", "={1,2}"}});
  model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
  s.merges.push_back(*core::parse_range_a1("Z1:Z2"));
  s.merges.push_back(*core::parse_range_a1("D2:E2"));
  model::Table t;
  t.name = "T";
  t.range = *core::parse_range_a1("H1:I3");
  t.header_row = true;
  t.columns = {{"a"}, {"b"}};
  s.tables.push_back(t);
  s.cells = s.cells;  // keep the edits above in this sheet
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "A1048575"), "#SPILL!");  // 2 rows from the second-last row: past the sheet
  EXPECT_EQ(spill_of(wb, "B1048574"), "B1048574:C1048575");
  EXPECT_EQ(at(wb, "XFC1"), "#SPILL!");
  EXPECT_EQ(at(wb, "D1"), "#SPILL!");  // a merge in its range
  EXPECT_EQ(at(wb, "H2"), "#SPILL!");  // inside a table
  EXPECT_EQ(at(wb, "A10"), "#SPILL!");  // its range holds the formula A11
  EXPECT_EQ(spill_of(wb, "A11"), "A11:A12");
  EXPECT_EQ(spill_of(wb, "F5"), "F5:G5");
}

TEST(Spill, StyleOnlyCellsDoNotBlock) {
  model::Workbook wb = book({{"A1", "={1;2}"}});
  model::sheet_set_cell_style(model::sheet_make_mut(wb.sheets[0]), 1, 0, 3);
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(spill_of(wb, "A1"), "A1:A2");
  EXPECT_EQ(at(wb, "A2"), "2");
}

TEST(Spill, FitToArrayRange) {
  auto fit = [](const char* text, const char* range) {
    const model::Workbook wb = make_workbook({});
    StoredValueHost host(wb);
    auto t = formula::parse_formula(text);
    return show_value(fit_to_array_range(eval_formula_value(host, *t, 0, 0, 0), *core::parse_range_a1(range)));
  };
  EXPECT_EQ(fit("7", "A1:B2"), "{7,7;7,7}");
  EXPECT_EQ(fit("{1,2}", "A1:B2"), "{1,2;1,2}");
  EXPECT_EQ(fit("{1,2,3;4,5,6;7,8,9}", "A1:B2"), "{1,2;4,5}");
  EXPECT_EQ(fit("{1,2,3}", "A1:D2"), "{1,2,3,#N/A;1,2,3,#N/A}");
  EXPECT_EQ(fit("{1,2;3,4}", "A1"), "1");
  EXPECT_EQ(fit("1", "A1:Q1000000"), "#NUM!");
  const core::Rc<core::Array> none = core::make_rc<core::Array>(core::array_row_from_values({Value::number(1)}));
  EXPECT_TRUE(zero_empty_elements(none).ptr_eq(none));
  const auto with_empty = core::make_rc<core::Array>(core::array_row_from_values({Value(), Value::number(1)}));
  EXPECT_EQ(show_value(Value::array(zero_empty_elements(with_empty))), "{0,1}");
}

TEST(Spill, LegacyArrayFormulaFillsItsRange) {
  model::Workbook wb = book({{"A1", "={1,2}"}, {"D1", "=A2+B2"}});
  {
    model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
    model::Formula f = model::formula_from_text("={1,2}");
    f.array = *core::parse_range_a1("A1:B2");
    model::cell_store_get_mut(s.cells, 0, 0)->formula = core::make_rc<model::Formula>(std::move(f));
  }
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(spill_of(wb, "A1"), "A1:B2");
  EXPECT_EQ(at(wb, "D1"), "3");
}

}  // namespace
}  // namespace vorlane::calc::testing
