// Recalculation through its entry points: values, chains, cycles, iteration,
// spills, manual mode, the random generator, profile lines and copy-on-write.
#include <gtest/gtest.h>

#include <cstdlib>

#include "recalc_test_support.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc::testing {
namespace {

using core::Value;

struct ProfileOn {
  ProfileOn() { setenv("VORLANE_TABLES_PROFILE", "", 1); }
  ~ProfileOn() { unsetenv("VORLANE_TABLES_PROFILE"); }
};

bool has(const char* fn) { return functions::lookup_function(fn) != nullptr; }

TEST(Recalc, EditRecalculatesExactlyItsDependents) {
  model::Workbook wb = book({{"A1", "1"}, {"B1", "=A1*2"}, {"C1", "=B1+1"}, {"D1", "=A2+1"}, {"E1", "=D1*10"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(ctx.evaluated_count, 4u);
  EXPECT_EQ(at(wb, "B1"), "2");
  EXPECT_EQ(at(wb, "C1"), "3");
  EXPECT_EQ(at(wb, "E1"), "10");
  put(wb, "A1", "2");
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_EQ(ctx.evaluated_count, 2u);  // B1 and C1, not D1 or E1
  EXPECT_EQ(at(wb, "B1"), "4");
  EXPECT_EQ(at(wb, "C1"), "5");
  put(wb, "A2", "5");
  recalc_changed(ctx, wb, {key("A2"), key("A2")});
  EXPECT_EQ(ctx.evaluated_count, 2u);
  EXPECT_EQ(at(wb, "E1"), "60");
  // A changed formula gets new edges: C1 now reads A2 instead of B1.
  put(wb, "C1", "=A2*3");
  recalc_changed(ctx, wb, {key("C1")});
  EXPECT_EQ(at(wb, "C1"), "15");
  put(wb, "A1", "7");
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_EQ(ctx.evaluated_count, 1u);
  EXPECT_EQ(at(wb, "B1"), "14");
  EXPECT_EQ(at(wb, "C1"), "15");
}

TEST(Recalc, UnparsableFormulaShowsNameAndItsReadersFollow) {
  model::Workbook wb = book({{"A1", "=1+1"}, {"B1", "=A1*2"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "B1"), "4");
  put(wb, "A1", "=SUM(");
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_EQ(at(wb, "A1"), "#NAME?");
  EXPECT_EQ(at(wb, "B1"), "#NAME?");
  EXPECT_FALSE(ctx.graph.formula_deps.contains(key("A1")));
  // A full recalculation keeps the stored value of a formula that does not parse.
  model::Workbook read = book({{"A1", "=SUM("}});
  model::sheet_make_mut(read.sheets[0]);
  model::cell_store_get_mut(model::sheet_make_mut(read.sheets[0]).cells, 0, 0)->value = Value::number(9);
  RecalcContext fresh;
  recalc_all(fresh, read);
  EXPECT_EQ(at(read, "A1"), "9");
}

TEST(Recalc, ChainsOfAnyLengthComputeAndOnlyTrueCyclesAreCircular) {
  // Running balance down 100,000 rows, and a chain that reads downwards so
  // that evaluating its head needs the whole chain first.
  const int n = 100'000;
  model::Workbook wb = book({{"A1", "1"}, {"C100000", "1"}});
  {
    model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
    for (int r = 1; r < n; ++r) {
      model::Cell down;
      down.formula = core::make_rc<model::Formula>(model::formula_from_text("=A" + std::to_string(r) + "+1"));
      model::sheet_set_cell(s, std::uint32_t(r), 0, std::move(down));
      model::Cell up;
      up.formula = core::make_rc<model::Formula>(model::formula_from_text("=C" + std::to_string(r + 1) + "+1"));
      model::sheet_set_cell(s, std::uint32_t(r - 1), 2, std::move(up));
    }
  }
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "A100000"), "100000");
  EXPECT_EQ(at(wb, "C1"), "100000");
  EXPECT_TRUE(ctx.circular_cells.empty());
  put(wb, "C100000", "10");
  recalc_changed(ctx, wb, {key("C100000")});
  EXPECT_EQ(at(wb, "C1"), "100009");
  EXPECT_EQ(ctx.evaluated_count, std::uint64_t(n - 1));

  // A long cycle is still a cycle.
  model::Workbook ring = book({});
  {
    model::Sheet& s = model::sheet_make_mut(ring.sheets[0]);
    for (int r = 0; r < 3000; ++r) {
      model::Cell c;
      c.formula = core::make_rc<model::Formula>(model::formula_from_text("=A" + std::to_string((r + 1) % 3000 + 1) + "+1"));
      model::sheet_set_cell(s, std::uint32_t(r), 0, std::move(c));
    }
  }
  RecalcContext rc;
  recalc_all(rc, ring);
  EXPECT_EQ(at(ring, "A1"), "#CIRC!");
  EXPECT_EQ(at(ring, "A2999"), "#CIRC!");
  EXPECT_FALSE(rc.circular_cells.empty());
}

TEST(Recalc, CircularReferenceWithoutIteration) {
  model::Workbook wb = book({{"A1", "=A1+1"}, {"C1", "=D1+1"}, {"D1", "=C1*2"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "A1"), "#CIRC!");
  EXPECT_EQ(at(wb, "C1"), "#CIRC!");
  EXPECT_EQ(at(wb, "D1"), "#CIRC!");
  EXPECT_EQ(ctx.circular_cells, (std::vector<CellKey>{key("A1"), key("C1")}));
}

TEST(Recalc, IterativeCalculation) {
  ProfileOn profile;
  model::Workbook wb = book({});
  wb.calc.iterative = true;
  wb.calc.max_iterations = 100;
  wb.calc.max_change = 0.001;
  put(wb, "A1", "=A1+1");
  RecalcContext ctx;
  ::testing::internal::CaptureStderr();
  recalc_changed(ctx, wb, {key("A1")});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(at(wb, "A1"), "100");
  EXPECT_NE(err.find("  iterative calculation: 100 passes over 1 formulas\n"), std::string::npos) << err;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "A1"), "200");

  // Values that already agree stop at the first test; one allowed iteration runs no pass.
  model::Workbook calm = book({{"A1", "=B1"}, {"B1", "=A1"}});
  calm.calc.iterative = true;
  ::testing::internal::CaptureStderr();
  RecalcContext c2;
  recalc_all(c2, calm);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("iterative calculation: 1 passes over 2 formulas"),
            std::string::npos);
  EXPECT_EQ(at(calm, "A1"), "0");
  model::Workbook once = book({{"A1", "=A1+1"}});
  once.calc.iterative = true;
  once.calc.max_iterations = 1;
  RecalcContext c3;
  recalc_all(c3, once);
  EXPECT_EQ(at(once, "A1"), "1");
}

TEST(Recalc, ProfileLines) {
  ProfileOn profile;
  model::Workbook wb = book({{"A1", "1"}, {"B1", "=A1*2"}});
  RecalcContext ctx;
  ::testing::internal::CaptureStderr();
  recalc_all(ctx, wb);
  put(wb, "A1", "3");
  recalc_changed(ctx, wb, {key("A1")});
  const std::string err = ::testing::internal::GetCapturedStderr();
  // recalc_all prints its sweep lines only; recalc_changed adds its summary last.
  const auto eval1 = err.find("  eval 1 formulas ");
  const auto write1 = err.find("  write-back ", eval1);
  const auto eval2 = err.find("  eval 1 formulas ", write1);
  const auto summary = err.find("recalc: 1 seeds, closure 1 cells ", eval2);
  EXPECT_NE(eval1, std::string::npos) << err;
  EXPECT_NE(write1, std::string::npos) << err;
  EXPECT_NE(eval2, std::string::npos) << err;
  EXPECT_NE(summary, std::string::npos) << err;
  EXPECT_EQ(err.find("recalc:"), summary);
  EXPECT_NE(err.find(" ms, run "), std::string::npos);
  unsetenv("VORLANE_TABLES_PROFILE");
  ::testing::internal::CaptureStderr();
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(Recalc, ManualModeEvaluatesOnlyChangedFormulas) {
  model::Workbook wb = book({{"A1", "1"}, {"B1", "=A1"}, {"C1", "=B1"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  wb.calc.mode = model::CalcMode::Manual;
  put(wb, "A1", "5");
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_EQ(at(wb, "B1"), "1");
  put(wb, "B1", "=A1+1");
  recalc_changed(ctx, wb, {key("B1")});
  EXPECT_EQ(at(wb, "B1"), "6");
  EXPECT_EQ(at(wb, "C1"), "1");
}

TEST(Recalc, RandomGeneratorAndNow) {
  model::Workbook wb = book({{"A1", "=RAND()"}, {"A2", "=RAND()"}, {"B1", "=NOW()"}, {"B2", "=NOW()"}});
  if (!has("RAND") || !has("NOW")) GTEST_SKIP() << "RAND and NOW not in the table yet";
  RecalcContext ctx;
  std::uint64_t expect = kInitialRandomState;
  const double first = next_random(expect), second = next_random(expect);
  recalc_all(ctx, wb);
  EXPECT_EQ(model::sheet_value_at(*wb.sheets[0], 0, 0).as_number(), first);
  EXPECT_EQ(model::sheet_value_at(*wb.sheets[0], 1, 0).as_number(), second);
  EXPECT_EQ(ctx.rng_state, expect);
  EXPECT_EQ(at(wb, "B1"), at(wb, "B2"));
  ctx.fixed_now = 45000.25;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "B1"), "45000.25");
  EXPECT_EQ(model::sheet_value_at(*wb.sheets[0], 0, 0).as_number(), next_random(expect));
}

TEST(Recalc, OneOffEvaluation) {
  model::Workbook wb = book({{"A1", "=1+1"}, {"B2", "3"}, {"C3", "4"}});
  // Stored values are read as they are: A1 was never computed.
  EXPECT_EQ(show_value(eval_formula_text_at(wb, 0, 0, 0, "=A1")), "<empty>");
  EXPECT_EQ(show_value(eval_formula_text_at(wb, 0, 0, 0, "=1+2")), "3");
  EXPECT_EQ(show_value(eval_formula_text_at(wb, 0, 0, 0, "1+2")), "3");
  EXPECT_EQ(show_value(eval_formula_text_at(wb, 0, 0, 0, "==1+2")), "3");
  EXPECT_EQ(show_value(eval_formula_text_at(wb, 0, 0, 0, "=SUM(")), "#NAME?");
  EXPECT_EQ(show_value(eval_formula_text_at(wb, 0, 0, 0, "=B2:C3")), "{3,<empty>;<empty>,4}");
  EXPECT_EQ(show_value(eval_formula_text_at(wb, 7, 0, 0, "=B2")), "<empty>");
  std::uint64_t s = kOneOffRandomSeed;
  EXPECT_EQ(next_random(s), 0.7186738571089615);
  EXPECT_EQ(next_random(s), 0.2617029661552057);
  if (has("RAND")) {
    EXPECT_EQ(eval_formula_text_at(wb, 0, 0, 0, "=RAND()").as_number(), 0.7186738571089615);
    EXPECT_EQ(eval_formula_text_at(wb, 0, 0, 0, "=RAND()+RAND()").as_number(), 0.7186738571089615 + 0.2617029661552057);
  }
}

TEST(Recalc, UnchangedResultsCopyNothing) {
  model::Workbook wb = book({{"A1", "1"}, {"B1", "=A1*2"}, {"C1", "={1;2;3}"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  const model::Workbook snapshot = wb;  // shares every sheet
  put(wb, "A1", "1");                    // the same value again: a copy of the sheet
  const model::SheetRc before = wb.sheets[0];
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_TRUE(wb.sheets[0].ptr_eq(before));
  model::Workbook again = snapshot;
  RecalcContext c2;
  c2.graph = DependencyGraph{};
  rebuild_dependency_graph(c2.graph, again);
  recalc_changed(c2, again, {key("B1")});
  // B1 computes the value it already holds: neither the sheet nor its band is copied.
  EXPECT_TRUE(again.sheets[0].ptr_eq(snapshot.sheets[0]));
  // Nor does an anchor that spills the same array again.
  recalc_changed(c2, again, {key("C1")});
  EXPECT_TRUE(again.sheets[0].ptr_eq(snapshot.sheets[0]));
  EXPECT_EQ(at(again, "C3"), "3");
}

TEST(Recalc, ManyReadersOfOneLargeRangeSeeItsFinalValues) {
  // Readers that come before and after the formulas inside the range, and a
  // spill registered after the range was first read.
  model::Workbook wb = book({{"A1", "1"}, {"A2000", "=A1*100"}, {"B1", "=COUNT(A:A)"}, {"B3000", "=COUNT(A:A)"},
                             {"C1", "=A1:A2000+0"}, {"C2", "=ROWS(A1:A2000)"}, {"D1", "=COUNT(E1:E2000)"},
                             {"E1", "={1;2;3}"}, {"F1", "=COUNT(E1:E2000)"}});
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "B1"), "2");
  EXPECT_EQ(at(wb, "B3000"), "2");
  EXPECT_EQ(at(wb, "F1"), "3");
  EXPECT_EQ(at(wb, "D1"), "3");  // a reader before the spill is evaluated again once it is placed
  model::Workbook cyc = book({{"A1", "=COUNT(A:A)"}, {"B1", "=COUNT(A:A)"}});
  RecalcContext c2;
  recalc_all(c2, cyc);
  // COUNT passes over the circular read of A1 itself; B1 must not reuse that unsettled read.
  EXPECT_EQ(at(cyc, "A1"), "0");
  EXPECT_EQ(c2.circular_cells, (std::vector<CellKey>{key("A1"), key("A1")}));  // both walks of the visit
  EXPECT_EQ(at(cyc, "B1"), "1");
}

TEST(Recalc, TimeIsNotCopiedIntoCellsOfOtherSheets) {
  model::Workbook wb = book({{"A1", "1"}, {"Sheet2!A1", "=Sheet1!A1+1"}}, 2);
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "A1", 1), "2");
  put(wb, "A1", "5");
  recalc_changed(ctx, wb, {key("A1")});
  EXPECT_EQ(at(wb, "A1", 1), "6");
  recalc_changed(ctx, wb, {key("A1", 7)});  // a sheet past the end: nothing to do
}

}  // namespace
}  // namespace vorlane::calc::testing
