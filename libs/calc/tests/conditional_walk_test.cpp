// The conditional aggregates over large, sparsely filled areas: the evaluator
// lets them walk the stored cells, with exactly the results of reading the
// areas as arrays.
#include <gtest/gtest.h>

#include "recalc_test_support.hpp"

namespace vorlane::calc::testing {
namespace {

// C1:E40 hold numbers, texts, blanks and an error; a far cell makes the
// sheet's used range 200,000 rows tall while few rows hold anything.
model::Workbook sparse_book() {
  std::vector<std::pair<std::string, std::string>> c;
  for (int i = 1; i <= 40; ++i) {
    const std::string r = std::to_string(i);
    if (i % 7 != 0) c.push_back({"C" + r, i % 5 == 0 ? "t" + r : std::to_string(i % 13)});
    if (i % 3 != 0) c.push_back({"D" + r, std::to_string(i * 2)});
    c.push_back({"E" + r, i == 24 ? "#DIV/0!" : "1"});
  }
  c.push_back({"Z200000", "1"});
  return book(c);
}

const char* const kFormulas[] = {
    "SUMIF(C:C,\">5\",D:D)",
    "SUMIF(C:C,\"<>x\")",
    "SUMIF(C:C,\"\",D:D)",
    "SUMIF(C:C,\">0\",D1)",
    "SUMIF(C:C,\">10\",E:E)",
    "SUMIF(C:C,\"<3\",E:E)",
    "COUNTIF(C:C,\"\")",
    "COUNTIF(C:C,\"t*\")",
    "COUNTIF(C:C,\"<>4\")",
    "COUNTIFS(C:C,\">2\",D:D,\"<>\")",
    "COUNTIFS(C:C,\"<>9\",D:D,\"<>\")",
    "COUNTIFS(C:C,\"\",D:D,\"\")",
    "AVERAGEIF(C:C,\">1\",D:D)",
    "AVERAGEIFS(D:D,C:C,\">1\",C:C,\"<9\")",
    "MAXIFS(D:D,C:C,\"<10\")",
    "MINIFS(D:D,C:C,\">0\")",
    "SUMIFS(D:D,C:C,\">0\",C:C,\"<20\")",
    "SUMIFS(D:D,C:C,\"\")",
    "SUMIF(C:C,{\">5\",\"<3\"},D:D)",
};

TEST(ConditionalWalk, WalkedAreasGiveTheArrayResults) {
  const model::Workbook wb = sparse_book();
  for (const char* f : kFormulas) {
    StoredValueHost walking(wb);
    const std::string walked = show_result(wb, eval_text(walking, f));
    EXPECT_GT(walking.cell_walks, 0u) << f;
    StoredValueHost reading(wb);
    reading.allow_visit = false;  // every walk declined: the areas are read whole
    EXPECT_EQ(walked, show_result(wb, eval_text(reading, f))) << f;
  }
}

TEST(ConditionalWalk, SmallOrDenselyFilledAreasAreReadAsArrays) {
  model::Workbook wb = sparse_book();
  for (const char* f : {"SUMIF(C1:C40,\">5\",D1:D40)", "COUNTIF(C1:C1000,\">5\")"}) {
    StoredValueHost host(wb);
    eval_text(host, f);
    EXPECT_EQ(host.cell_walks, 0u) << f;
  }
  // Every row of the sheet holding a cell: a walk would step through them all.
  for (int i = 41; i <= 3000; ++i) put(wb, "A" + std::to_string(i), "1");
  StoredValueHost host(wb);
  EXPECT_EQ(show_result(wb, eval_text(host, "SUMIF(C1:C3000,\">5\",D1:D3000)")),
            show_result(wb, eval_text(host, "SUMIF(C1:C40,\">5\",D1:D40)")));
  EXPECT_EQ(host.cell_walks, 0u);
}

TEST(ConditionalWalk, PendingFormulasAndSpillsInWalkedAreasDuringRecalculation) {
  model::Workbook wb = sparse_book();
  put(wb, "C41", "=C1*100");        // a formula inside the walked column
  put(wb, "D50", "={1;2;3}");       // a spill inside the summed column
  put(wb, "C51", "5");
  put(wb, "C52", "6");
  put(wb, "G1", "=SUMIF(C:C,\">5\",D:D)");
  put(wb, "G2", "=SUMIF(C1:C60,\">5\",D1:D60)");
  put(wb, "G3", "=COUNTIF(C:C,\">50\")");
  put(wb, "G4", "=COUNTIF(C1:C60,\">50\")");
  RecalcContext ctx;
  recalc_all(ctx, wb);
  EXPECT_EQ(at(wb, "G1"), at(wb, "G2"));
  EXPECT_EQ(at(wb, "G3"), "1");
  EXPECT_EQ(at(wb, "G4"), "1");
  put(wb, "C1", "0");
  recalc_changed(ctx, wb, {key("C1")});
  EXPECT_EQ(at(wb, "G1"), at(wb, "G2"));
  EXPECT_EQ(at(wb, "G3"), "0");
}

}  // namespace
}  // namespace vorlane::calc::testing
