// Text formulas whose results LibreOffice and Gnumeric agree on (the shared
// oracle table); TEXT itself belongs to the evaluator and is not here.
#include "formula_eval_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(OracleFormulas, Text) {
  const CallCase cases[] = {
      {R"~(LEFT("Hello",2))~", R"~("He")~"},                          // text-001
      {R"~(RIGHT("Hello",3))~", R"~("llo")~"},                        // text-003
      {R"~(MID("Hello",0,2))~", "#VALUE!"},                           // text-005
      {R"~(LEFT(12345,2))~", R"~("12")~"},                            // text-007
      {R"~(SEARCH("l?o","Hello"))~", "3"},                            // text-009
      {R"~(SEARCH("~*","a*b"))~", "2"},                               // text-011
      {R"~(SUBSTITUTE("aaa","a","b",2))~", R"~("aba")~"},             // text-013
      {R"~(SUBSTITUTE(123123,1,9))~", R"~("923923")~"},               // text-015
      {R"~(REPLACE("abc",5,1,"Z"))~", R"~("abcZ")~"},                 // text-017
      {R"~(PROPER("o'neil 2nd-place"))~", R"~("O'Neil 2Nd-Place")~"},  // text-021
      {R"~(REPT("x",-1))~", "#VALUE!"},                               // text-024
      {R"~(EXACT(1,"1"))~", "TRUE"},                                  // text-026
      {R"~(UNICHAR(8364))~", R"~("€")~"},                             // text-029
      {R"~(CONCATENATE("a","b","c"))~", R"~("abc")~"},                // text-031
      {R"~(TEXTJOIN(", ",TRUE,"a","","b"))~", R"~("a, b")~"},         // text-034
      {R"~(TEXTJOIN("",TRUE,{1,2;3,4}))~", R"~("1234")~"},            // text-036
      {R"~(VALUE("12%"))~", "0.12"},                                  // text-038
      {R"~(VALUE("(5)"))~", "-5"},                                    // text-040
      {R"~(FIXED(1234.567,1))~", R"~("1,234.6")~"},                   // text-044
      {R"~(FIXED(-0.5))~", R"~("-0.50")~"},                           // text-046
      {R"~(VALUE("x"))~", "#VALUE!"},                                 // error-003
      {R"~(MID("abc",-1,1))~", "#VALUE!"},                            // error-021
  };
  expect_cases(cases);
  // text-019: CLEAN("a"&CHAR(9)&"b"&CHAR(10)&"c"), the joins written as CONCATENATE.
  TestContext ctx;
  Value cleaned = eval_formula(ctx, R"~(=CLEAN(CONCATENATE("a",CHAR(9),"b",CHAR(10),"c")))~");
  EXPECT_TRUE(same_value(cleaned, txt("abc"))) << show(cleaned);
}

// Further cases run through LibreOffice 7.4 and Gnumeric 1.12 while building
// these functions, kept where both programs gave the same answer.
TEST(OracleFormulas, TextAgreedByLibreOfficeAndGnumeric) {
  const CallCase cases[] = {
      {R"~(LOWER("ΟΔΟΣ"))~", R"~("οδος")~"},
      {R"~(LOWER("ΣΑΣ ΣΑΣ"))~", R"~("σας σας")~"},
      {R"~(PROPER("émile ÉMILE"))~", R"~("Émile Émile")~"},
      {R"~(PROPER("a1b c_d"))~", R"~("A1B C_D")~"},
      {R"~(FIXED(1E+20,0))~", R"~("100,000,000,000,000,000,000")~"},
      {R"~(FIXED(123456789.125,2))~", R"~("123,456,789.13")~"},
      {R"~(FIXED(2.5,0))~", R"~("3")~"},
      {R"~(FIXED(-2.5,0))~", R"~("-3")~"},
      {R"~(FIXED(1234.5678,-1))~", R"~("1,230")~"},
      {R"~(FIXED(1234.567,1,TRUE))~", R"~("1234.6")~"},
      {R"~(FIXED(-1234.5,0))~", R"~("-1,235")~"},
      {R"~(FIXED(1234,-2))~", R"~("1,200")~"},
      {R"~(DOLLAR(0.125,2))~", R"~("$0.13")~"},
      {R"~(DOLLAR(1234.5,-1))~", R"~("$1,230")~"},
      {R"~(VALUE(" 12.5 "))~", "12.5"},
      {R"~(VALUE("1,234"))~", "1234"},
      {R"~(VALUE("$1,234.50"))~", "1234.5"},
      {R"~(VALUE("12:00"))~", "0.5"},
      {R"~(VALUE("2024-01-15"))~", "45306"},
      {R"~(VALUE("1E3"))~", "1000"},
      {R"~(TRIM("  a   b  "))~", R"~("a b")~"},
      {R"~(SUBSTITUTE("aaa","aa","x"))~", R"~("xa")~"},
      {R"~(FIND("","abc",4))~", "#VALUE!"},
      {R"~(SEARCH("C*E","abcde"))~", "3"},
      {R"~(REPLACE("abc",10,1,"Z"))~", R"~("abcZ")~"},
      {R"~(REPT("ab",2.9))~", R"~("abab")~"},
      {R"~(T(1))~", R"~("")~"},
  };
  expect_cases(cases);
  TestContext ctx;
  Value len = eval_formula(ctx, "=LEN(REPT(\"abc\",10922))");
  EXPECT_TRUE(same_value(len, num(32766))) << show(len);
}

}  // namespace
}  // namespace vorlane::functions
