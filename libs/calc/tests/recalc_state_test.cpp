// The recalculation state as the evaluator's host.
#include <gtest/gtest.h>

#include "recalc_test_support.hpp"

namespace vorlane::calc::testing {
namespace {

using core::Value;

TEST(RecalcState, ReadsOfMissingSheetsAreEmpty) {
  const model::Workbook wb = book({{"A1", "1"}});
  FormulaMap none;
  std::uint64_t rng = kOneOffRandomSeed;
  RecalcState s(wb, none, rng, 45000, false);
  EXPECT_TRUE(s.cell_value(3, 0, 0).is_empty());
  EXPECT_EQ(s.range_values(3, *core::parse_range_a1("A1:B3")).size(), 6u);
  auto visitor = [](const Value&) { return true; };
  EXPECT_FALSE(s.visit_range(3, *core::parse_range_a1("A1:B3"), visitor));
  EXPECT_FALSE(s.used_range(3));
  EXPECT_FALSE(s.spill_range(3, 0, 0));
  EXPECT_EQ(s.random(), 0.7186738571089615);
  EXPECT_EQ(s.now(), 45000);
}

TEST(RecalcState, VisitsStoredCellsInRowOrderUntilTold) {
  model::Workbook wb = book({{"A1", "1"}, {"B1", "2"}, {"A2", "3"}, {"B5", "4"}, {"C9", "5"}});
  model::sheet_set_cell_style(model::sheet_make_mut(wb.sheets[0]), 3, 0, 2);  // a style-only cell: Empty
  FormulaMap none;
  std::uint64_t rng = 1;
  RecalcState s(wb, none, rng, 0, false);
  std::vector<std::string> seen;
  auto all = [&](const Value& v) {
    seen.push_back(show_value(v));
    return true;
  };
  EXPECT_TRUE(s.visit_range(0, *core::parse_range_a1("A1:B9"), all));
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "<empty>", "4"}));
  seen.clear();
  auto three = [&](const Value& v) {
    seen.push_back(show_value(v));
    return seen.size() < 3;
  };
  EXPECT_TRUE(s.visit_range(0, *core::parse_range_a1("A1:B9"), three));
  EXPECT_EQ(seen.size(), 3u);
}

TEST(RecalcState, UsedRangeIsComputedOncePerRun) {
  model::Workbook wb = book({{"B2", "1"}});
  FormulaMap none;
  std::uint64_t rng = 1;
  RecalcState s(wb, none, rng, 0, false);
  EXPECT_EQ(core::write_range_a1(*s.used_range(0)), "B2");
  model::sheet_set_value(model::sheet_make_mut(wb.sheets[0]), 9, 9, Value::number(1));
  RecalcState same(wb, none, rng, 0, false);
  EXPECT_EQ(core::write_range_a1(*s.used_range(0)), "B2");  // cached for the run
  EXPECT_EQ(core::write_range_a1(*same.used_range(0)), "B2:J10");
}

TEST(RecalcState, SpillRangeAtTheSheetEdge) {
  model::Workbook wb = book({{"XEZ1", "={1,2,3,4,5}"}, {"XFA2", "={1,2,3,4,5}"}, {"A5", "={1;2}"}, {"A6", "7"}});
  FormulaMap map;
  for (const char* a1 : {"XEZ1", "XFA2", "A5"}) {
    const CellKey k = key(a1);
    FormulaSlot& slot = map[k];
    slot.expr = model::formula_parsed(*model::cell_store_get(wb.sheets[0]->cells, k.row, k.col)->formula);
  }
  std::uint64_t rng = 1;
  RecalcState s(wb, map, rng, 0, false);
  EXPECT_EQ(core::write_range_a1(*s.spill_range(0, 0, key("XEZ1").col)), "XEZ1:XFD1");  // column 16,379
  EXPECT_FALSE(s.spill_range(0, 1, key("XFA2").col));                                      // column 16,380
  EXPECT_FALSE(s.spill_range(0, 4, 0));  // A6 holds a number
  EXPECT_EQ(show_value(s.cell_value(0, 4, 0)), "#SPILL!");
  // Two reads of one pending cell evaluate it once.
  EXPECT_EQ(s.computed_count(), 3u);
  // A spilled element of this run is answered from the array.
  EXPECT_EQ(show_value(s.cell_value(0, 0, key("XFD1").col)), "5");
  auto decline = [](const Value&) { return true; };
  EXPECT_FALSE(s.visit_range(0, *core::parse_range_a1("A100:A200"), decline));
}

}  // namespace
}  // namespace vorlane::calc::testing
