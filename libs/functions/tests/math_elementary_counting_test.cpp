// Powers, logarithms, trigonometry, random numbers and the counting functions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(MathElementary, RootsPowersAndLogarithms) {
  const CallCase cases[] = {
      {"ABS(-2.5)", "2.5"},
      {"SIGN(-0.0)", "0"},
      {"SIGN(-2)", "-1"},
      {"SIGN(3)", "1"},
      {"SQRT(-0.0001)", "#NUM!"},
      {"SQRT(-0.0)", "0"},
      {"SQRT(2)", "1.4142135623730951"},
      {"SQRTPI(1)", "1.7724538509055159"},
      {"SQRTPI(-1)", "#NUM!"},
      {"POWER(0, 0)", "#NUM!"},
      {"POWER(0, -1)", "#DIV/0!"},
      {"POWER(0, 2)", "0"},
      {"POWER(-8, 0.3333333333333333)", "#NUM!"},
      {"POWER(-2, 3)", "-8"},
      {"POWER(10, 400)", "#NUM!"},
      {"POWER(2, 0.5)", "1.4142135623730951"},
      {"EXP(710)", "#NUM!"},
      {"EXP(-1000)", "0"},
      {"EXP(1)", "2.7182818284590451"},
      {"LN(0)", "#NUM!"},
      {"LN(1)", "0"},
      {"LOG(8, 2)", "3"},
      {"LOG(100)", "2"},
      {"LOG(10, 1)", "#DIV/0!"},
      {"LOG(10, 0)", "#NUM!"},
      {"LOG(10,)", "#NUM!"},  // a present empty base reads 0
      {"LOG(-1, 1)", "#NUM!"},
      {"LOG(27, 3)", "3"},
      {"LOG10(1000)", "3"},
      {"LOG10(0)", "#NUM!"},
      {"PI()", "3.141592653589793"},
  };
  expect_cases(cases);
}

TEST(MathElementary, Trigonometry) {
  const CallCase cases[] = {
      {"SIN(134217727)", "-0.9559933287732995"},  // the last magnitude computed
      {"SIN(134217728)", "#NUM!"},
      {"COS(-134217728)", "#NUM!"},
      {"COTH(134217728)", "#NUM!"},
      {"COT(0)", "#DIV/0!"},
      {"CSC(0)", "#DIV/0!"},
      {"COTH(0)", "#DIV/0!"},
      {"CSCH(0)", "#DIV/0!"},
      {"SEC(0)", "1"},
      {"SECH(0)", "1"},
      {"COT(1)", "0.64209261593433065"},
      {"CSC(1)", "1.1883951057781212"},
      {"ASIN(1.0000001)", "#NUM!"},
      {"ACOS(0.5)", "1.0471975511965979"},
      {"ACOSH(0.5)", "#NUM!"},
      {"ACOSH(2)", "1.3169578969248166"},
      {"ATANH(1)", "#NUM!"},
      {"ATANH(-1)", "#NUM!"},
      {"ATANH(0.5)", "0.5493061443340548"},
      {"ACOTH(1)", "#NUM!"},
      {"ACOTH(-2)", "-0.5493061443340548"},
      {"ATAN2(0, 0)", "#DIV/0!"},
      {"ATAN2(1, 1)", "0.7853981633974483"},
      {"ATAN2(-1, 0)", "3.141592653589793"},
      {"ACOT(0)", "1.5707963267948966"},
      {"ACOT(-1)", "2.356194490192345"},
      {"SINH(1)", "1.1752011936438014"},
      {"COSH(1000)", "#NUM!"},
      {"TANH(0.5)", "0.46211715726000974"},
      {"TAN(0.7853981633974483)", "0.99999999999999989"},
      {"DEGREES(3.141592653589793)", "180"},
      {"RADIANS(180)", "3.141592653589793"},
  };
  expect_cases(cases);
  // TAN next to pi/2 is a large finite number, not an error.
  Value t = call_text("TAN(1.5707963267948966)");
  ASSERT_TRUE(t.is_number());
  EXPECT_GT(t.as_number(), 1e15);
}

TEST(MathElementary, RandomNumbers) {
  TestContext ctx;
  ctx.randoms = {0.0, 0.999999, 0.5};
  const CallCase cases[] = {
      {"RANDBETWEEN(-3, 3)", "-3"},
      {"RANDBETWEEN(-3, 3)", "3"},
      {"RANDBETWEEN(-3, 3)", "0"},
      {"RAND()", "0"},
  };
  expect_cases(ctx, cases);
  EXPECT_EQ(ctx.random_pos, 4u);
  // Bounds that leave no whole number draw nothing.
  EXPECT_EQ(call_text(ctx, "RANDBETWEEN(1.2, 1.8)"), Value::error(CellError::Num));
  EXPECT_EQ(ctx.random_pos, 4u);
  ctx.randoms = {0.99};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(call_text(ctx, "RANDBETWEEN(5, 5)"), Value::number(5));
  // A generator that strays to 1 still stays inside the bounds.
  ctx.randoms = {1.0};
  EXPECT_EQ(call_text(ctx, "RANDBETWEEN(1, 6)"), Value::number(6));
}

TEST(MathCounting, FactorialsCombinationsPermutations) {
  const CallCase cases[] = {
      {"FACT(5.9)", "120"},
      {"FACT(0)", "1"},
      {"FACT(-1)", "#NUM!"},
      {"FACT(171)", "#NUM!"},
      {"FACT(170.5)", "7.257415615307999E306"},
      {"FACTDOUBLE(-1)", "1"},
      {"FACTDOUBLE(0)", "1"},
      {"FACTDOUBLE(-2)", "#NUM!"},
      {"FACTDOUBLE(7)", "105"},
      {"FACTDOUBLE(301)", "#NUM!"},
      {"COMBIN(4, 2)", "6"},
      {"COMBIN(2, 3)", "#NUM!"},
      {"COMBIN(-1, 0)", "#NUM!"},
      {"COMBIN(10.9, 2.9)", "45"},
      {"COMBIN(1030, 515)", "#NUM!"},
      {"COMBIN(5, 0)", "1"},
      {"COMBINA(0, 0)", "1"},
      {"COMBINA(0, 1)", "#NUM!"},
      {"COMBINA(4, 3)", "20"},
      {"PERMUT(5, 0)", "1"},
      {"PERMUT(5, 2)", "20"},
      {"PERMUT(3, 4)", "#NUM!"},
      {"PERMUT(1000, 500)", "#NUM!"},
      {"PERMUTATIONA(0, 0)", "1"},
      {"PERMUTATIONA(3, 2)", "9"},
      {"PERMUTATIONA(-1, 2)", "#NUM!"},
      {"PERMUTATIONA(10, 400)", "#NUM!"},
      {"MULTINOMIAL(2, 3, 4)", "1260"},
      {"MULTINOMIAL(-1)", "#NUM!"},
      {"MULTINOMIAL(@{\"a\"})", "1"},
      {"MULTINOMIAL(1000, 1000)", "#NUM!"},
  };
  expect_cases(cases);
}

TEST(MathCounting, ExactBinomialCoefficients) {
  // Below 9e15 the loop's value is rounded to the exact whole number.
  Value c = call_text("COMBIN(50, 25)");
  ASSERT_TRUE(c.is_number());
  EXPECT_EQ(c.as_number(), 126410606437752.0);
  // From 9e15 up the loop's own value stands.
  double g = 1;
  for (int h = 1; h <= 30; ++h) g = g * (30 + h) / h;
  EXPECT_EQ(call_text("COMBIN(60, 30)"), Value::number(g));
  // Very large coefficients go through log-gamma and overflow cleanly.
  EXPECT_EQ(call_text("COMBIN(40000000, 20000000)"), Value::error(CellError::Num));
  Value near_one = call_text("COMBIN(20000001, 20000000)");
  ASSERT_TRUE(near_one.is_number());
  EXPECT_NEAR(near_one.as_number(), 20000001, 20000001 * 1e-6);
}

TEST(MathCounting, GcdLcmSeries) {
  const CallCase cases[] = {
      {"GCD(24, 36.9)", "12"},
      {"GCD(-4)", "#NUM!"},
      {"GCD(0, 0)", "0"},
      {"GCD(9007199254740992)", "#NUM!"},
      {"GCD(9007199254740991, 3)", "1"},
      {"GCD({12,18}, @{\"x\"}, 27)", "3"},
      {"LCM(4, 6)", "12"},
      {"LCM(3, 4, 5)", "60"},
      {"LCM(4, 0, 6)", "0"},
      {"LCM(1073741824, 1073741825, 1073741823)", "#NUM!"},
      {"LCM(@{\"a\"})", "1"},
      {"SERIESSUM(2, 0, 1, {1,1,1})", "7"},
      {"SERIESSUM(0, 0, 1, {1, 2})", "#NUM!"},
      {"SERIESSUM(0, -1, 1, 1)", "#DIV/0!"},
      {"SERIESSUM(0, 1, 1, {5})", "0"},
      {"SERIESSUM(-2, 0.5, 1, 1)", "#NUM!"},
      {"SERIESSUM(-2, 1, 1, {1,1})", "2"},
      {R"(SERIESSUM(2, 1, 1, {1,"a"}))", "#VALUE!"},
      {"SERIESSUM(2, 1, 1, @{1;})", "#VALUE!"},  // an empty coefficient cell
      {"SERIESSUM(2, 1, 1, {1,#N/A})", "#N/A"},
      {"SERIESSUM(10, 400, 1, 1)", "#NUM!"},
      {"SERIESSUM({1,2}, 1, 1, {1,1})", "{2,6}"},
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions
