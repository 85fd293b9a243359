// SEQUENCE, RANDARRAY and the stacking and reshaping functions.
#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

std::pair<std::uint64_t, std::uint64_t> shape(const Value& v) {
  if (!v.is_array()) return {0, 0};
  return {v.as_array().rows, v.as_array().cols};
}

TEST(DynamicGenerate, SequenceShapesAndLimits) {
  const CallCase cases[] = {
      {"SEQUENCE(3)", "{1;2;3}"},
      {"SEQUENCE(2,3)", "{1,2,3;4,5,6}"},
      {"SEQUENCE(2,2,0,0.5)", "{0,0.5;1,1.5}"},
      {"SEQUENCE(2.9)", "{1;2}"},
      {"SEQUENCE(0)", "#CALC!"},
      {"SEQUENCE(-1)", "#VALUE!"},
      {"SEQUENCE(-0.5)", "#CALC!"},
      {"SEQUENCE(0, -1)", "#VALUE!"},
      {"SEQUENCE(1048577)", "#NUM!"},
      {"SEQUENCE(1,16385)", "#NUM!"},
      {"SEQUENCE(1000,10001)", "#NUM!"},
      {"SEQUENCE(1,3,1E308,1E308)", "{1E308,#NUM!,#NUM!}"},
      {R"(SEQUENCE("3"))", "{1;2;3}"},
      {R"(SEQUENCE("x"))", "#VALUE!"},
      {"SEQUENCE(TRUE)", "{1}"},
      {"SEQUENCE(#N/A, #DIV/0!)", "#N/A"},
      {"SEQUENCE(,2)", "{1,2}"},
      {"SEQUENCE(2,,5)", "{5;6}"},
      {"SEQUENCE(3,1,1,-0.5)", "{1;0.5;0}"},
      {"SEQUENCE({2,9})", "{1;2}"},
  };
  expect_cases(cases);
  EXPECT_EQ(shape(call_text("SEQUENCE(1048576,9)")), (std::pair<std::uint64_t, std::uint64_t>{1048576, 9}));
}

TEST(DynamicGenerate, RandomArrays) {
  TestContext ctx;
  ctx.randoms = {0.0, 0.5, 0.999, 0.25};
  const CallCase cases[] = {
      {"RANDARRAY(2,2,5,5)", "{5,5;5,5}"},
      {"RANDARRAY(1,1,3,1)", "#VALUE!"},
      {"RANDARRAY(1,1,1.2,1.8,TRUE)", "#VALUE!"},
  };
  expect_cases(ctx, cases);
  ctx.random_pos = 0;
  EXPECT_TRUE(same_value(call_text(ctx, "RANDARRAY(2,2)"), V("{0,0.5;0.999,0.25}")));
  ctx.random_pos = 0;
  EXPECT_TRUE(same_value(call_text(ctx, "RANDARRAY(4,1,1,3,TRUE)"), V("{1;2;3;1}")));
  ctx.random_pos = 0;
  EXPECT_TRUE(same_value(call_text(ctx, "RANDARRAY(1,4,0.5,2.5,TRUE)"), V("{1,2,2,1}")));
  ctx.random_pos = 0;
  EXPECT_TRUE(same_value(call_text(ctx, "RANDARRAY()"), V("{0}")));
  EXPECT_EQ(ctx.random_pos, 1u);
  // One draw per cell, in row order.
  ctx.random_pos = 0;
  (void)call_text(ctx, "RANDARRAY(3,5)");
  EXPECT_EQ(ctx.random_pos, 15u);
  // Shape errors come before any draw.
  ctx.random_pos = 0;
  EXPECT_EQ(call_text(ctx, "RANDARRAY(0)"), Value::error(CellError::Calc));
  EXPECT_EQ(ctx.random_pos, 0u);
  EXPECT_TRUE(lookup_function("RANDARRAY")->is_volatile);
  EXPECT_FALSE(lookup_function("SEQUENCE")->is_volatile);
}

TEST(DynamicReshape, Stacking) {
  const CallCase cases[] = {
      {"VSTACK({1,2},{3})", "{1,2;3,#N/A}"},
      {"VSTACK(5)", "{5}"},
      {"VSTACK({1},#DIV/0!,{2})", "#DIV/0!"},
      {"VSTACK({1},,{2})", "{1;;2}"},
      {"VSTACK({1;2},{3,4})", "{1,#N/A;2,#N/A;3,4}"},
      {"HSTACK({1;2},{3})", "{1,3;2,#N/A}"},
      {R"(HSTACK("a",{1,2}))", R"({"a",1,2})"},
      {"HSTACK({1},#N/A)", "#N/A"},
      {"TOCOL({1,2;3,4})", "{1;2;3;4}"},
      {"TOCOL({1,2;3,4},0,TRUE)", "{1;3;2;4}"},
      {R"(TOROW(@{1,,""},1))", R"({1,""})"},
      {"TOROW({1,2},4)", "#VALUE!"},
      {"TOROW({1,2},-1)", "#VALUE!"},
      {"TOROW(@{,},1)", "#CALC!"},
      {"TOCOL({1,#N/A;,3},3)", "{1;3}"},
      {"TOCOL({1,#N/A;,3},2)", "{1;;3}"},
      {"TOCOL({1,2},,)", "{1;2}"},
  };
  expect_cases(cases);
}

TEST(DynamicReshape, WrapTakeDropChooseExpand) {
  const CallCase cases[] = {
      {"WRAPROWS({1,2,3,4,5},2)", "{1,2;3,4;5,#N/A}"},
      {"WRAPROWS({1,2,3,4,5},2,0)", "{1,2;3,4;5,0}"},
      {"WRAPCOLS({1,2,3,4,5},2)", "{1,3,5;2,4,#N/A}"},
      {"WRAPROWS({1,2,3},5)", "{1,2,3}"},
      {"WRAPROWS({1,2,3},0)", "#NUM!"},
      {"WRAPROWS({1,2;3,4},2)", "#VALUE!"},
      {"WRAPROWS({1;2;3},2)", "{1,2;3,#N/A}"},
      {"WRAPROWS({1,2,3},2,@)", "{1,2;3,}"},
      {"WRAPROWS(#N/A,2)", "#N/A"},
      {"TAKE({1;2;3},2)", "{1;2}"},
      {"TAKE({1;2;3},-2)", "{2;3}"},
      {"TAKE({1;2;3},10)", "{1;2;3}"},
      {"TAKE({1;2;3},0)", "#CALC!"},
      {"TAKE({1,2;3,4},,1)", "{1;3}"},
      {"TAKE({1,2;3,4},-1,-1)", "{4}"},
      {"TAKE({1;2;3},1E16)", "#NUM!"},
      {"DROP({1;2;3},1)", "{2;3}"},
      {"DROP({1;2;3},-1)", "{1;2}"},
      {"DROP({1;2;3},3)", "#CALC!"},
      {"DROP({1;2;3},0)", "{1;2;3}"},
      {"DROP({1,2;3,4},,-1)", "{1;3}"},
      {"CHOOSEROWS({1;2;3},3,1,1)", "{3;1;1}"},
      {"CHOOSEROWS({1;2;3},{-1,2})", "{3;2}"},
      {"CHOOSEROWS({1;2;3},0)", "#VALUE!"},
      {"CHOOSEROWS({1;2;3},4)", "#VALUE!"},
      {"CHOOSEROWS({1;2;3},-4)", "#VALUE!"},
      {"CHOOSECOLS({1,2,3},-1)", "{3}"},
      {"CHOOSECOLS({1,2;3,4},2,1)", "{2,1;4,3}"},
      {"EXPAND({1,2},2,3)", "{1,2,#N/A;#N/A,#N/A,#N/A}"},
      {"EXPAND({1,2},2,3,0)", "{1,2,0;0,0,0}"},
      {"EXPAND({1,2},1,1)", "#VALUE!"},
      {"EXPAND({1,2},1048577)", "#NUM!"},
      {"EXPAND({1,2},,3)", "{1,2,#N/A}"},
      {"EXPAND({1,2},2,,{7,8})", "{1,2;7,7}"},
      {"EXPAND({1,2},0,1)", "#VALUE!"},
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions
