// COMPLEX and the IM functions: the text grammar, the written form, suffix agreement,
// poles and the folds over ranges.
#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(ComplexText, ParseForms) {
  const CallCase cases[] = {
      {R"(IMREAL("3+4i"))", "3"},          {R"(IMAGINARY("3+4i"))", "4"},     {R"(IMABS("3+4i"))", "5"},
      {"IMREAL(5)", "5"},                  {R"(IMAGINARY(""))", "0"},         {"IMAGINARY(@)", "0"},
      {R"(IMREAL("-3-4i"))", "-3"},        {R"(IMAGINARY("-3-4i"))", "-4"},   {R"(IMAGINARY("1e+5i"))", "100000"},
      {R"(IMREAL("1e+5i"))", "0"},         {R"(IMREAL("2e-3+4i"))", "0.002"}, {R"(IMAGINARY("2e-3+4i"))", "4"},
      {R"(IMAGINARY("i"))", "1"},          {R"(IMAGINARY("+i"))", "1"},       {R"(IMAGINARY("-i"))", "-1"},
      {R"(IMAGINARY("4j"))", "4"},         {R"(IMAGINARY("3-i"))", "-1"},     {R"(IMAGINARY("1.5E-2-2.5E+1j"))", "-25"},
      {R"(IMREAL("1.5E-2-2.5E+1j"))", "0.015"},
      {R"(IMREAL(".5+.5i"))", "0.5"},      {R"(IMREAL("7"))", "7"},           {R"(IMREAL("-7.25e1"))", "-72.5"},
      {R"(IMREAL("3 + 4i"))", "#NUM!"},    {R"(IMREAL(" 3+4i"))", "#NUM!"},   {R"(IMREAL("3+4I"))", "#NUM!"},
      {R"(IMREAL("3+4"))", "#NUM!"},       {R"(IMREAL("i3"))", "#NUM!"},      {R"(IMREAL("3+4ii"))", "#NUM!"},
      {R"(IMREAL("3+4k"))", "#NUM!"},      {R"(IMREAL("1,5"))", "#NUM!"},     {R"(IMREAL("--1"))", "#NUM!"},
      {R"(IMREAL("3+ij"))", "#NUM!"},      {R"(IMREAL("e5"))", "#NUM!"},      {R"(IMREAL("1e999"))", "#NUM!"},
      {"IMREAL(TRUE)", "#VALUE!"},         {"IMREAL(#N/A)", "#N/A"},          {R"(IMREAL({"2+i",5}))", "{2,5}"},
  };
  expect_cases(cases);
}

TEST(ComplexText, WrittenForms) {
  const CallCase cases[] = {
      {"COMPLEX(3, 4)", R"("3+4i")"},        {R"(COMPLEX(3, 4, "j"))", R"("3+4j")"},
      {R"(COMPLEX(3, 4, ""))", R"("3+4i")"}, {R"(COMPLEX(3, 4, @""))", R"("3+4i")"},
      {"COMPLEX(3, 4,)", R"("3+4i")"},       {R"(COMPLEX(3, 4, "J"))", "#VALUE!"},
      {R"(COMPLEX(3, 4, "I"))", "#VALUE!"},  {R"(COMPLEX(3, 4, "k"))", "#VALUE!"},
      {"COMPLEX(3, 4, @)", R"("3+4i")"},     {"COMPLEX(3, 4, #REF!)", "#REF!"},
      {"COMPLEX(0, -1)", R"("-i")"},         {"COMPLEX(0, 1)", R"("i")"},
      {"COMPLEX(3, 1)", R"("3+i")"},         {"COMPLEX(3, -1)", R"("3-i")"},
      {"COMPLEX(3, -4)", R"("3-4i")"},       {"COMPLEX(0, 2.5)", R"("2.5i")"},
      {"COMPLEX(0, 0)", R"("0")"},           {"COMPLEX(-2, 0)", R"("-2")"},
      {"COMPLEX(3, 0)", R"("3")"},           {"COMPLEX(0.30000000000000004, 0)", R"("0.3")"},
      {"COMPLEX(1.23456789012345678, 1E-20)", R"("1.23456789012346+1E-20i")"},
      {"COMPLEX(1E+20, -2E-12)", R"("1E+20-2E-12i")"},
      {R"(COMPLEX("a", 1))", "#VALUE!"},     {"COMPLEX(#DIV/0!, #N/A)", "#DIV/0!"},
      {R"(IMCONJUGATE("j"))", R"("-j")"},    {"IMCONJUGATE(3)", R"("3")"},
      {R"(IMCONJUGATE("3+4i"))", R"("3-4i")"},
  };
  expect_cases(cases);
}

TEST(ComplexArithmetic, SuffixesFoldsAndQuotients) {
  const CallCase cases[] = {
      {R"(IMSUM("1+i", "2+j"))", "#VALUE!"},
      {R"(IMSUM("1+j", 2))", R"("3+j")"},
      {R"(IMSUM("3+4i", "5-3i"))", R"("8+i")"},
      {R"(IMSUM({"1+i","2";"3i",""}))", R"("3+4i")"},
      {R"(IMSUM(@{"1+i";"x"}))", "#NUM!"},
      {R"(IMSUM("1", #N/A, "x"))", "#N/A"},
      {R"(IMSUB("1", "2j"))", R"("1-2j")"},
      {R"(IMSUB("1+i", "1+j"))", "#VALUE!"},
      {R"(IMSUB("5+3j", 5))", R"("3j")"},
      {R"(IMPRODUCT(@{"2";;"3i"}))", R"("6i")"},
      {R"(IMPRODUCT(@{"2";"";"3i"}))", R"("0")"},  // an empty text is no empty cell
      {R"(IMPRODUCT("2",))", R"("0")"},
      {R"(IMPRODUCT("2", @))", R"("0")"},
      {R"(IMPRODUCT("1+2i", "3-4i"))", R"("11+2i")"},
      {R"(IMPRODUCT("i", "j"))", "#VALUE!"},
      {R"(IMDIV("1+i", 0))", "#NUM!"},
      {R"(IMDIV("-238+240i", "10+24i"))", R"("5+12i")"},
      {R"(IMDIV("1", "j"))", R"("-j")"},
      {R"(IMDIV("x", #N/A))", "#NUM!"},
      {R"(IMPOWER("i", 2))", R"("-1")"},
      {R"(IMPOWER("1+i", 3))", R"("-2+2i")"},
      {R"(IMPOWER("2j", -2))", R"("-0.25")"},
      {"IMPOWER(0, 2)", R"("0")"},
      {"IMPOWER(0, 0.5)", R"("0")"},
      {"IMPOWER(0, 0)", "#NUM!"},
      {"IMPOWER(0, -1)", "#NUM!"},
      // Beyond 64 the polar form: its angle 25π carries rounding into the imaginary part.
      {R"(IMPOWER("1+i", 100))", R"("-1.12589990684263E+15-0.552925707312197i")"},
      {R"(IMPOWER("1+i", 64))", R"("4294967296")"},
      {R"(IMPOWER("-4", 0.5))", R"("1.22464679914735E-16+2i")"},
      {R"(IMPOWER("1E-200i", -2))", "#NUM!"},
      {R"(IMPOWER("2", "x"))", "#VALUE!"},
  };
  expect_cases(cases);
}

TEST(ComplexFunctions, ElementaryFunctionsAndPoles) {
  const CallCase cases[] = {
      {"IMLN(0)", "#NUM!"},          {"IMLOG10(0)", "#NUM!"},          {"IMLOG2(0)", "#NUM!"},
      {"IMCOT(0)", "#NUM!"},         {"IMCSC(0)", "#NUM!"},            {"IMCSCH(0)", "#NUM!"},
      {"IMARGUMENT(0)", "#DIV/0!"},  {"IMSQRT(0)", R"("0")"},          {"IMEXP(1000)", "#NUM!"},
      {"IMCOSH(1000)", "#NUM!"},     {"IMSEC(0)", R"("1")"},           {"IMSECH(0)", R"("1")"},
      {R"(IMSQRT("-4"))", R"("1.22464679914735E-16+2i")"},
      {R"(IMSQRT("2j"))", R"("1+j")"},
      {R"(IMARGUMENT("3+4i"))", "0.9272952180016123"},
      {R"(IMARGUMENT("-1"))", "3.141592653589793"},
      {R"(IMEXP("1+i"))", R"("1.46869393991589+2.28735528717884i")"},
      {R"(IMLN("3+4i"))", R"("1.6094379124341+0.927295218001612i")"},
      {R"(IMLOG10("100j"))", R"("2+0.682188176920921j")"},
      {R"(IMLOG2("8"))", R"("3")"},
      {R"(IMSIN("1+i"))", R"("1.29845758141598+0.634963914784736i")"},
      {R"(IMCOS("1+i"))", R"("0.833730025131149-0.988897705762865i")"},
      {R"(IMTAN("1+i"))", R"("0.271752585319512+1.08392332733869i")"},
      {R"(IMCOT("1+i"))", R"("0.217621561854403-0.868014142895925i")"},
      {R"(IMSEC("1+i"))", R"("0.498337030555187+0.591083841721045i")"},
      {R"(IMCSC("1+i"))", R"("0.621518017170428-0.303931001628426i")"},
      {R"(IMSINH("1+i"))", R"("0.634963914784736+1.29845758141598i")"},
      {R"(IMCOSH("1+i"))", R"("0.833730025131149+0.988897705762865i")"},
      {R"(IMSECH("1+i"))", R"("0.498337030555187-0.591083841721045i")"},
      {R"(IMCSCH("1+i"))", R"("0.303931001628426-0.621518017170428i")"},
      {R"(IMSIN("x"))", "#NUM!"},
  };
  expect_cases(cases);
}

// Rows of the shared oracle (formulas two independent programs agree on).
TEST(OracleFormulas, Engineering) {
  const CallCase cases[] = {
      {R"(BIN2DEC("1100100"))", "100"},                      // engineering-001
      {R"(BIN2HEX("11111011",4))", R"("00FB")"},             // engineering-003
      {"DEC2BIN(9,4)", R"("1001")"},                         // engineering-005
      {"DEC2BIN(9,2)", "#NUM!"},                             // engineering-007
      {"DEC2HEX(-54)", R"("FFFFFFFFCA")"},                   // engineering-009
      {"DEC2OCT(58,3)", R"("072")"},                         // engineering-011
      {R"(HEX2DEC("A5"))", "165"},                           // engineering-014
      {R"(OCT2DEC("7777777533"))", "-165"},                  // engineering-017
      {"BITAND(13,25)", "9"},                                // engineering-019
      {"BITXOR(5,3)", "6"},                                  // engineering-021
      {"BITRSHIFT(13,2)", "3"},                              // engineering-023
      {R"(CONVERT(6,"tsp","tbs"))", "2"},                    // engineering-029
      {R"(CONVERT(1,"yr","day"))", "365.25"},                // engineering-031
      {"COMPLEX(3,4)", R"("3+4i")"},                         // engineering-036
      {R"(IMSUM("3+4i","5-3i"))", R"("8+i")"},               // engineering-039
      {R"(IMDIV("-238+240i","10+24i"))", R"("5+12i")"},      // engineering-041
      {R"(IMARGUMENT("3+4i"))", "0.9272952180016123"},       // engineering-043
      {"BESSELJ(1.9,2)", "0.32992572769238743"},             // engineering-048
      {"BESSELI(1.5,1)", "0.98166642857790765"},             // engineering-051
      {"ERF(0.5,1.5)", "0.44560526866226424"},               // engineering-054
      {"ERF.PRECISE(0.5)", "0.52049987781304652"},           // engineering-056
      {"DELTA(0.5)", "0"},                                   // engineering-058
      {R"(HEX2DEC("XYZ"))", "#NUM!"},                        // error-034
  };
  expect_cases(cases);
  // engineering-046: both programs write IMSQRT("-4") as 2i; the square root keeps its
  // real part of about 1.2e-16 rather than snapping it to 0.
  expect_cases({{{R"(IMSQRT("-4"))", R"("1.22464679914735E-16+2i")"}}});
}

}  // namespace
}  // namespace vorlane::functions
