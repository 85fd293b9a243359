// Sums and products, rounding and integer functions through the table.
#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(MathSums, DirectAndReferencedValues) {
  const CallCase cases[] = {
      {R"(SUM("3", TRUE))", "4"},                 // typed directly: converted
      {R"(SUM(@"3"))", "0"},                      // from a cell: skipped
      {R"(SUM(@{1;#N/A}, #DIV/0!))", "#N/A"},      // first error in argument order
      {R"(SUM(@{"a","b"}))", "0"},
      {R"(SUM("x"))", "#VALUE!"},
      {R"(SUM(, 2))", "2"},
      {R"(SUMSQ(1E200))", "#NUM!"},
      {R"(SUMSQ(3, {4}))", "25"},
      {R"(PRODUCT(@{"a";"b"}))", "0"},
      {R"(PRODUCT({1,2,3},4))", "24"},
      {R"(PRODUCT(-0.0, 5))", "0"},
      {R"(PERCENTOF({2,3}, 0))", "#DIV/0!"},
      {R"(PERCENTOF({1,1}, {1,1,2}))", "0.5"},
      {R"(PERCENTOF(#N/A, 0))", "#N/A"},
      {R"(PERCENTOF(1, {1,#REF!}))", "#REF!"},
  };
  expect_cases(cases);
  EXPECT_EQ(call_text("SUM()"), Value::error(CellError::Value));
}

TEST(MathSums, SumProduct) {
  const CallCase cases[] = {
      {R"(SUMPRODUCT({1,2,3},{4,5,6}))", "32"},
      {R"(SUMPRODUCT({1,2,3;4,5,6},{1,2;3,4;5,6}))", "#VALUE!"},  // same cell count, other shape
      {R"(SUMPRODUCT({1,2},{1,2,3}))", "#VALUE!"},
      {R"(SUMPRODUCT({1,"a"},{2,3}))", "2"},                        // text inside an array counts 0
      {R"(SUMPRODUCT("a"))", "#VALUE!"},                            // a single text
      {R"(SUMPRODUCT(@"a"))", "#VALUE!"},                           // also from one cell
      {R"(SUMPRODUCT({1,TRUE},{2,3}))", "2"},
      {R"(SUMPRODUCT({0,1},{#N/A,2}))", "#N/A"},                    // errors seen after a zero factor
      {R"(SUMPRODUCT({"a",1},{#DIV/0!,#N/A}))", "#DIV/0!"},
      {R"(SUMPRODUCT({1;2;3}))", "6"},
      {R"(SUMPRODUCT(3, 4))", "12"},
      {R"(SUMPRODUCT({1E200},{1E200}))", "#NUM!"},
  };
  expect_cases(cases);
}

TEST(MathSums, PairwiseSums) {
  const CallCase cases[] = {
      {R"(SUMX2MY2({1,2,3},{1;1;1}))", "11"},  // shapes not compared
      {R"(SUMX2PY2({1,2},{3,4}))", "30"},
      {R"(SUMXMY2({2,3},{1,2}))", "2"},
      {R"(SUMXMY2({1,2,3},{1,2,3,4}))", "#N/A"},
      {R"(SUMX2MY2({"a","b"},{"c","d"}))", "#DIV/0!"},
      {R"(SUMX2MY2({1,"a"},{2,3}))", "-3"},
      {R"(SUMX2MY2({1,2},{#N/A,#REF!}))", "#N/A"},
      {R"(SUMX2MY2({#REF!,2},{#N/A,1}))", "#REF!"},
      {R"(SUMX2MY2(2, 1))", "3"},
  };
  expect_cases(cases);
}

TEST(MathRounding, RoundFamily) {
  const CallCase cases[] = {
      {"ROUND(2.675, 2)", "2.68"},
      {"ROUND(-2.5, 0)", "-3"},
      {"ROUND(0.5, 0)", "1"},
      {"ROUND(0.4, 0)", "0"},
      {"ROUND(999.5, 0)", "1000"},
      {"ROUND(1234.5678, -2)", "1200"},
      {"ROUND(5, -1)", "10"},
      {"ROUND(4, -1)", "0"},
      {"ROUND(2.5,)", "3"},  // a present empty digit count reads 0
      {"ROUND(1.23456, 500)", "1.23456"},
      {"ROUND(1E300, -500)", "0"},
      {"ROUND(0.125, 2)", "0.13"},
      {"ROUND(-0.0001, 2)", "0"},
      {R"(ROUND("x", 1))", "#VALUE!"},
      {"ROUND(#N/A, #DIV/0!)", "#N/A"},
      {"ROUNDUP(3.2, 0)", "4"},
      {"ROUNDUP(-3.2, 0)", "-4"},
      {"ROUNDUP(0.30000000000000004, 1)", "0.3"},
      {"ROUNDUP(1E17, 1)", "1E17"},
      {"ROUNDUP(1234, -2)", "1300"},
      {"ROUNDDOWN(-3.7, 0)", "-3"},
      {"ROUNDDOWN(1234, -2)", "1200"},
      {"ROUNDDOWN(34, -2)", "0"},
      {"TRUNC(8.9)", "8"},
      {"TRUNC(-8.9)", "-8"},
      {"TRUNC(1234.567, -2)", "1200"},
      {"TRUNC(0.1 , 400)", "0.1"},
  };
  expect_cases(cases);
}

TEST(MathRounding, Multiples) {
  const CallCase cases[] = {
      {"MROUND(10, 3)", "9"},
      {"MROUND(-10, -3)", "-9"},
      {"MROUND(10, -3)", "#NUM!"},
      {"MROUND(1.5, 1)", "2"},
      {"MROUND(0, -3)", "0"},
      {"MROUND(0.3, 0.1)", "0.3"},
      {"CEILING(2.5, 1)", "3"},
      {"CEILING(-2.5, -1)", "-3"},
      {"CEILING(-2.5, 1)", "-2"},
      {"CEILING(2.5, -1)", "#NUM!"},
      {"CEILING(5, 0)", "0"},
      {"CEILING(0.3, 0.1)", "0.3"},
      {"FLOOR(5, 0)", "#DIV/0!"},
      {"FLOOR(0, 0)", "0"},
      {"FLOOR(2.5, -1)", "#NUM!"},
      {"FLOOR(-2.5, -1)", "-2"},
      {"FLOOR(-2.5, 1)", "-3"},
      {"FLOOR(0.3, 0.1)", "0.3"},
      {"CEILING.MATH(-5.5)", "-5"},
      {"CEILING.MATH(-5.5, 1, 1)", "-6"},
      {"CEILING.MATH(-5.5, 2, -1)", "-6"},
      {"CEILING.MATH(6.3, -2)", "8"},
      {"FLOOR.MATH(-5.5)", "-6"},
      {"FLOOR.MATH(-5.5, 1, 1)", "-5"},
      {"FLOOR.MATH(5.5, 2)", "4"},
      {"CEILING.MATH(6.3, @)", "0"},  // an empty cell is a given significance of 0
      {"CEILING.MATH(6.3,)", "7"},    // an omitted one is 1
      {"FLOOR.MATH(6.3,)", "6"},
      {"CEILING.PRECISE(4.3, -2)", "6"},
      {"CEILING.PRECISE(-4.3, 2)", "-4"},
      {"ISO.CEILING(4.3, -2)", "6"},
      {"CEILING.PRECISE(4.3)", "5"},
      {"FLOOR.PRECISE(-4.3, 2)", "-6"},
      {"FLOOR.PRECISE(4.3, -2)", "4"},
      {"FLOOR.PRECISE(4.3,)", "4"},
      {"FLOOR.PRECISE(4.3, @)", "0"},
  };
  expect_cases(cases);
}

TEST(MathRounding, IntegerParts) {
  const CallCase cases[] = {
      {"INT(-2.5)", "-3"},
      {"INT(2.5)", "2"},
      {"MOD(3, -2)", "-1"},
      {"MOD(-3, 2)", "1"},
      {"MOD(1, 0)", "#DIV/0!"},
      {"MOD(0.3, 0.1)", "0.1"},
      {"MOD(10, 3)", "1"},
      {"MOD(-5.5, 2)", "0.5"},
      {"MOD(6, 3)", "0"},
      {"MOD(-6, 3)", "0"},
      {"QUOTIENT(-7, 2)", "-3"},
      {"QUOTIENT(0.3, 0.1)", "3"},
      {"QUOTIENT(1, 0)", "#DIV/0!"},
      {"EVEN(1.5)", "2"},
      {"EVEN(-1)", "-2"},
      {"EVEN(0)", "0"},
      {"EVEN(-1.5)", "-2"},
      {"EVEN(2)", "2"},
      {"ODD(2)", "3"},
      {"ODD(-2)", "-3"},
      {"ODD(0)", "1"},
      {"ODD(1.2)", "3"},
      {"ODD(3)", "3"},
  };
  expect_cases(cases);
}

TEST(MathRounding, LiftsOverArrays) {
  const CallCase cases[] = {
      {"ROUND({1.25,2.35;-1.5,0}, 1)", "{1.3,2.4;-1.5,0}"},
      {"MOD({5,6,7}, {2;3})", "{1,0,1;2,0,1}"},
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions
