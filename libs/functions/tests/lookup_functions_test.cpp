// The lookup table's entries through lookup_function and call_function.
#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(LookupFunctions, VlookupAndHlookup) {
  const CallCase cases[] = {
      {R"(VLOOKUP(5, {1,"a";5,"b";9,"c"}, 2, FALSE))", R"("b")"},
      {R"(VLOOKUP(5, {1,"a";5,"b";9,"c"}, 3, FALSE))", "#REF!"},
      {R"(VLOOKUP(5, {1,"a";5,"b";9,"c"}, 0.5, FALSE))", "#VALUE!"},
      {R"(VLOOKUP(5, {1,"a";5,"b";9,"c"}, 2.9, FALSE))", R"("b")"},
      {R"(VLOOKUP(6, {1,"a";5,"b";9,"c"}, 2))", R"("b")"},
      {R"(VLOOKUP(6, {1,"a";5,"b";9,"c"}, 2, TRUE))", R"("b")"},
      {R"(VLOOKUP(99, {1,"a";5,"b";9,"c"}, 2))", R"("c")"},
      {R"(VLOOKUP(0, {1,"a";5,"b";9,"c"}, 2))", "#N/A"},
      {R"(VLOOKUP(6, {1,"a";5,"b";9,"c"}, 2, ))", "#N/A"},  // an empty fourth argument searches exactly
      {R"(VLOOKUP(6, {1,"a";5,"b";9,"c"}, 2, @))", "#N/A"},
      {R"(VLOOKUP(1, {1,;5,"b"}, 2, FALSE))", "0"},  // an empty cell shows as 0
      {R"(VLOOKUP("B", {"a",1;"b",2}, 2, FALSE))", "2"},
      {R"(VLOOKUP(#N/A, {1,2}, 2, FALSE))", "#N/A"},
      {R"(VLOOKUP(1, #REF!, 2, FALSE))", "#REF!"},
      {R"(VLOOKUP(1, {1,2}, "x", FALSE))", "#VALUE!"},
      {R"(VLOOKUP(1, {1,#DIV/0!}, 2, FALSE))", "#DIV/0!"},
      {R"(VLOOKUP(2, 2, 1, FALSE))", "2"},
      // The lookup value lifts: one answer per key.
      {R"(VLOOKUP({5;9}, {1,"a";5,"b";9,"c"}, 2, FALSE))", R"({"b";"c"})"},
      {R"(HLOOKUP("B*", {"Apple","banana";1,2}, 2, FALSE))", "2"},
      {R"(HLOOKUP(3, {1,2,3;"x","y","z"}, 2))", R"("z")"},
      {R"(HLOOKUP(3, {1,2,3;"x","y","z"}, 3))", "#REF!"},
  };
  expect_cases(cases);
}

TEST(LookupFunctions, LookupAndMatch) {
  const CallCase cases[] = {
      {"LOOKUP(3, {1,2,3;10,20,30})", "30"},      // wider than tall: first row, last row
      {"LOOKUP(3, {1,10;2,20;3,30})", "30"},      // first column, last column
      {"LOOKUP(2, {1,10;2,20})", "20"},           // square: by column
      {"LOOKUP(2.5, {1;2;3})", "2"},
      {R"(LOOKUP(2, {1;2;3}, {"x";"y"}))", R"("y")"},
      {R"(LOOKUP(3, {1;2;3}, {"x";"y"}))", "#N/A"},
      {R"(LOOKUP(3, {1;2;3}, {"x","y","z"}))", R"("z")"},
      {R"(LOOKUP(2, {1,2,3}, {"a",1;"b",2;"c",3}))", R"("b")"},
      {R"(LOOKUP(2, {1,2,3}, {"a",1;"b",2}))", "#N/A"},
      {R"(LOOKUP(2, {1,"p";2,"q"}, {"x";"y"}))", R"("y")"},  // keys from the first column
      {R"(LOOKUP(0, {1;2}, #REF!))", "#N/A"},  // the result vector is read only after a hit
      {R"(LOOKUP(1, {1;2}, #REF!))", "#REF!"},
      {R"(LOOKUP(1, {1;2}, {;5}))", "0"},
      {"MATCH(2, {1,2;3,4}, 0)", "#N/A"},
      {"MATCH(25, {40;30;20;10}, -1)", "2"},
      {"MATCH(25, {10;20;30;40})", "2"},
      {"MATCH(25, {10;20;30;40}, )", "#N/A"},  // an empty third argument is 0: exact
      {"MATCH(25, {10;20;30;40}, 0.5)", "2"},
      {"MATCH(20, {10,20,30}, 0)", "2"},
      {R"(MATCH("b?", {"ax";"by"}, 0))", "2"},
      {R"(MATCH("B", {"a";"b"}, 0))", "2"},
      {"MATCH(#N/A, {1;2}, 0)", "#N/A"},
      {"MATCH(1, {1;2}, #NUM!)", "#NUM!"},
      {"MATCH(5, 5, 0)", "1"},
      {"MATCH({2,3}, {1;2;3}, 0)", "{2,3}"},
  };
  expect_cases(cases);
}

TEST(LookupFunctions, XmatchAndXlookup) {
  const CallCase cases[] = {
      {"XMATCH(2, {1,2;3,4})", "#VALUE!"},
      {"XMATCH(15, {10;20}, 1)", "2"},
      {"XMATCH(15, {10;20}, 3)", "#VALUE!"},
      {"XMATCH(15, {10;20}, 0, 0)", "#VALUE!"},
      {"XMATCH(15, {10;20}, -1, )", "1"},  // an omitted search mode keeps its default
      {"XMATCH(15, {10;20}, @)", "#N/A"},  // an empty referenced cell is match mode 0
      {"XMATCH(15, {10;20}, 1.9)", "2"},
      {"XMATCH(15, {10;20}, 1E300)", "#NUM!"},
      {R"(XMATCH("b*", {"a","bb"}, 2))", "2"},
      {R"(XMATCH("b*", {"a","bb"}))", "#N/A"},
      {"XMATCH(20, {10,20,20,30}, 0, -1)", "3"},
      {"XMATCH(20, {10,20,20,30}, 0, 2)", "2"},
      {R"(XLOOKUP(2, {1;2;3}, {"a","b";"c","d";"e","f"}))", R"({"c","d"})"},
      {R"(XLOOKUP(2, {1;2}, {"a";"b";"c"}))", "#VALUE!"},
      {R"(XLOOKUP(9, {1;2}, {"a";"b"}))", "#N/A"},
      {R"(XLOOKUP(9, {1;2}, {"a";"b"}, "none"))", R"("none")"},
      {R"(XLOOKUP(9, {1;2}, {"a";"b"}, {1,2}))", "{1,2}"},  // if_not_found comes back whole
      {R"(XLOOKUP(9, {1;2}, {"a";"b"}, , -1))", R"("b")"},
      {R"(XLOOKUP(1, 1, {"a";"b";"c"}))", R"({"a";"b";"c"})"},
      {R"(XLOOKUP(1, 1, {"a","b","c"}))", R"({"a","b","c"})"},
      {R"(XLOOKUP(1, 1, {"a","b";"c","d"}))", "#VALUE!"},
      {R"(XLOOKUP(1, 1, "z"))", R"("z")"},
      {R"(XLOOKUP(2, {1,2,3}, {"a","b","c";"d","e","f"}))", R"({"b";"e"})"},
      {R"(XLOOKUP(2, {1,2,3}, {"a","b"}))", "#VALUE!"},
      {R"(XLOOKUP(2, {1,2;3,4}, {1,2;3,4}))", "#VALUE!"},
      {R"(XLOOKUP(2, {1;2}, {"a";}))", "0"},  // a single empty cell shows as 0
      {R"(XLOOKUP(2, {1;2}, {"a","b";,"d"}))", R"({,"d"})"},  // inside a slice it stays empty
      {R"(XLOOKUP(2, {1;2}, #REF!))", "#REF!"},
      {R"(XLOOKUP(2, {1;2}, {"a";"b"}, , 5))", "#VALUE!"},
      {R"(XLOOKUP({1;2}, {1;2}, {"a";"b"}))", R"({"a";"b"})"},
      {R"(XLOOKUP(15, {10;20;30}, {"a";"b";"c"}, , 1, 2))", R"("b")"},
  };
  expect_cases(cases);
}

TEST(PositionFunctions, IndexRowsColumnsTranspose) {
  const CallCase cases[] = {
      {"INDEX({1,2,3}, 2)", "2"},  // a single row: the number picks a column
      {"INDEX({1,2,3}, 0)", "{1,2,3}"},
      {"INDEX({1;2;3}, 2)", "2"},
      {"INDEX({1,2;3,4}, 2)", "{3,4}"},
      {"INDEX({1,2;3,4}, 0, 2)", "{2;4}"},
      {"INDEX({1,2;3,4}, 0, 0)", "{1,2;3,4}"},
      {"INDEX({1,2;3,4}, , 2)", "{2;4}"},
      {"INDEX({1,2;3,4}, 3, 1)", "#REF!"},
      {"INDEX({1,2;3,4}, 1, 3)", "#REF!"},
      {"INDEX({1,2;3,4}, -1, 1)", "#VALUE!"},
      {"INDEX({1,2;3,4}, -0.5, 1)", "#VALUE!"},
      {"INDEX({1,2;3,4}, 1, 1, 2)", "#REF!"},
      {"INDEX({1,2;3,4}, 1, 1, 1.5)", "1"},
      {"INDEX({1,2;3,4}, 1.9, 2.2)", "2"},
      {"INDEX({1,2;3,4}, 1E300, 1)", "#REF!"},
      {"INDEX(5, 1, 1)", "5"},
      {"INDEX(5, 2)", "#REF!"},
      {"INDEX(5, 0, 0)", "{5}"},
      {"INDEX({1,2,3}, 1, 2)", "2"},
      {"INDEX({1,2,3}, 2, 1)", "#REF!"},  // three arguments: no shortcut
      {"INDEX(#N/A, 1)", "#N/A"},
      {R"(INDEX({1,2;3,4}, "x"))", "#VALUE!"},
      {"INDEX({1,2;3,4}, {1;2}, 2)", "{2;4}"},  // positions lift
      {"ROWS(7)", "1"},
      {"ROWS({1,2,3,4;5,6,7,8;9,10,11,12})", "3"},
      {"COLUMNS({1,2,3,4;5,6,7,8;9,10,11,12})", "4"},
      {"ROWS(#N/A)", "#N/A"},
      {"COLUMNS(#DIV/0!)", "#DIV/0!"},
      {"TRANSPOSE({1,2,3})", "{1;2;3}"},
      {"TRANSPOSE({1,2;3,4;5,6})", "{1,3,5;2,4,6}"},
      {R"(TRANSPOSE("x"))", R"("x")"},
      {"TRANSPOSE(#N/A)", "#N/A"},
  };
  expect_cases(cases);
  // An empty element picked by INDEX stays Empty.
  EXPECT_TRUE(call_text("INDEX({1,;3,4}, 1, 2)").is_empty());
}

TEST(PositionFunctions, AddressForms) {
  const CallCase cases[] = {
      {"ADDRESS(2, 3)", R"("$C$2")"},
      {"ADDRESS(2, 3, 2)", R"("C$2")"},
      {"ADDRESS(2, 3, 3)", R"("$C2")"},
      {"ADDRESS(2, 3, 4)", R"("C2")"},
      {"ADDRESS(2, 3, 1, FALSE)", R"("R2C3")"},
      {"ADDRESS(2, 3, 2, FALSE)", R"("R2C[3]")"},
      {"ADDRESS(2, 3, 3, FALSE)", R"("R[2]C3")"},
      {"ADDRESS(2, 3, 4, FALSE)", R"("R[2]C[3]")"},
      {"ADDRESS(1, 16384)", R"("$XFD$1")"},
      {"ADDRESS(1048576, 27)", R"("$AA$1048576")"},
      {"ADDRESS(1048577, 1)", "#VALUE!"},
      {"ADDRESS(1, 16385)", "#VALUE!"},
      {"ADDRESS(0, 1)", "#VALUE!"},
      {"ADDRESS(1, 1, 5)", "#VALUE!"},
      {"ADDRESS(1, 1, 0)", "#VALUE!"},
      {"ADDRESS(1.9, 2.9)", R"("$B$1")"},
      {"ADDRESS(1, 1, 1E300)", "#NUM!"},
      {"ADDRESS(1, 1, 1, )", R"("$A$1")"},  // an omitted a1 keeps its default
      {"ADDRESS(1, 1, 1, @)", R"("R1C1")"},  // an empty referenced cell reads FALSE
      {"ADDRESS(1, 1, @)", "#VALUE!"},       // an empty referenced cell is abs_num 0
      {"ADDRESS(1, 1, , FALSE)", R"("R1C1")"},
      {R"(ADDRESS(1, 1, 1, "x"))", "#VALUE!"},
      {R"(ADDRESS(#N/A, 1))", "#N/A"},
      {R"(ADDRESS(1, 1, 1, TRUE, "Sales"))", R"("Sales!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, "My Sheet"))", R"("'My Sheet'!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, "O'Brien"))", R"("'O''Brien'!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, "2024"))", R"("'2024'!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, "Q1_2024.v2"))", R"("Q1_2024.v2!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, "[Book1]Data"))", R"("[Book1]Data!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, "[]Data"))", R"("'[]Data'!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, "[Book 1]Data"))", R"("'[Book 1]Data'!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, "[Book1]2024"))", R"("'[Book1]2024'!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, "Übersicht"))", R"("Übersicht!$A$1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, ""))", R"("!$A$1")"},
      {R"(ADDRESS(1, 1, 1, FALSE, "S"))", R"("S!R1C1")"},
      {R"(ADDRESS(1, 1, 1, TRUE, #REF!))", "#REF!"},
      {R"(ADDRESS({1;2}, 1))", R"({"$A$1";"$A$2"})"},
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions
