#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(HypothesisTests, Cases) {
  const CallCase cases[] = {
      {"T.TEST({1;2;3}, {2;3;5}, 3, 1)", "#NUM!"},
      {"T.TEST({1;2;3}, {2;3;5}, 2, 4)", "#NUM!"},
      {"T.TEST({1;2;3;5}, {2;3;5;9}, 2.9, 1.5)", "0.066275602741524255"},
      {"T.TEST({1;2;3;5}, {2;3;5;9}, 2, 1)", "0.066275602741524255"},
      {"T.TEST({1;2;3;5}, {2;3;5;9}, 1, 1)", "0.033137801370762128"},
      {"T.TEST({#N/A}, {1}, \"x\", 1)", "#VALUE!"},
      {"T.TEST({1;2;3}, {1;2}, 2, 1)", "#N/A"},
      {"T.TEST({1;2;3}, {1;2}, 2, 2)", "0.5908012080539891"},
      {"T.TEST({1;2;3}, {2;3;4}, 2, 1)", "#DIV/0!"},
      {"T.TEST({1}, {2;3}, 2, 2)", "#DIV/0!"},
      {"T.TEST({2;2}, {2;2}, 2, 3)", "#DIV/0!"},
      {"T.TEST({1;#DIV/0!}, {1;2}, 2, 2)", "#DIV/0!"},
      {"CHISQ.TEST({1,2}, {1,2,3})", "#N/A"},
      {"CHISQ.TEST({5}, {5})", "#N/A"},
      {"CHISQ.TEST({1,2;3,4}, {1,0;3,4})", "#DIV/0!"},
      {"CHISQ.TEST({1,2;3,4}, {2,2;2,4})", "0.31731050786291398"},
      {"CHISQ.TEST({1,2,3}, {2,2,2})", "0.60653065971263342"},
      {"CHISQ.TEST({1,#N/A}, {#DIV/0!,1})", "#DIV/0!"},
      {"CHISQ.TEST({#N/A,1}, {#DIV/0!,1})", "#N/A"},
      {"CHISQ.TEST({1,\"a\",3}, {2,2,2})", "0.60653065971263342"},
      {"F.TEST({1;2;3}, {4;5;6})", "1"},
      {"F.TEST({1}, {4;5;6})", "#DIV/0!"},
      {"F.TEST({2;2}, {4;5;6})", "#DIV/0!"},
      {"FTEST({6;7;9;15;21}, {20;28;31;38;40})", "0.6483178467861745"},
      {"Z.TEST({1;2;3}, 2)", "0.5"},
      {"Z.TEST({1;2;3}, 2, 0)", "#NUM!"},
      {"Z.TEST({5}, 2)", "#DIV/0!"},
      {"Z.TEST({5}, 2, 1)", "0.0013498980316301035"},
      {"Z.TEST(@{\"a\"}, 2)", "#N/A"},
      {"Z.TEST({4;4}, 2)", "#DIV/0!"},
      {"Z.TEST({1;2;3}, 2, )", "0.5"},
      {"ZTEST({1;2;3}, {1,2})", "{0.0416322583317752,0.5}"},
  };
  expect_cases(cases);
}

TEST(Regression, TrendAndGrowth) {
  const CallCase cases[] = {
      {"TREND({2;4;6})", "{2;4;6}"},
      {"TREND({2;4;6}, , 4)", "{8}"},
      {"TREND({2;4;6}, {1;2;3}, {4, 5})", "{8,10}"},
      {"TREND({2,4,6})", "{2,4,6}"},
      {"TREND({2;4;\"a\"})", "#VALUE!"},
      {"TREND({2;4;6}, {1;2})", "#REF!"},
      {"TREND({2;4;6}, {1;2;3}, {4;\"a\"})", "#VALUE!"},
      {"TREND({2;4;6}, {1;2;3}, {4;#N/A})", "#N/A"},
      {"TREND({2;4;6}, {1;2;3}, 4, FALSE)", "{8}"},
      {"TREND({1;2;3}, {1,0;0,1;1,1}, {1,1;2,0})", "{3;2}"},
      {"TREND({1;2;3}, {1,0;0,1;1,1}, {1,1,2})", "#REF!"},
      {"TREND({1,2,3}, {1,0,1;0,1,1}, {1,2;1,0})", "{3,2}"},
      {"TREND({1,2,3}, {1,0,1;0,1,1}, {1,1})", "#REF!"},
      {"TREND({2;4;6}, {1;2;3}, {4}, \"x\")", "#VALUE!"},
      {"GROWTH({1;2;4})", "{1;2;4}"},
      {"GROWTH({1;0;4})", "#NUM!"},
      {"GROWTH({1;2;4}, , {4;5})", "{8;16}"},
  };
  expect_cases(cases);
}

TEST(Regression, LinestAndLogestBlocks) {
  const CallCase cases[] = {
      {"LINEST({2;4;6})", "{2,0}"},
      {"LINEST({2;4;6}, , FALSE)", "{2,0}"},
      {"LINEST({1;3;2;5}, {1;2;3;4}, TRUE, TRUE)",
       "{1.1,0;0.51961524227066314,1.4230249470757708;0.69142857142857150,1.1618950038622251;"
       "4.4814814814814827,2;6.05,2.7}"},
      {"LINEST({1;3;2;5}, {1;2;3;4}, FALSE, TRUE)",
       "{1.1,0;0.17320508075688773,#N/A;0.9307692307692308,0.9486832980505138;40.333333333333336,3;36.3,2.7}"},
      {"LINEST({2;4;6}, , , TRUE)", "{2,0;0,0;1,0;#NUM!,1;8,0}"},
      {"LINEST({1;4}, {1;2}, TRUE, TRUE)", "{3,-2;#NUM!,#NUM!;1,#NUM!;#NUM!,0;4.5,0}"},
      {"LINEST({1;3;2;5}, @, TRUE, TRUE)", "#REF!"},
      {"LINEST({1;3;2;5}, {1;2;3;4}, @, @)", "{1.1,0}"},
      {"LINEST({1;3;2;5}, {1;2;3;4}, TRUE, \"x\")", "#VALUE!"},
      {"LOGEST({2;4;8})", "{2,1}"},
      {"LOGEST({2;-4;8})", "#NUM!"},
  };
  expect_cases(cases);
}

TEST(Regression, TwoVariableBlockHasNaFill) {
  TestContext ctx;
  const Value got = call_text(ctx, "LINEST({1;3;2;5;4;7}, {1,4;2,1;3,3;4,9;5,2;6,6}, TRUE, TRUE)");
  ASSERT_TRUE(got.is_array());
  const auto& a = got.as_array();
  ASSERT_EQ(a.rows, 5u);
  ASSERT_EQ(a.cols, 3u);
  for (std::uint64_t r = 2; r < 5; ++r) EXPECT_EQ(a.at(r, 2), err(CellError::NA)) << r;
  for (std::uint64_t c = 0; c < 3; ++c) EXPECT_TRUE(a.at(1, c).is_number()) << c;
}

}  // namespace
}  // namespace vorlane::functions
