#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "function_test_support.hpp"
#include "vorlane/functions/registry.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(StatisticalTable, EntriesAndCategories) {
  const auto table = statistical_function_table();
  ASSERT_EQ(table.size(), 137u);
  int statistical = 0;
  int compatibility = 0;
  for (const FunctionSpec& f : table) {
    statistical += f.category == FunctionCategory::Statistical;
    compatibility += f.category == FunctionCategory::Compatibility;
    EXPECT_NE(f.implementation, nullptr) << f.name;
    EXPECT_FALSE(f.is_volatile) << f.name;
    EXPECT_TRUE(f.signature.starts_with(f.name)) << f.name;
  }
  EXPECT_EQ(statistical, 98);
  EXPECT_EQ(compatibility, 39);
  EXPECT_EQ(table.front().name, "AVERAGE");
  EXPECT_EQ(lookup_function("min")->min_args, 0u);
  EXPECT_EQ(lookup_function("MAX")->min_args, 1u);
  EXPECT_EQ(lookup_function("STDEV")->implementation, lookup_function("STDEV.S")->implementation);
  EXPECT_EQ(lookup_function("RANK")->category, FunctionCategory::Compatibility);
}

TEST(Averages, Cases) {
  const CallCase cases[] = {
      {"AVERAGE(@{\"a\";;\"b\"})", "#DIV/0!"},
      {"AVERAGE(\"abc\")", "#VALUE!"},
      {"AVERAGE(\"3\", TRUE)", "2"},
      {"AVERAGE(1, TRUE)", "1"},
      {"AVERAGE(@{TRUE;4})", "4"},
      {"AVERAGEA(@{TRUE;4})", "2.5"},
      {"AVERAGEA(@{\"x\";4})", "2"},
      {"AVERAGE(1, #N/A, 3)", "#N/A"},
      {"AVERAGE(@{1;#REF!})", "#REF!"},
      {"AVERAGE(1e308, 1e308)", "#NUM!"},
      {"MEDIAN(1, 2, 3, 4)", "2.5"},
      {"MEDIAN(1.7e308, 1.7e308)", "1.7e308"},
      {"MEDIAN(@{\"a\"})", "#NUM!"},
      {"MODE(1, 2, 3)", "#N/A"},
      {"MODE(2, 1, 1, 2)", "2"},
      {"MODE.SNGL({1,2,2,3,3})", "2"},
      {"MODE(1, , 1)", "#VALUE!"},
      {"MODE(1, @, 1)", "#VALUE!"},
      {"MODE(TRUE, 1, 1)", "1"},
      {"MODE(@{1;;1})", "1"},
      {"MODE.MULT(2, 1, 1, 2, 3)", "{2;1}"},
      {"MODE.MULT(1, 2)", "#N/A"},
      {"STDEV.S(5)", "#DIV/0!"},
      {"STDEV.P(5)", "0"},
      {"STDEV.P({2,4,4,4,5,5,7,9})", "2"},
      {"STDEV({2,4,4,4,5,5,7,9})", "2.1380899352993950"},
      {"VAR.S(1, 2, 3, 4)", "1.6666666666666667"},
      {"VAR(1, 2, 3, 4)", "1.6666666666666667"},
      {"VARP(1, 2, 3, 4)", "1.25"},
      {"VAR.P(@{\"a\"})", "#DIV/0!"},
      {"VARA(@{TRUE;\"x\";2})", "1"},
      {"VARPA(@{TRUE;\"x\";2})", "0.66666666666666663"},
      {"STDEVA(@{TRUE;\"x\";2})", "1"},
      {"STDEVPA(@{TRUE;\"x\";2})", "0.81649658092772603"},
      {"MIN()", "0"},
      {"MAX()", "#VALUE!"},
      {"MIN(@{\"a\";TRUE})", "0"},
      {"MAX(@{\"a\";TRUE})", "0"},
      {"MIN(3, -2, 5)", "-2"},
      {"MAX(3, @{7;\"9\"}, 5)", "7"},
      {"MINA(@{TRUE;\"x\";2})", "0"},
      {"MAXA(@{TRUE;\"x\";0.5})", "1"},
      {"MAX(1, #DIV/0!)", "#DIV/0!"},
  };
  expect_cases(cases);
}

TEST(Counts, Cases) {
  const CallCase cases[] = {
      {"COUNT(\"1\", TRUE, \"x\", 7)", "3"},
      {"COUNT(#N/A, 1)", "1"},
      {"COUNT(@{\"1\"})", "0"},
      {"COUNT(@\"1\", @TRUE, @5)", "1"},
      {"COUNT({1,\"2\",#N/A;TRUE,3,})", "2"},
      {"COUNT(, 1)", "1"},
      {"COUNTA(1, , )", "3"},
      {"COUNTA(@, @{;;\"\"})", "1"},
      {"COUNTA(#N/A, \"\")", "2"},
      {"COUNTA({1,\"\";,#N/A})", "3"},
      {"COUNTBLANK(@{;;\"\"})", "3"},
      {"COUNTBLANK(#N/A)", "0"},
      {"COUNTBLANK(@)", "1"},
      {"COUNTBLANK(\"\")", "1"},
      {"COUNTBLANK(0)", "0"},
      {"COUNTBLANK({1,#N/A,\"\",})", "2"},
  };
  expect_cases(cases);
}

TEST(DeviationAndShape, Cases) {
  const CallCase cases[] = {
      {"DEVSQ(@{\"a\"})", "#NUM!"},
      {"DEVSQ(4)", "0"},
      {"DEVSQ(4, 5, 8, 7, 11, 4, 3)", "48"},
      {"AVEDEV({4,5,6,7,5,4,3})", "1.0204081632653061"},
      {"AVEDEV(@{\"a\"})", "#NUM!"},
      {"GEOMEAN(4, 0, 9)", "#NUM!"},
      {"GEOMEAN(2, 8)", "4"},
      {"HARMEAN(1, 4, 4)", "2"},
      {"HARMEAN(1, -4)", "#NUM!"},
      {"HARMEAN(@{\"a\"})", "#NUM!"},
      {"TRIMMEAN({1,2,3,4,5,6,7,8,9,10}, 0.2)", "5.5"},
      {"TRIMMEAN({1,2,3,4,5,6,7,8,9,100}, 0.2)", "5.5"},
      {"TRIMMEAN({1,2,3,4,5,6,7,8,9,100}, 0.19)", "14.5"},
      {"TRIMMEAN({1,2,3}, 1)", "#NUM!"},
      {"TRIMMEAN({1,2,3}, -0.1)", "#NUM!"},
      {"TRIMMEAN({1,2,3}, \"abc\")", "#VALUE!"},
      {"TRIMMEAN(@{\"a\"}, 0.1)", "#NUM!"},
      {"TRIMMEAN({1,5,3}, {0,0.9})", "{3,3}"},
      {"KURT(1, 2, 3)", "#DIV/0!"},
      {"KURT(2, 2, 2, 2)", "#DIV/0!"},
      {"KURT({3,4,5,2,3,4,5,6,4,7})", "-0.15179963720841538"},
      {"SKEW(1, 2)", "#DIV/0!"},
      {"SKEW(3, 4, 5, 2, 3, 4, 5, 6, 4, 7)", "0.35954307140680908"},
      {"SKEW.P(5)", "#DIV/0!"},
      {"SKEW.P(1, 2, 3)", "0"},
      {"SKEW.P(3, 4, 5, 2, 3, 4, 5, 6, 4, 7)", "0.30319333935414383"},
      {"STANDARDIZE(5, 3, 0)", "#NUM!"},
      {"STANDARDIZE(42, 40, 1.5)", "1.3333333333333333"},
      {"STANDARDIZE({1,5}, 3, 2)", "{-1,1}"},
  };
  expect_cases(cases);
}

TEST(Frequency, Cases) {
  const CallCase cases[] = {
      {"FREQUENCY({1;2;3;4;5}, {3;1})", "{2;1;2}"},
      {"FREQUENCY({1,2,3,4,5}, {2,4})", "{2;2;1}"},
      {"FREQUENCY({1;2;3;4;5}, {3;3})", "{3;0;2}"},
      {"FREQUENCY({1;2;3}, @{;\"a\"})", "{3}"},
      {"FREQUENCY(@{1;\"x\";2}, 1)", "{1;1}"},
      {"FREQUENCY({1;#N/A}, 1)", "#N/A"},
  };
  expect_cases(cases);
}

TEST(Frequency, LargeInputsCountEveryValueOnce) {
  // Many values over many bins: every value lands in exactly one count.
  std::vector<Value> data;
  for (int i = 0; i < 100000; ++i) data.push_back(num((i * 7919) % 100000));
  std::vector<Value> bins;
  for (int i = 1000; i >= 1; --i) bins.push_back(num(i * 100 - 0.5));
  std::vector<CallArg> args{lit(arr(data.size(), 1, std::move(data))), lit(arr(bins.size(), 1, bins))};
  TestContext ctx;
  const Value got = call_with(ctx, "FREQUENCY", args);
  ASSERT_TRUE(got.is_array());
  const auto& a = got.as_array();
  ASSERT_EQ(a.rows, 1001u);
  // Bins were given from 99999.5 down to 99.5: each holds the 100 values just below it.
  EXPECT_EQ(a.data[0].as_number(), 100.0);
  EXPECT_EQ(a.data[999].as_number(), 100.0);
  EXPECT_EQ(a.data[1000].as_number(), 0.0);
}

}  // namespace
}  // namespace vorlane::functions
