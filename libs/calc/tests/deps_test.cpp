// What collect_formula_deps reports for a formula: its areas and its volatility.
#include <gtest/gtest.h>

#include "eval_test_support.hpp"
#include "vorlane/calc/deps.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc::testing {
namespace {

std::string deps_of(const model::Workbook& wb, std::string_view text, std::uint64_t sheet = 0) {
  auto tree = formula::parse_formula(text);
  EXPECT_TRUE(tree) << text;
  std::vector<Area> out;
  bool vol = false;
  DepCollector c{sheet, &wb, &out, &vol};
  collect_deps_of(*tree, c);
  std::string s;
  for (const Area& a : out) {
    if (!s.empty()) s += " ";
    s += wb.sheets[a.sheet]->name + "!" + core::write_cell_a1(a.range.start) + ":" + core::write_cell_a1(a.range.end);
  }
  if (vol) s += s.empty() ? "volatile" : " volatile";
  return s;
}

TEST(Deps, Table) {
  const model::Workbook wb = make_workbook({});
  const std::pair<const char*, const char*> cases[] = {
      {"A1+Sheet2!B2:C3", "Sheet1!A1:A1 Sheet2!B2:C3"},
      {"Sheet1:Sheet3!A1", "Sheet1!A1:A1 Sheet2!A1:A1 Sheet3!A1:A1"},
      {"Sheet3:Sheet1!A1", "Sheet1!A1:A1 Sheet2!A1:A1 Sheet3!A1:A1"},
      {"NoSuchSheet!A1", ""},
      {"Sheet1:NoSuch!A1", ""},
      {"COUNT(A:A)", "Sheet1!A1:A1048576"},
      {"COUNT(3:3)", "Sheet1!A3:XFD3"},
      {"B2:A1", "Sheet1!A1:B2"},
      {"NOW()", "volatile"},
      {"RAND()+1", "volatile"},
      {"OFFSET(A1,1,1)", "Sheet1!A1:A1 volatile"},
      {"INDIRECT(\"A1\")", "volatile"},
      {"CELL(\"width\")", "volatile"},
      {"TODAY()", "volatile"},
      {"COUNT(A1)", "Sheet1!A1:A1"},
      {"MyName+1", "volatile"},
      {"Sales[Qty]", "volatile"},
      {"LET(f,LAMBDA(x,x),f(1))", "volatile"},
      {"LET(x,1,x)", "volatile"},
      {"IF(A1,B1,C1)", "Sheet1!A1:A1 Sheet1!B1:B1 Sheet1!C1:C1"},
      {"NOSUCHFUNCTION(1)", "volatile"},
      {"TRIMRANGE(A1:B2)", "Sheet1!A1:B2"},
      {"SUMIF(A1:A10,\">0\",B1)", "Sheet1!B1:B10 Sheet1!A1:A10 Sheet1!B1:B1"},
      {"SUMIF(A1:A10,\">0\",OFFSET(B1,0,0))", "Sheet1!A1:A10 volatile Sheet1!B1:B1"},
      {"SUMIF(A1:A10,\">0\",5)", "Sheet1!A1:A10"},
      {"AVERAGEIF(A1:B3,1,Sheet2!D1048575)", "Sheet2!D1048575:E1048576 Sheet1!A1:B3 Sheet2!D1048575:D1048575"},
      {"A1:INDEX(C:C,3)", "Sheet1!A1:C1048576 Sheet1!A1:A1 Sheet1!C1:C1048576"},
      {"A1:.B5", "Sheet1!A1:B5"},
      {"{1,2}+1", ""},
  };
  for (const auto& [text, want] : cases) {
    std::string got = deps_of(wb, text);
    // The volatile mark is shown last whatever the walk order.
    if (auto p = got.find(" volatile"); p != std::string::npos && std::string_view(want).find(" volatile ") != std::string_view::npos) {
      got.erase(p, 9);
      std::string w = want;
      w.erase(w.find(" volatile"), 9);
      EXPECT_EQ(got, w) << text;
      continue;
    }
    EXPECT_EQ(got, want) << text;
  }
}

TEST(Deps, TwoArgumentSumifIsAPlainCall) {
  const model::Workbook wb = make_workbook({});
  // Volatile only while SUMIF is missing from the function table.
  const std::string want = functions::lookup_function("SUMIF") ? "Sheet1!A1:A10" : "Sheet1!A1:A10 volatile";
  EXPECT_EQ(deps_of(wb, "SUMIF(A1:A10,\">0\")"), want);
}

TEST(Deps, FormulaOnOtherSheetRecordsItsOwnSheet) {
  const model::Workbook wb = make_workbook({});
  EXPECT_EQ(deps_of(wb, "A1", 2), "Sheet3!A1:A1");
}

}  // namespace
}  // namespace vorlane::calc::testing
