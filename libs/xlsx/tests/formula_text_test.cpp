// Formula text between the model's form and the form stored in packages.
#include <gtest/gtest.h>

#include "vorlane/formula/parser.hpp"
#include "vorlane/xlsx/formula_text.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

TEST(FormulaText, RoundTrips) {
  struct Case {
    std::string model, stored, back;
  };
  const Case cases[] = {
      {"XLOOKUP(A1,B:B,C:C)", "_xlfn.XLOOKUP(A1,B:B,C:C)", "XLOOKUP(A1,B:B,C:C)"},
      {"FILTER(A1:A9,B1:B9>0)", "_xlfn._xlws.FILTER(A1:A9,B1:B9>0)", "FILTER(A1:A9,B1:B9>0)"},
      {"@A1:A9", "_xlfn.SINGLE(A1:A9)", "@A1:A9"},
      {"A1#", "_xlfn.ANCHORARRAY(A1)", "A1#"},
      {"SUM(A1:.E10)", "SUM(_xlfn.TRIMRANGE(A1:E10,2,2))", "SUM(TRIMRANGE(A1:E10,2,2))"},
      {"LET(x,1,x+1)", "_xlfn.LET(_xlpm.x,1,_xlpm.x+1)", "LET(x,1,x+1)"},
      {"LAMBDA(a,a+a)(5)", "_xlfn.LAMBDA(_xlpm.a,_xlpm.a+_xlpm.a)(5)", "LAMBDA(a,a+a)(5)"},
      {"SUM(Table1[@Amount])", "SUM(Table1[[#This Row],[Amount]])", "SUM(Table1[@Amount])"},
      {"SORTBY(A1:A5,B1:B5)", "_xlfn.SORTBY(A1:A5,B1:B5)", "SORTBY(A1:A5,B1:B5)"},
      {"LET(x,x,x)", "_xlfn.LET(_xlpm.x,x,_xlpm.x)", "LET(x,x,x)"},
      {"LAMBDA(f,f(2))", "_xlfn.LAMBDA(_xlpm.f,_xlpm.f(2))", "LAMBDA(f,F(2))"},
      {"LET(Total,1,TOTAL+1)", "_xlfn.LET(_xlpm.Total,1,_xlpm.TOTAL+1)", "LET(Total,1,TOTAL+1)"},
      {"LET(a,1,b,a+1,LAMBDA(c,a+b+c)(3))",
       "_xlfn.LET(_xlpm.a,1,_xlpm.b,_xlpm.a+1,_xlfn.LAMBDA(_xlpm.c,_xlpm.a+_xlpm.b+_xlpm.c)(3))",
       "LET(a,1,b,a+1,LAMBDA(c,a+b+c)(3))"},
      {"SUM(A1:B2)", "SUM(A1:B2)", "SUM(A1:B2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formula_text_for_xlsx(c.model), c.stored) << c.model;
    EXPECT_EQ(formula_text_for_xlsx("=" + c.model), c.stored) << c.model;
    EXPECT_EQ(formula_text_from_xlsx(c.stored), c.back) << c.stored;
    EXPECT_EQ(stored_formula_for_xlsx(model::formula_from_text(c.model)), c.stored) << c.model;
  }
}

TEST(FormulaText, EdgeCases) {
  EXPECT_EQ(formula_text_for_xlsx("=SUM("), "SUM(");
  EXPECT_EQ(formula_text_from_xlsx("=SUM("), "SUM(");
  EXPECT_EQ(formula_text_for_xlsx("xlookup(a1,b:b,c:c)"), "_xlfn.XLOOKUP(A1,B:B,C:C)");
  EXPECT_EQ(formula_text_for_xlsx("sort(A1:A5)"), "_xlfn._xlws.SORT(A1:A5)");
  EXPECT_EQ(formula_text_for_xlsx("_xlfn.NOTAFUNCTION(1)"), "NOTAFUNCTION(1)");
  EXPECT_EQ(formula_text_from_xlsx("_xludf.MYFN(1)"), "_xludf.MYFN(1)");
  EXPECT_EQ(formula_text_for_xlsx("_xludf.MYFN(1)"), "_xludf.MYFN(1)");
  // An error followed by "#" (a spill of a reference that was lost) is stored as the error alone.
  const model::Formula lost = model::formula_from_expr(
      formula::Expr::unary(formula::UnaryOp::Spill, formula::Expr::error(core::CellError::Ref)));
  EXPECT_EQ(stored_formula_for_xlsx(lost), "#REF!");
  EXPECT_EQ(formula_text_from_xlsx("_xlfn.ANCHORARRAY(A1:B2)"), "ANCHORARRAY(A1:B2)");
  EXPECT_EQ(formula_text_from_xlsx("_XLPM.X+1"), "X+1");
  EXPECT_EQ(strip_lambda_prefix("_XLPM.value"), "value");
  EXPECT_EQ(strip_lambda_prefix("value"), "value");
  EXPECT_EQ(future_function_name("textjoin"), "_xlfn.TEXTJOIN");
  EXPECT_EQ(future_function_name("Filter"), "_xlfn._xlws.FILTER");
  EXPECT_EQ(future_function_name("SUM"), std::nullopt);
  EXPECT_EQ(future_function_name("_xlws.FILTER"), std::nullopt);
  // The record's cached tree is used and left unchanged.
  const model::Formula f = model::formula_from_text("XLOOKUP(1,A:A,B:B)");
  EXPECT_EQ(stored_formula_for_xlsx(f), "_xlfn.XLOOKUP(1,A:A,B:B)");
  EXPECT_EQ(f.text, "XLOOKUP(1,A:A,B:B)");
  EXPECT_EQ(stored_formula_for_xlsx(model::Formula{"SUM(", {}, {}}), "SUM(");
}

TEST(FormulaText, RecordFromFileMatchesTextThenRecord) {
  for (std::string_view text : {"_xlfn.LET(_xlpm.x,1,_xlpm.x+1)", "=SUM(A1:A3)*2", "SUM(", "==1", "1.23456789012345678",
                                "'My Sheet'!A1+Table1[[#This Row],[Qty]]"}) {
    const model::Formula direct = formula_from_xlsx(text);
    const model::Formula twice = model::formula_from_text(formula_text_from_xlsx(text));
    EXPECT_EQ(direct.text, twice.text) << text;
    EXPECT_EQ(bool(direct.parsed), bool(twice.parsed)) << text;
    if (direct.parsed && twice.parsed) {
      EXPECT_EQ(*direct.parsed, *twice.parsed) << text;
    }
  }
}

TEST(FormulaText, LibreOfficeNotation) {
  struct Case {
    std::string file, model;
  };
  const Case cases[] = {
      {"SUM((B2~B3))", "SUM((B2,B3))"},
      {"SUM(B2~B3)", "SUM((B2,B3))"},
      {"INDEX(B2~B3,1,1,2)", "INDEX((B2,B3),1,1,2)"},
      {"B2:B3~D4~Sheet2!A1", "(B2:B3,D4,Sheet2!A1)"},
      {"SUM(OFFSET(A1,1,1)~C3)", "SUM((OFFSET(A1,1,1),C3))"},
      {"SUM((A1~B1)~C1)", "SUM(((A1,B1),C1))"},
      {"\"a~b\"&A1", "\"a~b\"&A1"},
      {"SUM(Values:'My Sheet'!B2:B2)", "SUM('Values:My Sheet'!B2:B2)"},
      {"SUM('My Sheet':Values!B2)", "SUM('My Sheet:Values'!B2)"},
      {"SUM('A b':'C''d'!B2)", "SUM('A b:C''d'!B2)"},
      {"SUM(A1:'My Sheet'!B2)", "SUM(A1:'My Sheet'!B2)"},
      {"'It''s'!A1", "'It''s'!A1"},
      {"COUNTIF(A1:A9,\"x~*\")", "COUNTIF(A1:A9,\"x~*\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(formula_text_from_xlsx(c.file), c.model) << c.file;
  EXPECT_FALSE(rewrite_libreoffice_notation("SUM(A1:B2)"));
  EXPECT_FALSE(rewrite_libreoffice_notation("A1~"));
}
