// Radix and bit functions, unit conversion, steps, error and Bessel functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>


#include "function_test_support.hpp"
#include "vorlane/core/typed_input.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(RadixFunctions, ConversionCases) {
  const CallCase cases[] = {
      {R"(BIN2DEC("1111111111"))", "-1"},
      {R"(BIN2DEC("0111111111"))", "511"},
      {R"(BIN2DEC(1111111111))", "-1"},
      {R"(BIN2DEC("1000000000"))", "-512"},
      {R"(BIN2DEC("11111111111"))", "#NUM!"},
      {R"(BIN2DEC("12"))", "#NUM!"},
      {R"(BIN2DEC("-1"))", "#NUM!"},
      {R"(BIN2DEC("+1"))", "#NUM!"},
      {R"(BIN2DEC(-1))", "#NUM!"},
      {R"(BIN2DEC(10.5))", "#NUM!"},
      {R"(BIN2DEC(TRUE))", "#VALUE!"},
      {R"(BIN2DEC(""))", "0"},
      {R"(BIN2DEC(@))", "0"},
      {R"(BIN2DEC(#DIV/0!))", "#DIV/0!"},
      {R"(BIN2DEC({"101","x"}))", "{5,#NUM!}"},
      {R"(BIN2DEC(1E+15))", "#NUM!"},
      {R"(BIN2HEX("1111111111"))", R"("FFFFFFFFFF")"},
      {R"(BIN2HEX("11111011", 4))", R"("00FB")"},
      {R"(BIN2HEX("2", #REF!))", "#NUM!"},  // digits before places
      {R"(BIN2HEX("1", #REF!))", "#REF!"},
      {R"(BIN2OCT("1111111111", 1))", R"("7777777777")"},  // places ignored for negatives
      {R"(HEX2DEC("ff"))", "255"},
      {R"(HEX2DEC(" FF "))", "255"},
      {R"(HEX2DEC("FFFFFFFFFF"))", "-1"},
      {R"(HEX2DEC("8000000000"))", "-549755813888"},
      {R"(HEX2DEC("7FFFFFFFFF"))", "549755813887"},
      {R"(HEX2DEC("A5"))", "165"},
      {R"(HEX2DEC("XYZ"))", "#NUM!"},
      {R"(HEX2BIN("FFFFFFFFFF"))", R"("1111111111")"},
      {R"(HEX2BIN("FFFFFFFE00"))", R"("1000000000")"},
      {R"(HEX2BIN("FFFFFFFDFF"))", "#NUM!"},
      {R"(HEX2BIN("200"))", "#NUM!"},
      {R"(HEX2BIN("1F", 8))", R"("00011111")"},
      {R"(HEX2OCT("FFE0000000"))", R"("4000000000")"},
      {R"(HEX2OCT("FFDFFFFFFF"))", "#NUM!"},
      {R"(HEX2OCT("1FFFFFFF"))", R"("3777777777")"},
      {R"(HEX2OCT("20000000"))", "#NUM!"},
      {R"(OCT2DEC("7777777533"))", "-165"},
      {R"(OCT2DEC("7777777777"))", "-1"},
      {R"(OCT2DEC("8"))", "#NUM!"},
      {R"(OCT2BIN("7777777000"))", R"("1000000000")"},
      {R"(OCT2BIN("1000"))", "#NUM!"},
      {R"(OCT2HEX("4000000000"))", R"("FFE0000000")"},
      {R"(OCT2HEX("17", 5))", R"("0000F")"},
      {R"(DEC2BIN(-1))", R"("1111111111")"},
      {R"(DEC2BIN(-1, 3))", R"("1111111111")"},
      {R"(DEC2BIN(511))", R"("111111111")"},
      {R"(DEC2BIN(512))", "#NUM!"},
      {R"(DEC2BIN(-512))", R"("1000000000")"},
      {R"(DEC2BIN(-513))", "#NUM!"},
      {R"(DEC2BIN(9, 4))", R"("1001")"},
      {R"(DEC2BIN(9, 2))", "#NUM!"},
      {R"(DEC2BIN(3.9))", R"("11")"},
      {R"(DEC2BIN(-3.9))", R"("1111111101")"},
      {R"(DEC2BIN(TRUE))", "#VALUE!"},
      {R"(DEC2BIN("abc"))", "#VALUE!"},
      {R"(DEC2BIN(" 5 "))", R"("101")"},
      {R"(DEC2BIN(@))", R"("0")"},
      {R"(DEC2BIN(600, #N/A))", "#N/A"},  // places before the range
      {R"(DEC2BIN(600, 5))", "#NUM!"},
      {R"(DEC2HEX(255, 4))", R"("00FF")"},
      {R"(DEC2HEX(255, 1))", "#NUM!"},
      {R"(DEC2HEX(255, 11))", "#NUM!"},
      {R"(DEC2HEX(255, 0))", "#NUM!"},
      {R"(DEC2HEX(255, 4.9))", R"("00FF")"},
      {R"(DEC2HEX(255, 10))", R"("00000000FF")"},
      {R"(DEC2HEX(255,))", R"("FF")"},
      {R"(DEC2HEX(255, @))", "#NUM!"},
      {R"(DEC2HEX(-54))", R"("FFFFFFFFCA")"},
      {R"(DEC2HEX(549755813887))", R"("7FFFFFFFFF")"},
      {R"(DEC2HEX(549755813888))", "#NUM!"},
      {R"(DEC2HEX(-549755813888))", R"("8000000000")"},
      {R"(DEC2HEX(1E+16))", "#NUM!"},
      {R"(DEC2OCT(58, 3))", R"("072")"},
      {R"(DEC2OCT(-536870912))", R"("4000000000")"},
      {R"(DEC2OCT(536870912))", "#NUM!"},
      {R"(DEC2OCT(#NAME?))", "#NAME?"},
  };
  expect_cases(cases);
  // Text read as typed input: thousands separators.
  if (core::parse_typed_number("1,000", false)) expect_cases({{{R"(DEC2OCT("1,000"))", R"("1750")"}}});
}

TEST(BitFunctions, OperandsAndShifts) {
  const CallCase cases[] = {
      {"BITAND(12, 10)", "8"},
      {"BITOR(12, 10)", "14"},
      {"BITXOR(12, 10)", "6"},
      {"BITAND(13, 25)", "9"},
      {"BITAND(-1, 1)", "#NUM!"},
      {"BITAND(1.5, 1)", "#NUM!"},
      {"BITAND(281474976710656, 1)", "#NUM!"},
      {"BITOR(281474976710655, 0)", "281474976710655"},
      {"BITXOR(1, 281474976710656)", "#NUM!"},
      {"BITAND(-1, #N/A)", "#NUM!"},  // the first operand is checked before the second is read
      {"BITAND(#N/A, -1)", "#N/A"},
      {R"(BITAND("12", TRUE))", "0"},
      {"BITLSHIFT(1, 47)", "140737488355328"},
      {"BITLSHIFT(1, 48)", "#NUM!"},
      {"BITLSHIFT(3, 46)", "211106232532992"},
      {"BITLSHIFT(4, 46)", "#NUM!"},
      {"BITLSHIFT(0, 53)", "0"},
      {"BITLSHIFT(0, 54)", "#NUM!"},
      {"BITLSHIFT(8, -2)", "2"},
      {"BITLSHIFT(8, -53)", "0"},
      {"BITLSHIFT(8, -54)", "#NUM!"},
      {"BITLSHIFT(8, 1.9)", "16"},
      {"BITRSHIFT(8, 2.7)", "2"},
      {"BITRSHIFT(13, 2)", "3"},
      {"BITRSHIFT(1, -47)", "140737488355328"},
      {"BITRSHIFT(1, -48)", "#NUM!"},
      {"BITRSHIFT(5, 0)", "5"},
      {"BITRSHIFT(5, -0.5)", "5"},
      {"BITRSHIFT(-1, 1)", "#NUM!"},
      {"BITRSHIFT(1, #VALUE!)", "#VALUE!"},
  };
  expect_cases(cases);
}

TEST(Convert, UnitsPrefixesAndCategories) {
  const CallCase cases[] = {
      {R"(CONVERT(1, "in", "cm"))", "2.54"},
      {R"(CONVERT(1, "m^2", "ft2"))", "10.763910416709722"},
      {R"(CONVERT(1, "km^3", "m3"))", "1000000000"},
      {R"(CONVERT(1, "km2", "m2"))", "1000000"},
      {R"(CONVERT(1, "cm3", "m3"))", "1E-06"},
      {R"(CONVERT(100, "C", "F"))", "212"},
      {R"(CONVERT(0, "F", "C"))", "-17.77777777777777"},
      {R"(CONVERT(1, "K", "Rank"))", "1.8"},
      {R"(CONVERT(100, "C", "Reau"))", "80"},
      {R"(CONVERT(25, "C", "cel"))", "25"},
      {R"(CONVERT(1, "mK", "K"))", "0.001"},
      {R"(CONVERT(1, "kC", "K"))", "#N/A"},
      {R"(CONVERT(300, "K", "kK"))", "0.3"},
      {R"(CONVERT(1, "kibyte", "bit"))", "8192"},
      {R"(CONVERT(1, "kbyte", "bit"))", "8000"},
      {R"(CONVERT(1, "Kibyte", "bit"))", "#N/A"},
      {R"(CONVERT(1, "Gibit", "Mibit"))", "1024"},
      {R"(CONVERT(1, "kim", "m"))", "#N/A"},
      {R"(CONVERT(1, "dam", "m"))", "10"},
      {R"(CONVERT(1, "em", "m"))", "10"},
      {R"(CONVERT(1, "e", "J"))", "1E-07"},
      {R"(CONVERT(1, "h", "W"))", "745.6998715822702"},
      {R"(CONVERT(1, "d", "hr"))", "24"},
      {R"(CONVERT(1, "min", "sec"))", "60"},
      {R"(CONVERT(1, "Pica", "Picapt"))", "1"},
      {R"(CONVERT(1, "pica", "Pica"))", "12"},
      {R"(CONVERT(1, "M", "m"))", "#N/A"},
      {R"(CONVERT(1, "m ", "m"))", "#N/A"},
      {R"(CONVERT(1, "m", "sec"))", "#N/A"},
      {R"(CONVERT(1, 1, "m"))", "#N/A"},
      {R"(CONVERT(1, "m", #REF!))", "#REF!"},
      {R"(CONVERT(#DIV/0!, "x", #REF!))", "#DIV/0!"},
      {R"(CONVERT(1, "x", #REF!))", "#REF!"},  // both texts are read before either lookup
      {R"(CONVERT(1e308, "Ym", "m"))", "#NUM!"},
      {R"(CONVERT(6, "tsp", "tbs"))", "2"},
      {R"(CONVERT(1, "yr", "day"))", "365.25"},
      {R"(CONVERT(1, "lbm", "kg"))", "0.45359237"},
      {R"(CONVERT(1, "ton", "LTON"))", "0.8928571428571429"},
      {R"(CONVERT(1, "mi", "km"))", "1.609344"},
      {R"(CONVERT(1, "mph", "kn"))", "0.8689762419006479"},
      {R"(CONVERT(1, "m/s", "km/h"))", "3.6"},
      {R"(CONVERT(1, "ha", "m2"))", "10000"},
      {R"(CONVERT(1, "gal", "l"))", "3.785411784"},
      {R"(CONVERT(1, "T", "ga"))", "10000"},
      {R"(CONVERT(1, "BTU", "J"))", "1055.05585262"},
      {R"(CONVERT(1, "N", "dyn"))", "100000"},
      {R"(CONVERT(1, "mn", "s"))", "60"},
      {R"(CONVERT(-40, "F", "C"))", "-40"},
      {R"(CONVERT(0, "C", "mK"))", "273150"},
      {R"(CONVERT(1, "Reau", "fah"))", "34.25"},
      {R"(CONVERT(TRUE, "m", "cm"))", "100"},
  };
  expect_cases(cases);
}

TEST(StepFunctions, DeltaAndGestep) {
  const CallCase cases[] = {
      {"DELTA(5)", "0"},          {"DELTA(0)", "1"},         {"DELTA(5, 5)", "1"},
      {"DELTA(0.5)", "0"},        {"DELTA(0.3, 0.30000000000000004)", "0"},
      {"DELTA(@, 0)", "1"},       {"DELTA(1, #N/A)", "#N/A"}, {R"(DELTA("a"))", "#VALUE!"},
      {"GESTEP(0)", "1"},         {"GESTEP(-1)", "0"},       {"GESTEP(5, 5)", "1"},
      {"GESTEP(4.999, 5)", "0"},  {"GESTEP(1,)", "1"},       {"DELTA(2,)", "0"},
  };
  expect_cases(cases);
}

TEST(ErrorFunctions, Cases) {
  const CallCase cases[] = {
      {"ERF(0)", "0"},
      {"ERF(0.3)", "0.328626759459127"},
      {"ERF(1)", "0.842700792949715"},
      {"ERF(0, 1)", "0.842700792949715"},
      {"ERF(1, 0)", "-0.842700792949715"},
      {"ERF(1,)", "0.842700792949715"},
      {"ERF(1, @)", "-0.842700792949715"},
      {"ERF(-0.3)", "-0.328626759459127"},
      {"ERF(0.5, 1.5)", "0.44560526866226424"},
      {"ERF(6)", "1"},
      {"ERF.PRECISE(0.5)", "0.52049987781304652"},
      {"ERFC(0)", "1"},
      {"ERFC(-1)", "1.842700792949715"},
      {"ERFC(2)", "0.004677734981047266"},
      {"ERFC(0.3)", "0.671373240540873"},
      {"ERFC.PRECISE(2)", "0.004677734981047266"},
      {"ERFC(30)", "2.5646562037561116e-393"},
      {R"(ERF("x"))", "#VALUE!"},
  };
  expect_cases(cases);
}

// Expected values from an independent 40-digit evaluation (mpmath), to be met to
// 12 significant digits.
TEST(BesselFunctions, Cases) {
  struct Case {
    const char* call;
    double want;
    double abs_tol = 0;  // beyond the relative 1e-12
  } cases[] = {
      {"BESSELJ(1, 0)", 0.76519768655796655},
      {"BESSELJ(-2, 3)", -0.12894324947440205},
      {"BESSELJ(1, 1.9)", 0.44005058574493352},
      {"BESSELJ(1.9, 2)", 0.32992572769238722},
      {"BESSELJ(10, 0)", -0.24593576445134834},
      {"BESSELJ(50, 3)", 0.092734804061634432},
      {"BESSELJ(0, 0)", 1.0},
      {"BESSELJ(0, 2)", 0.0},
      {"BESSELJ(-7.5, 4)", 0.023824679971022013},
      {"BESSELJ(100, 50)", -0.038698339728525383},
      {"BESSELJ(3000, 1)", 0.012306980664764856},
      // Far out the phase x − (n/2 + 1/4)π is only as exact as the spacing of doubles near x.
      {"BESSELJ(2000000, 0)", 3.9612851313854427e-5, 1e-13},
      {"BESSELJ(2000000, 1)", -0.00056279720774679207, 1e-13},
      {"BESSELJ(-2000000, 3)", -0.00056279712851996385, 1e-13},
      // Below the turning point (|x| < n) values fall far below the quadrature's noise.
      {"BESSELJ(0, 1)", 0},
      {"BESSELJ(0.01, 10)", 2.6911383392363445e-30},
      {"BESSELJ(-0.5, 5)", -8.0536272413574741e-6},
      {"BESSELJ(49.9, 50)", 0.11842822830556809},
      {"BESSELJ(999, 1000)", 0.040643307875358621},
      {"BESSELY(1, 0)", 0.088256964215676958},
      {"BESSELY(1, 1)", -0.78121282130028872},
      {"BESSELY(2.5, 2)", -0.38133584924180325},
      {"BESSELY(30, 0)", -0.11729573168666403},
      {"BESSELY(30, 1)", 0.084425570661747235},
      {"BESSELY(10, 3)", -0.25136265718383733},
      {"BESSELY(0.1, 0)", -1.5342386513503668},
      {"BESSELY(25, 0)", -0.12724943226800614},
      {"BESSELY(25, 1)", -0.09882996478323741},
      {"BESSELY(25.5, 0)", -0.064859765498783491},
      {"BESSELY(0.01, 1)", -63.678596282060655},
      {"BESSELY(5, 10)", -25.129110095610097},
      {"BESSELY(100, 2)", 0.076836867125027956},
      {"BESSELY(1000, 0)", 0.0047159179776228134},
      {"BESSELI(0, 0)", 1},
      {"BESSELI(0, 2)", 0},
      {"BESSELI(1, 1)", 0.56515910399248503},
      {"BESSELI(-2, 1)", -1.5906368546373291},
      {"BESSELI(1.5, 1)", 0.98166642857790759},
      {"BESSELI(10, 5)", 777.18828640325996},
      {"BESSELI(-3, 2)", 2.2452124409299512},
      {"BESSELI(0.001, 3)", 2.0833334635416701e-11},
      {"BESSELI(50, 0)", 2.9325537838493363e+20},
      {"BESSELI(700, 1)", 1.5285003902339007e+302},
      {"BESSELI(2, 30)", 3.8935196641831643e-33},
      {"BESSELK(1, 0)", 0.42102443824070833},
      {"BESSELK(1, 1)", 0.60190723019723457},
      {"BESSELK(1.5, 2)", 0.58365596325665082},
      {"BESSELK(10, 0)", 1.7780062316167652e-5},
      {"BESSELK(0.01, 1)", 99.973894118296246},
      {"BESSELK(5, 4)", 0.015259065810500579},
      {"BESSELK(0.001, 0)", 7.0236888005623813},
      {"BESSELK(50, 1)", 3.4441022267175556e-23},
      {"BESSELK(100, 0)", 4.656628229175902e-45},
      {"BESSELK(2, 10)", 162482.40397955915},
  };
  TestContext ctx;
  for (const auto& c : cases) {
    const Value got = call_text(ctx, c.call);
    ASSERT_TRUE(got.is_number()) << c.call << " gave " << show(got);
    EXPECT_NEAR(got.as_number(), c.want, std::max({1e-15, c.abs_tol, std::fabs(c.want) * 1e-12})) << c.call;
  }
  const CallCase errors[] = {
      {"BESSELJ(1, -1)", "#NUM!"},  {"BESSELJ(1, 100001)", "#NUM!"}, {"BESSELY(0, 0)", "#NUM!"},
      {"BESSELY(-1, 1)", "#NUM!"},  {"BESSELK(0, 0)", "#NUM!"},      {"BESSELK(-1, 2)", "#NUM!"},
      {"BESSELI(1, -0.5)", "1.2660658777520082"},  // the order truncates to 0
      {"BESSELJ(#N/A, -1)", "#N/A"}, {"BESSELJ(1, #REF!)", "#REF!"}, {R"(BESSELY("a", 1))", "#VALUE!"},
      {"BESSELY(0.001, 200)", "#NUM!"},  // the recurrence overflows
      {"BESSELI(1000, 0)", "#NUM!"},
  };
  expect_cases(errors);
}

}  // namespace
}  // namespace vorlane::functions
