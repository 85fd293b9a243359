// FILTER, SORT, SORTBY and UNIQUE through the table.
#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(DynamicFilter, RowsColumnsAndEmptyResults) {
  const CallCase cases[] = {
      {"FILTER({1;2;3}, {TRUE;FALSE;TRUE})", "{1;3}"},
      {"FILTER({1;2;3}, {0;0;0})", "#CALC!"},
      {R"(FILTER({1;2;3}, {0;0;0}, "none"))", R"("none")"},
      {"FILTER({1;2;3}, {0;0;0}, {7,8})", "{7,8}"},
      {"FILTER({1;2;3}, {0;0;0},)", "#CALC!"},
      {"FILTER({1;2;3}, {0;0;0}, @)", ""},  // an empty cell: an empty result
      {"FILTER({1,2,3;4,5,6}, {1,0,1})", "{1,3;4,6}"},
      {"FILTER({1;2;3}, TRUE)", "{1;2;3}"},  // 1x1 include filters the one column
      {"FILTER({1,2,3}, TRUE)", "{1,2,3}"},
      {"FILTER({1,2,3}, {TRUE;FALSE})", "#VALUE!"},
      {R"(FILTER({1;2;3}, {"yes";0;0}))", "#VALUE!"},
      {R"(FILTER({1;2;3}, {1;"TRUE";0}))", "#VALUE!"},
      {"FILTER({1;2;3}, {1;#N/A;0})", "#N/A"},
      {"FILTER({1;2;3}, {1;0;1}, #DIV/0!)", "{1;3}"},  // if_empty only matters when nothing is kept
      {"FILTER(#REF!, {1})", "#REF!"},
      {"FILTER({1;2}, {2;-0.5})", "{1;2}"},
      {"FILTER({1;2}, @{;1})", "{2}"},
  };
  expect_cases(cases);
}

TEST(DynamicSort, MixedKindsAndLevels) {
  const CallCase cases[] = {
      {"SORT({3;1;2})", "{1;2;3}"},
      {"SORT({3;1;2}, 1, -1)", "{3;2;1}"},
      {R"(SORT(@{"b";"A";"a";2;TRUE;#N/A;}))", R"({2;"A";"a";"b";TRUE;#N/A;})"},
      {R"(SORT(@{"b";"A";"a";2;TRUE;#N/A;}, 1, -1))", R"({#N/A;TRUE;"b";"A";"a";2;})"},
      {R"(SORT({"b";"";"a"}))", R"({"";"a";"b"})"},
      {"SORT({1,2;2,1;1,1;2,2}, {2,1}, {1,-1})", "{2,1;1,1;2,2;1,2}"},
      {"SORT({1,2;2,1}, {2,1}, {1,-1,1})", "#VALUE!"},
      {"SORT({1,2;2,1}, 0)", "#VALUE!"},
      {"SORT({1,2;2,1}, 3)", "#VALUE!"},
      {"SORT({1,2;2,1}, 1, 0)", "#VALUE!"},
      {"SORT({1,2;2,1}, 1, 2)", "#VALUE!"},
      {"SORT({3;1;2}, 1, 1.5)", "{1;2;3}"},
      {R"(SORT({3;1}, "x"))", "#VALUE!"},
      {"SORT({3;1}, 1E16)", "#VALUE!"},
      {"SORT({3,1,2;9,8,7}, 2, 1, TRUE)", "{2,1,3;7,8,9}"},
      {"SORT({3,1,2}, , , TRUE)", "{1,2,3}"},
      {"SORT({3;1;2},,)", "{1;2;3}"},
      {"SORT(#N/A)", "#N/A"},
      {"SORT(5)", "{5}"},
      {R"(SORT({3;1}, 1, 1, "x"))", "#VALUE!"},
      {"SORT({2,1;1,9;2,0;1,3})", "{1,9;1,3;2,1;2,0}"},  // stable: ties keep their order
  };
  expect_cases(cases);
}

TEST(DynamicSort, SortBy) {
  const CallCase cases[] = {
      {R"(SORTBY({"a";"b";"c"}, {2;1;2}, -1, {3;1;1}))", R"({"c";"a";"b"})"},
      {R"(SORTBY({"a";"b";"c"}, {2;1}))", "#VALUE!"},
      {R"(SORTBY({"a","b","c"}, {3,1,2}))", R"({"b","c","a"})"},
      // A second by-array in the order's place is read as that order (its first element).
      {R"(SORTBY({"a";"b";"c"}, {3;1;2}, {1;2;3}))", R"({"b";"c";"a"})"},
      {R"(SORTBY({"a";"b";"c"}, {3;1;2}, {3;1;2}))", "#VALUE!"},
      {R"(SORTBY({"a";"b";"c"}, {3;1;2}, 1, {1,2,3}))", "#VALUE!"},
      {R"(SORTBY({"a";"b";"c"}, {3;1;2}, 2))", "#VALUE!"},
      {R"(SORTBY({"a";"b";"c"}, {3;1;2},))", R"({"b";"c";"a"})"},
      {R"(SORTBY({"a";"b";"c"}, #N/A))", "#N/A"},
      {R"(SORTBY({"a";"b"}, {1;1}, -1))", R"({"a";"b"})"},  // stable descending too
      {R"(SORTBY({1,2;3,4}, {2;1}))", "{3,4;1,2}"},
  };
  expect_cases(cases);
}

TEST(DynamicUnique, DistinctRowsAndColumns) {
  const CallCase cases[] = {
      {R"(UNIQUE({"a";"A";"b";"a"}))", R"({"a";"b"})"},
      {R"(UNIQUE({"a";"A";"b";"a"}, FALSE, TRUE))", R"({"b"})"},
      {"UNIQUE({1;1}, FALSE, TRUE)", "#CALC!"},
      {"UNIQUE({0.3;0.30000000000000004})", "{0.3;0.30000000000000004}"},
      {"UNIQUE({0;-0.0})", "{0}"},
      {"UNIQUE({1,2,1}, TRUE)", "{1,2}"},
      {"UNIQUE({1,2;1,2;2,1})", "{1,2;2,1}"},
      {R"(UNIQUE(@{1;;"";1}))", R"({1;;""})"},
      {R"(UNIQUE({1;"1"}))", R"({1;"1"})"},
      {"UNIQUE({1;2},)", "{1;2}"},
      {R"(UNIQUE({1;2}, "x"))", "#VALUE!"},
      {"UNIQUE(#DIV/0!)", "#DIV/0!"},
      {"UNIQUE({#N/A;#N/A;#DIV/0!})", "{#N/A;#DIV/0!}"},
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions
