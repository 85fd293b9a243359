#include <gtest/gtest.h>

#include "vorlane/formula/parser.hpp"
#include "vorlane/model/lambda_names.hpp"

using namespace vorlane::model;
using vorlane::core::make_rc;
using vorlane::core::Value;
using vorlane::formula::Expr;

namespace {

DefinedName name(std::string n, std::string f, std::optional<std::uint64_t> scope = std::nullopt) {
  return DefinedName{std::move(n), scope, std::move(f), "", false};
}

void put_formula(Workbook& wb, std::size_t sheet, std::uint32_t row, std::uint32_t col, std::string_view text,
                 double value = 0) {
  cell_store_set(sheet_make_mut(wb.sheets[sheet]).cells, row, col,
                 Cell{Value::number(value), make_rc<Formula>(formula_from_text(text)), 0});
}

const Formula& formula_at(const Workbook& wb, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
  return *cell_store_get(wb.sheets[sheet]->cells, row, col)->formula;
}

}  // namespace

TEST(LambdaNames, Detection) {
  struct Case {
    const char* formula;
    bool lambda;
  };
  const Case cases[] = {
      {"=LAMBDA(x, x*0.2)", true}, {"lambda(x,x)", true},           {"==  LAMBDA(x,x)", true},
      {"  =lambda(x,x)", false},   {"= LAMBDA (x, x)", false},      {"0.2", false},
      {"=LAMBDAX(1)", false},      {"\xE2\x80\x83LaMbDa(x,x)", true},  // an em space is white space
  };
  for (const Case& c : cases) EXPECT_EQ(is_lambda_formula(c.formula), c.lambda) << c.formula;

  Workbook wb = workbook_new();
  wb.names = {name("MyTax", "=LAMBDA(x, x*0.2)"), name("Tax", "0.2"), name("mytax", "=lambda(y,y)", 0)};
  EXPECT_EQ(lambda_names(wb), (std::vector<std::string>{"MyTax", "mytax"}));
}

TEST(LambdaNames, WorkbookPassRespellsCells) {
  Workbook wb = workbook_new();
  wb.names = {name("MyTax", "=LAMBDA(x, x*0.2)"), name("Tax", "0.2")};
  put_formula(wb, 0, 0, 0, "=mytax(A1)*2", 42);
  put_formula(wb, 0, 1, 0, "=TAX(1)");
  ASSERT_EQ(formula_at(wb, 0, 0, 0).text, "MYTAX(A1)*2");
  respell_lambda_calls_in_workbook(wb);
  const Formula& f = formula_at(wb, 0, 0, 0);
  EXPECT_EQ(f.text, "MyTax(A1)*2");
  ASSERT_TRUE(f.parsed);
  EXPECT_EQ(*f.parsed, Expr::binary(vorlane::formula::BinaryOp::Mul,
                                    Expr::call("MyTax", {Expr::cell({0, 0, false, false})}), Expr::number(2)));
  EXPECT_EQ(cell_store_get(wb.sheets[0]->cells, 0, 0)->value.as_number(), 42);
  EXPECT_EQ(formula_at(wb, 0, 1, 0).text, "TAX(1)");  // Tax is not a LAMBDA
}

TEST(LambdaNames, FirstSpellingWinsOnEverySheet) {
  Workbook wb = workbook_new();
  wb.sheets.push_back(make_rc<Sheet>(sheet_new("Two")));
  wb.names = {name("Fn", "=LAMBDA(x,x)", 1), name("FN", "=LAMBDA(x,x+1)")};
  put_formula(wb, 0, 0, 0, "fn(1)+SUM(fn(2))");
  put_formula(wb, 1, 5, 5, "=FN(3)");
  respell_lambda_calls_in_workbook(wb);
  EXPECT_EQ(formula_at(wb, 0, 0, 0).text, "Fn(1)+SUM(Fn(2))");
  EXPECT_EQ(formula_at(wb, 1, 5, 5).text, "Fn(3)");
}

TEST(LambdaNames, UntouchedSheetsAndBandsStayShared) {
  Workbook wb = workbook_new();
  wb.sheets.push_back(make_rc<Sheet>(sheet_new("Two")));
  wb.names = {name("Double", "=LAMBDA(x,x*2)")};
  put_formula(wb, 0, 0, 0, "=SUM(1,2)");
  put_formula(wb, 1, 1, 0, "=double(2)");
  put_formula(wb, 1, 200, 0, "=1+1");
  const Workbook snapshot = wb;
  respell_lambda_calls_in_workbook(wb);
  EXPECT_TRUE(wb.sheets[0].ptr_eq(snapshot.sheets[0]));
  ASSERT_FALSE(wb.sheets[1].ptr_eq(snapshot.sheets[1]));
  EXPECT_FALSE(wb.sheets[1]->cells.bands()[0].band.ptr_eq(snapshot.sheets[1]->cells.bands()[0].band));
  EXPECT_TRUE(wb.sheets[1]->cells.bands()[1].band.ptr_eq(snapshot.sheets[1]->cells.bands()[1].band));
  EXPECT_EQ(formula_at(snapshot, 1, 1, 0).text, "DOUBLE(2)");
  EXPECT_EQ(formula_at(wb, 1, 1, 0).text, "Double(2)");
}

TEST(LambdaNames, NoLambdaNamesChangesNothing) {
  Workbook wb = workbook_new();
  wb.names = {name("Rate", "0.1")};
  put_formula(wb, 0, 0, 0, "=rate*2");
  const Workbook snapshot = wb;
  respell_lambda_calls_in_workbook(wb);
  EXPECT_TRUE(wb.sheets[0].ptr_eq(snapshot.sheets[0]));
  EXPECT_EQ(wb.names, snapshot.names);
  const Expr e = *vorlane::formula::parse_formula("RATE(1)");
  EXPECT_EQ(respell_lambda_calls(wb, e), e);
}

TEST(LambdaNames, UnparsableAndArrayFormulas) {
  Workbook wb = workbook_new();
  wb.names = {name("Double", "=LAMBDA(x, x*2)"), name("Inc", "=LAMBDA(x, double(x)+1)"), name("Bad", "=LAMBDA(")};
  put_formula(wb, 0, 0, 0, "=double(");  // does not parse, no tree
  Formula array = formula_from_text("double(A1:A3)");
  array.array = vorlane::core::RangeRef{{1, 1}, {3, 1}};
  cell_store_set(sheet_make_mut(wb.sheets[0]).cells, 1, 1, Cell{Value::number(2), make_rc<Formula>(array), 0});
  respell_lambda_calls_in_workbook(wb);
  EXPECT_EQ(formula_at(wb, 0, 0, 0).text, "double(");
  EXPECT_FALSE(formula_at(wb, 0, 0, 0).parsed);
  EXPECT_EQ(formula_at(wb, 0, 1, 1).text, "Double(A1:A3)");
  EXPECT_EQ(formula_at(wb, 0, 1, 1).array, array.array);
  // A defined name's own formula is reprinted; one that does not parse is left alone.
  EXPECT_EQ(wb.names[1].formula, "LAMBDA(x,Double(x)+1)");
  EXPECT_EQ(wb.names[0].formula, "=LAMBDA(x, x*2)");
  EXPECT_EQ(wb.names[2].formula, "=LAMBDA(");
}

TEST(LambdaNames, TypedFormula) {
  Workbook wb = workbook_new();
  wb.names = {name("MyTax", "=LAMBDA(x, x*0.2)")};
  const Expr typed = *vorlane::formula::parse_formula("=IF(A1,mytax(A1),LAMBDA(y,MYTAX(y))(3))");
  const Expr out = respell_lambda_calls(wb, typed);
  EXPECT_EQ(formula_from_expr(out).text, "IF(A1,MyTax(A1),LAMBDA(y,MyTax(y))(3))");
}
