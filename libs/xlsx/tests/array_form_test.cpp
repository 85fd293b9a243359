#include <gtest/gtest.h>

#include "vorlane/xlsx/array_form.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

TEST(ArrayForm, Cases) {
  model::Workbook wb = model::workbook_new();
  add_sheet(wb, "Other");
  wb.names = {{"MYFN", std::nullopt, "LAMBDA(x,x*2)", "", false},
              {"Single", std::nullopt, "Sheet1!$A$1", "", false},
              {"Block", std::nullopt, "Sheet1!$A$1:$B$2", "", false},
              {"Local", 1, "Other!$A$1:$A$3", "", false},
              {"Bad", std::nullopt, "SUM(", "", false}};
  model::Table t;
  t.name = "Sales";
  t.range = {{0, 5}, {9, 6}};
  t.header_row = true;
  t.columns = {{"Qty"}, {"Price"}};
  sheet_at(wb, 0).tables.push_back(t);

  struct Case {
    std::string_view formula;
    bool array_form;
  } cases[] = {
      {"SUM(A1:A10)", false},
      {"SUM(A1:A10*B1:B10)", true},
      {"SUMPRODUCT(A1:A10*B1:B10)", false},
      {"A1:A10", true},
      {"A1", false},
      {"A1:A1", false},
      {"Sheet1:Other!A1", true},
      {"SEQUENCE(5)", true},
      {"FILTER(A1:A9,B1:B9>0)", true},
      {"TRANSPOSE(A1:B2)", true},
      {"@A1:A10", true},
      {"INDEX(A1:A10,3)", false},
      {"INDEX(A1:C10,3)", true},
      {"INDEX(A1:C10,3,2)", false},
      {"INDEX(A1:C10,3,0)", true},
      {"INDEX(A1:A10,0)", true},
      {"OFFSET(A1,1,1,1,1)", false},
      {"OFFSET(A1,1,1,2,1)", true},
      {"OFFSET(A1,1,1)", false},
      {"OFFSET(A1:B2,1,1)", true},
      {"OFFSET(A1,1,1,1)", false},
      {"VLOOKUP(A1,B1:D10,2,FALSE)", false},
      {"VLOOKUP(A1:A5,B1:D10,2,FALSE)", true},
      {"XLOOKUP(A1,B1:B9,C1:C9)", false},
      {"XLOOKUP(A1,B1:B9,C1:D9)", true},
      {"XLOOKUP(A1,B1:D1,B2:D3)", true},
      {"XLOOKUP(A1,B1:D1,B2:D2)", false},
      {"LET(x,A1:A5,SUM(x))", false},
      {"LET(x,A1:A5,x+1)", true},
      {"LET(x,1,y,x+1,y*2)", false},
      {"MYFN(A1)", true},
      {"UNKNOWNFN(A1)", false},
      {"UNKNOWNFN(A1:A3)", true},
      {"Single+1", false},
      {"Block+1", true},
      {"SUM(Block)", false},
      {"Local", false},  // scoped to another sheet: not seen from Sheet1
      {"Other!Local", true},
      {"Bad", true},
      {"Sales", true},
      {"Sales[Qty]", true},
      {"Sales[[#Headers],[Qty]]", false},
      {"Sales[[#Totals],[Qty]:[Price]]", true},
      {"Sales[[#This Row],[Qty]:[qty]]", false},
      {"IF(A1>0,B1:B3,0)", true},
      {"IF(A1>0,B1,0)", false},
      {"ROW(A1:A3)", true},
      {"ROW()", false},
      {"-A1:A3", true},
      {"SUM(-A1:A3)", true},
      {"MMULT(A1:B2,-C1:D2)", true},
      {"SUMPRODUCT(-A1:A3)", false},
      {"(A1)", false},
      {"{1,2}", true},
      {"{1}", false},
      {"LAMBDA(x,x)(1)", true},
      {"INDIRECT(\"A1\")", false},
      {"INDIRECT(\"A1:B2\")", true},
      {"INDIRECT(\"A1\",FALSE)", true},
      {"INDIRECT(B1)", true},
      {"SUM(", false},  // does not parse
      {"COUNTIFS(A1:A9,\">1\",B1:B9,\"x\")", false},
      {"SUMIF(A1:A9,B1:B2)", true},
  };
  for (const auto& c : cases) {
    const model::Formula f = model::formula_from_text(c.formula);
    EXPECT_EQ(formula_needs_array_form(wb, 0, 0, 0, f), c.array_form) << c.formula;
  }

  // A structured reference without a table name looks for the table at the cell.
  const model::Formula this_row = model::formula_from_text("[@Qty]");
  EXPECT_FALSE(formula_needs_array_form(wb, 0, 3, 7, this_row));

  // Deep or circular names stop at the depth and visit limits and answer "array form".
  model::Workbook loop = model::workbook_new();
  loop.names = {{"A", std::nullopt, "B+1", "", false}, {"B", std::nullopt, "A+1", "", false}};
  EXPECT_TRUE(formula_needs_array_form(loop, 0, 0, 0, model::formula_from_text("A")));
}
