// SUMIF, COUNTIF and the multi-condition aggregates through the table.
#include <gtest/gtest.h>

#include <string>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(MathConditional, SingleCondition) {
  const CallCase cases[] = {
      {R"(SUMIF(@{1;2;3}, ">1"))", "5"},
      {R"(SUMIF(@{1;2;3}, ">1", @{10;20;30}))", "50"},
      {R"(SUMIF(@{1;2;3}, ">1", {10;20}))", "20"},  // a constant sum block: cells beyond it skipped
      {R"(SUMIF(@{1;2;3}, ">1", @{10;#N/A;30}))", "#N/A"},
      {R"(SUMIF(@{#N/A;2;3}, ">1", @{10;20;30}))", "50"},  // errors among criteria only test
      {R"(SUMIF(@{1;2;3}, ">1",))", "5"},                  // an omitted sum range
      {R"(SUMIF(@{1;2;3}, ">0", @))", "0"},                // an empty cell as the sum range
      {R"(SUMIF(@{"a";"b";"a"}, "a", @{1;"2";3}))", "4"},  // numeric text is skipped
      {R"(SUMIF(@{1;2;3}, {">1","<3"}))", "{5,3}"},       // criteria lift the call
      {R"(SUMIF(5, 5))", "5"},
      {R"(AVERAGEIF(@{1;2;3}, ">5"))", "#DIV/0!"},
      {R"(AVERAGEIF(@{1;2;3}, ">1"))", "2.5"},
      {R"(AVERAGEIF(@{"x";"y";"x"}, "x", @{2;4;7}))", "4.5"},
      {R"(COUNTIF(@{1;;"";"a"}, ""))", "2"},  // blanks match the empty criterion
      {R"(COUNTIF(@{1;2;#N/A;"a";TRUE}, ">=1"))", "2"},
      {R"(COUNTIF(@{"apple";"Apricot";"b"}, "a*"))", "2"},
      {R"(COUNTIF(@{1;#N/A;#N/A}, #N/A))", "2"},
      {R"(COUNTIF(@{1;;3}, "<>1"))", "2"},
  };
  expect_cases(cases);
}

TEST(MathConditional, SeveralConditions) {
  const CallCase cases[] = {
      {R"(SUMIFS(@{1;2;3}, @{"a";"b";"a"}, "a"))", "4"},
      {R"(SUMIFS(@{1;2;3}, @{"a";"b";"a"}, "a", @{5;5;6}, ">5"))", "3"},
      {R"(SUMIFS(@{1;2;3}, @{1;2;3}, ">0", @{1,2,3}, ">0"))", "#VALUE!"},
      {R"(SUMIFS(@{1;2;3}, @{1;2;3}, ">0", @{1;2;3}))", "#VALUE!"},  // unpaired range
      {R"(SUMIFS(@{1;#N/A;3}, @{1;2;3}, "<>2"))", "4"},
      {R"(SUMIFS(@{1;#N/A;3}, @{1;2;3}, ">1"))", "#N/A"},
      {R"(AVERAGEIFS(@{1;2;3}, @{1;2;3}, ">5"))", "#DIV/0!"},
      {R"(AVERAGEIFS(@{1;2;4}, @{1;2;3}, ">1"))", "3"},
      {R"(MAXIFS(@{1;2;3}, @{1;2;3}, ">5"))", "0"},
      {R"(MINIFS(@{1;2;3}, @{1;2;3}, ">5"))", "0"},
      {R"(MAXIFS(@{1;5;3}, @{"x";"x";"y"}, "x"))", "5"},
      {R"(MINIFS(@{-1;5;3}, @{"x";"x";"y"}, "<>y"))", "-1"},
      {R"(COUNTIFS(@{1;2;3}, ">1"))", "2"},
      {R"(COUNTIFS(@{1;2;3}, ">1", @{"a";"a";"b"}, "a"))", "1"},
      {R"(COUNTIFS(@{1;2;3}, ">1", @{1;2;3}))", "#VALUE!"},
      {R"(COUNTIFS(@{1;2;3;4;5}, ">0", @{1;2;3;4}, ">0"))", "#VALUE!"},
      {R"(COUNTIFS(@{;;1}, ""))", "2"},
  };
  expect_cases(cases);
}

TEST(MathConditional, LongCriterionTexts) {
  std::string long_text(300, 'a');
  std::string crit = "\"" + long_text + "\"";
  std::string cut = "\"" + std::string(255, 'a') + "\"";
  // With one condition the text is refused.
  EXPECT_EQ(call_text("COUNTIF(@{\"a\"}, " + crit + ")"), Value::error(CellError::Value));
  EXPECT_EQ(call_text("SUMIF(@{\"a\"}, " + crit + ")"), Value::error(CellError::Value));
  EXPECT_EQ(call_text("COUNTIFS(@{\"a\"}, " + crit + ")"), Value::error(CellError::Value));
  EXPECT_EQ(call_text("SUMIFS(@{1}, @{\"a\"}, " + crit + ")"), Value::error(CellError::Value));
  // With two it is cut to its first 255 characters.
  EXPECT_EQ(call_text("COUNTIFS(@{" + cut + "}, " + crit + ", @{1}, 1)"), Value::number(1));
  EXPECT_EQ(call_text("SUMIFS(@{7}, @{" + cut + "}, " + crit + ", @{1}, 1)"), Value::number(7));
}

}  // namespace
}  // namespace vorlane::functions
