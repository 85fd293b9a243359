#include <gtest/gtest.h>

#include <string>

#include "test_util.hpp"
#include "vorlane/formula/structural.hpp"

using namespace vorlane::formula;
using vorlane::core::CellRef;
using vorlane::core::RangeRef;

namespace {

std::string adjusted(std::string_view text, const SheetEdit& edit, std::string_view formula_sheet = "Sheet1",
                     std::string_view edited_sheet = "Sheet1") {
  auto e = parse_formula(text);
  if (!e) return "parse error";
  return formula_to_string(adjust_refs_for_edit(std::move(*e), formula_sheet, edited_sheet, edit));
}

struct Case {
  const char* text;
  const char* want;
};

void check(const SheetEdit& edit, std::initializer_list<Case> cases, const char* label) {
  for (const Case& c : cases) EXPECT_EQ(adjusted(c.text, edit), c.want) << label << ": " << c.text;
}

constexpr LineAxis kRows = LineAxis::RowAxis;
constexpr LineAxis kCols = LineAxis::ColumnAxis;

}  // namespace

TEST(StructuralEdit, InsertLines) {
  check(InsertLines{4, 2, kRows},
        {{"A5", "A7"},
         {"$A$5", "$A$7"},
         {"A4", "A4"},
         {"A3:A10", "A3:A12"},
         {"A10:A3", "A3:A12"},
         {"$A$10:B$3", "$A$3:B$12"},
         {"5:5", "7:7"},
         {"$5:1", "$1:7"},
         {"A:A", "A:A"},
         {"A5#", "A7#"},
         {"A5.:A9", "A7.:A11"},
         {"SUM(A1:B4,C5)", "SUM(A1:B4,C7)"}},
        "two rows before row 5");
  check(InsertLines{0, 1, kRows},
        {{"A1048575", "A1048576"},
         {"A1048576", "#REF!"},
         {"A1:A1048576", "A2:A1048576"},
         {"1048576:1048576", "#REF!"},
         {"1:1048576", "2:1048576"},
         {"A1048576#", "#REF!"}},
        "one row at the top");
  check(InsertLines{1, 3, kCols}, {{"B1", "E1"}, {"A1:B2", "A1:E2"}, {"B:C", "E:F"}, {"1:3", "1:3"}, {"A1", "A1"}},
        "three columns before B");
  check(InsertLines{0, 0xFFFFFFFFu, kRows}, {{"A1", "#REF!"}, {"A1:A2", "#REF!"}}, "an enormous insertion");
  check(InsertLines{1, 0xFFFFFFFFu, kRows}, {{"A1:A2", "A1:A1048576"}, {"A1", "A1"}}, "an enormous insertion");
}

TEST(StructuralEdit, DeleteLines) {
  check(DeleteLines{4, 3, kRows},
        {{"A5", "#REF!"},
         {"A7", "#REF!"},
         {"A8", "A5"},
         {"A4", "A4"},
         {"A3:A10", "A3:A7"},
         {"A5:A6", "#REF!"},
         {"A6:A10", "A5:A7"},
         {"A10:A3", "A3:A7"},
         {"A1:A5", "A1:A4"},
         {"5:7", "#REF!"},
         {"4:9", "4:6"},
         {"A:B", "A:B"},
         {"SUM(A5:A7)+A8", "SUM(#REF!)+A5"},
         {"A5#", "#REF!"},
         {"A5:.A7", "#REF!"}},
        "rows 5 to 7");
  check(DeleteLines{1, 2, kCols},
        {{"B1", "#REF!"},
         {"D1", "B1"},
         {"A1:D1", "A1:B1"},
         {"B:C", "#REF!"},
         {"A:B", "A:A"},
         {"$C:$E", "$B:$C"},
         {"1:3", "1:3"}},
        "columns B and C");
  check(DeleteLines{0, 1, kRows}, {{"A1:A3", "A1:A2"}, {"A1", "#REF!"}, {"A2:A1", "A1:A1"}}, "row 1");
  check(DeleteLines{5, 0xFFFFFFFFu, kRows}, {{"A3", "A3"}, {"A10", "#REF!"}, {"A3:A10", "A3:A5"}},
        "everything from row 6 on");
}

TEST(StructuralEdit, MoveRange) {
  check(MoveRange{RangeRef{{0, 0}, {1, 1}}, CellRef{3, 3}},
        {{"A1", "D4"},
         {"$A$1", "$D$4"},
         {"A1:B2", "D4:E5"},
         {"B2:A1", "E5:D4"},
         {"A1:C3", "A1:C3"},
         {"C3", "C3"},
         {"A1#", "D4#"},
         {"A:A", "A:A"}},
        "A1:B2 to D4");
  check(MoveRange{RangeRef{{0, 0}, {1, 16383}}, CellRef{10, 0}}, {{"1:2", "11:12"}, {"$1:$1", "$11:$11"}},
        "whole rows 1 and 2 to row 11");
  check(MoveRange{RangeRef{{5, 5}, {6, 6}}, CellRef{1048575, 16383}}, {{"F6", "XFD1048576"}, {"G7", "#REF!"}},
        "to the last cell");
  check(MoveRange{RangeRef{{5, 5}, {6, 6}}, CellRef{0, 0}}, {{"G7", "B2"}}, "up and left");
}

TEST(StructuralEdit, InsertAndDeleteCells) {
  check(InsertCells{RangeRef{{1, 1}, {2, 2}}, kCols},
        {{"D2", "F2"}, {"B2:D3", "D2:F3"}, {"D4", "D4"}, {"A2", "A2"}, {"B1:B3", "B1:B3"}, {"2:3", "2:3"}},
        "B2:C3 inserted, shifting right");
  check(InsertCells{RangeRef{{1, 1}, {2, 2}}, kRows}, {{"B4", "B6"}, {"B2:C2", "B4:C4"}, {"D2", "D2"}},
        "B2:C3 inserted, shifting down");
  check(DeleteCells{RangeRef{{1, 1}, {2, 1}}, kRows},
        {{"B4", "B2"}, {"B2", "#REF!"}, {"C4", "C4"}, {"B:B", "B:B"}, {"B1:B6", "B1:B4"}, {"A4", "A4"}},
        "B2:B3 deleted, shifting up");
  check(DeleteCells{RangeRef{{0, 1}, {1048575, 1}}, kCols}, {{"C1", "B1"}, {"B:B", "#REF!"}, {"C:D", "B:C"}},
        "column B's cells deleted, shifting left");
}

TEST(StructuralEdit, MoveRangeToSheet) {
  const SheetEdit edit = MoveRangeToSheet{"Sheet2", RangeRef{{0, 0}, {1, 1}}, CellRef{2, 2}};
  EXPECT_EQ(adjusted("A1", edit, "Sheet1"), "Sheet2!C3");
  EXPECT_EQ(adjusted("Sheet1!B2", edit, "Other"), "Sheet2!D4");
  EXPECT_EQ(adjusted("Sheet1!C5", edit, "Other"), "Sheet1!C5");
  EXPECT_EQ(adjusted("A1:B2+C5", edit, "Sheet1"), "Sheet2!C3:D4+C5");
  EXPECT_EQ(adjusted("A1", edit, "Sheet2"), "A1");
  const SheetEdit to_quoted = MoveRangeToSheet{"My Sheet", RangeRef{{0, 0}, {0, 0}}, CellRef{0, 0}};
  EXPECT_EQ(adjusted("A1", to_quoted, "Sheet1"), "'My Sheet'!A1");
}

TEST(StructuralEdit, WhichReferencesAreTouched) {
  const SheetEdit edit = InsertLines{4, 2, kRows};
  EXPECT_EQ(adjusted("A5", edit, "Sheet2", "Sheet1"), "A5");
  EXPECT_EQ(adjusted("Sheet1!A5", edit, "Sheet2", "Sheet1"), "Sheet1!A7");
  EXPECT_EQ(adjusted("sheet1!A5", edit, "Sheet2", "SHEET1"), "sheet1!A7");
  EXPECT_EQ(adjusted("A5", edit, "sheet1", "SHEET1"), "A7");
  EXPECT_EQ(adjusted("Sheet3!A5", edit), "Sheet3!A5");
  EXPECT_EQ(adjusted("Sheet1:Sheet3!A5", edit), "Sheet1:Sheet3!A5");
  EXPECT_EQ(adjusted("Rate+Sheet1!Rate+Sales[Qty]", edit), "Rate+Sheet1!Rate+Sales[Qty]");
}

TEST(StructuralEdit, AdjustOneReference) {
  Reference r{SheetPrefix::one("S"), RangeTarget{{9, 0, true, false}, {2, 1, false, true}}};
  auto out = adjust_ref_for_edit(r, InsertLines{4, 2, kRows});
  ASSERT_TRUE(out);
  // Ends put in order on the edited axis only; each end keeps its own "$" marks.
  EXPECT_EQ(write_ref(*out), "S!A$3:$B12");
  EXPECT_FALSE(adjust_ref_for_edit(r, DeleteLines{0, 20, kRows}));
  EXPECT_EQ(write_ref(*adjust_ref_for_edit(r, DeleteLines{5, 20, kCols})), "S!A$10:$B3");
}
