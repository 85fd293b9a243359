#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(RanksAndPercentiles, Cases) {
  const CallCase cases[] = {
      {"LARGE({5;1;3}, 1.2)", "3"},
      {"SMALL({5;1;3}, 0.5)", "1"},
      {"LARGE({5;1;3}, 4)", "#NUM!"},
      {"LARGE(@{\"a\";TRUE}, 1)", "#NUM!"},
      {"LARGE({5;1;3}, {1,2})", "{5,3}"},
      {"LARGE({5;#N/A;3}, 1)", "#N/A"},
      {"SMALL(\"abc\", 1)", "#VALUE!"},
      {"RANK(3, {5;3;3;1})", "2"},
      {"RANK.AVG(3, {5;3;3;1})", "2.5"},
      {"RANK(3, {5;3;3;1}, 1)", "2"},
      {"RANK.AVG(3, {5;3;3;1}, 1)", "2.5"},
      {"RANK(4, {5;3;1})", "#N/A"},
      {"RANK.EQ({5,1}, {5;3;1})", "{1,3}"},
      {"RANK(3, {5;3;1}, \"x\")", "#VALUE!"},
      {"PERCENTILE.INC({1;2;3;4}, 0.5)", "2.5"},
      {"PERCENTILE({7}, 0.3)", "7"},
      {"PERCENTILE.EXC({1;2;3;4}, 0.1)", "#NUM!"},
      {"PERCENTILE.EXC({1;2;3;4}, 0.5)", "2.5"},
      {"PERCENTILE.INC(@{\"a\"}, 0.5)", "#NUM!"},
      {"QUARTILE({1;2;3;4}, 4.9)", "4"},
      {"QUARTILE.INC({1;2;3;4}, -1)", "#NUM!"},
      {"QUARTILE.EXC({1;2;3;4}, 0)", "#NUM!"},
      {"QUARTILE.EXC({1;2;3;4;5;6;7}, 3)", "6"},
      {"PERCENTRANK.INC({1;2;3;4}, 2)", "0.333"},
      {"PERCENTRANK.INC({1;2;3;4}, 2.5)", "0.5"},
      {"PERCENTRANK.EXC({1;2;3;4}, 2)", "0.4"},
      {"PERCENTRANK.INC({1;2;3;4}, 5)", "#N/A"},
      {"PERCENTRANK.INC({1;2;3;4}, 0.5)", "#N/A"},
      {"PERCENTRANK.INC({1;2;3;4}, 2, 0)", "#NUM!"},
      {"PERCENTRANK.INC({1;2;3;4}, 2, )", "#NUM!"},
      {"PERCENTRANK({1;2;3;4}, 2, 1.9)", "0.3"},
      {"PERCENTRANK.INC({7}, 7)", "1"},
      {"PERCENTRANK.INC(@{\"a\"}, 7)", "#NUM!"},
      {"PERCENTRANK.INC({1;2;3;4}, 2, 6)", "0.333333"},
      // Duplicates: the lower value's rank counts the values strictly below it.
      {"PERCENTRANK.INC({1;2;2;4}, 3)", "0.666"},
      {"PROB({1;2;3}, {0.2;0.3;0.5}, 2)", "0.3"},
      {"PROB({1;2;3}, {0.2;0.3;0.5}, 2, 3)", "0.8"},
      {"PROB({1;2;3}, {0.2;0.3;0.5}, 3, 2)", "0"},
      {"PROB({1;2;3}, {0.2;0.3;0.4}, 2)", "#NUM!"},
      {"PROB({1;2;3}, {0;0.5;0.5}, 2)", "#NUM!"},
      {"PROB({1;2;3}, {0.2;0.8}, 2)", "#N/A"},
      {"PROB({1;2;3}, {0.2;0.3;0.5}, 2, )", "0.3"},
      {"PROB({1;\"a\";3}, {0.5;0.3;0.5}, 1, 3)", "1"},
      {"PROB({1;2}, {0.5;0.5}, {1,2})", "{0.5,0.5}"},
  };
  expect_cases(cases);
}

TEST(PairedFunctions, Cases) {
  const CallCase cases[] = {
      {"CORREL({1;2;3}, {2;4;6})", "1"},
      {"CORREL({1;2;3}, {5;5;5})", "#DIV/0!"},
      {"CORREL({1;2;3}, {1;2;3;4})", "#N/A"},
      {"CORREL({1,2,3}, {1;2;3})", "1"},
      {"CORREL({1}, {2})", "#DIV/0!"},
      {"PEARSON({1;2;3}, {3;2;1})", "-1"},
      {"RSQ({2.5;3.1;4.2}, {20;28;31})", "0.83010494198141563"},
      {"SLOPE({1;\"a\";3}, {1;2;3})", "1"},
      {"SLOPE({2}, {1})", "#DIV/0!"},
      {"SLOPE({2;4}, {1;2})", "2"},
      {"INTERCEPT({2;4}, {1;2})", "0"},
      {"INTERCEPT({2;4}, {1;1})", "#DIV/0!"},
      {"STEYX({2;4}, {1;2})", "#DIV/0!"},
      {"STEYX({2;4;6}, {1;2;3})", "0"},
      {"FORECAST(4, {2;4;6}, {1;2;3})", "8"},
      {"FORECAST({4,5}, {2;4;6}, {1;2;3})", "{8,10}"},
      {"FORECAST(\"x\", {2;4;#N/A}, {1;2;3})", "#VALUE!"},
      {"FORECAST(4, {2}, {1})", "#DIV/0!"},
      {"COVARIANCE.S({1}, {2})", "#DIV/0!"},
      {"COVARIANCE.P({1}, {2})", "0"},
      {"COVAR({1;2;3}, {1;5;3})", "0.66666666666666663"},
      {"COVARIANCE.P(@{;\"a\"}, @{;1})", "#DIV/0!"},
      // The first list is looked at first at each position.
      {"SLOPE({1;#DIV/0!}, {#N/A;2})", "#N/A"},
      {"SLOPE({#DIV/0!;1}, {#N/A;2})", "#DIV/0!"},
      {"CORREL({#DIV/0!;1}, {#N/A;2})", "#DIV/0!"},
      // Large and small magnitudes neither overflow to a wrong 0 nor underflow.
      {"CORREL({1e200,2e200,3e200}, {1,5,2})", "0.24019223070763070"},
      {"PEARSON({1e77,2e77,3e77}, {1e77,5e77,2e77})", "0.24019223070763070"},
      {"RSQ({1e-200,2e-200,3e-200}, {1,5,2})", "0.057692307692307696"},
      {"CORREL({1e300,-1e300,1e300}, {1,2,3})", "0"},
      {"SLOPE({2e200,4e200,6e200}, {1e200,2e200,3e200})", "2"},
      {"STEYX({1e200,3e200,2e200}, {1,2,3})", "1.2247448713915890e200"},
      {"COVARIANCE.P({1e150,2e150}, {1e150,2e150})", "2.5e299"},
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions
