// Math results that LibreOffice and Gnumeric agree on, for calls written with
// constants only (expressions inside arguments are written as their values).
#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(OracleFormulas, Math) {
  const CallCase cases[] = {
      {"ROUND(2.5,0)", "3"},                             // math-001
      {"ROUND(0.125,2)", "0.13"},                        // math-003
      {"ROUND(2.675,2)", "2.6800000000000002"},          // math-005
      {"ROUNDUP(0.30000000000000004,1)", "0.3"},         // math-007: 0.1+0.2
      {"MOD(10,3)", "1"},                                // math-009
      {"MOD(-5.5,2)", "0.5"},                            // math-011
      {"TRUNC(1234.567,-2)", "1200"},                    // math-013
      {"CEILING(2.5,-1)", "#NUM!"},                      // math-016
      {"CEILING.MATH(-5.5,2,-1)", "-6"},                 // math-020 (LibreOffice)
      {"CEILING.PRECISE(-4.3,2)", "-4"},                 // math-022 (LibreOffice)
      {"ISO.CEILING(4.3,-2)", "6"},                      // math-024 (LibreOffice)
      {"LCM(3,4,5)", "60"},                              // math-028
      {"FACTDOUBLE(7)", "105"},                          // math-031
      {"COMBINA(4,3)", "20"},                            // math-033
      {"PERMUTATIONA(3,2)", "9"},                        // math-035
      {"SQRT(2)", "1.4142135623730951"},                 // math-038
      {"LOG(8,2)", "3"},                                 // math-040
      {"EXP(1)", "2.7182818284590451"},                  // math-042
      {"TAN(0.78539816339744828)", "0.99999999999999989"},  // math-045: PI()/4
      {"ACOS(0.5)", "1.0471975511965979"},               // math-047
      {"SINH(1)", "1.1752011936438014"},                 // math-050
      {"TANH(0.5)", "0.46211715726000974"},              // math-052
      {"ACOSH(2)", "1.3169578969248166"},                // math-054
      {"COT(1)", "0.64209261593433065"},                 // math-056
      {"CSC(1)", "1.1883951057781212"},                  // math-058
      {"SIGN(-2)", "-1"},                                // math-060
      {"EVEN(-1.5)", "-2"},                              // math-062
      {"ROMAN(499,1)", R"("LDVLIV")"},                   // math-064
      {"ROMAN(4000)", "#VALUE!"},                        // math-066
      {"BASE(7,2,8)", R"("00000111")"},                  // math-068
      {"SUMPRODUCT({1,2,3},{4,5,6})", "32"},             // math-070
      {"SUMPRODUCT({1,2},{1,2,3})", "#VALUE!"},          // math-072
      {"SUMXMY2({2,3},{1,2})", "2"},                     // math-074
      {"SUM({1,2;2,4;3,6})", "18"},                      // math-082: {1;2;3}*{1,2}
      {"PRODUCT({1,2,3},4)", "24"},                      // math-084
      {"SERIESSUM(2,0,1,{1,1,1})", "7"},                 // math-086
      {"FACT(-1)", "#NUM!"},                             // error-019
  };
  expect_cases(cases);
  // math-076: both programs keep the binary noise of the elimination
  // (-3.0000000000000009); the determinant is cleaned to 15 digits here.
  EXPECT_EQ(call_text("MDETERM({1,2,3;4,5,6;7,8,10})"), Value::number(-3));
}

}  // namespace
}  // namespace vorlane::functions
