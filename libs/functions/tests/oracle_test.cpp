// Results that LibreOffice and Gnumeric agree on, for the calls of this
// library's lookup, information and logical functions written with constants only.
#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(OracleFormulas, LookupInformationAndLogical) {
  const CallCase cases[] = {
      {R"(IF("TRUE",1,2))", R"(1)"},  // logical-003
      {R"(SWITCH(2,1,"one",2,"two","other"))", R"("two")"},  // logical-010
      {R"(SWITCH(9,1,"one"))", R"(#N/A)"},  // logical-012
      {R"(AND({TRUE,TRUE,FALSE}))", R"(FALSE)"},  // logical-016
      {R"(AND("a"))", R"(#VALUE!)"},  // logical-019
      {R"(OR({0,0,1}))", R"(TRUE)"},  // logical-021
      {R"(XOR(TRUE,TRUE))", R"(FALSE)"},  // logical-023
      {R"(XOR({1,1,1,1}))", R"(FALSE)"},  // logical-025
      {R"(NOT(5))", R"(FALSE)"},  // logical-027
      {R"(FALSE())", R"(FALSE)"},  // logical-029
      {R"(ISNUMBER(1))", R"(TRUE)"},  // info-001
      {R"(ISTEXT("a"))", R"(TRUE)"},  // info-004
      {R"(ISLOGICAL(1))", R"(FALSE)"},  // info-006
      {R"(ISEVEN(4))", R"(TRUE)"},  // info-012
      {R"(ISODD(3.9))", R"(TRUE)"},  // info-014
      {R"(ERROR.TYPE(1))", R"(#N/A)"},  // info-023
      {R"(N(5))", R"(5)"},  // info-027
      {R"(VLOOKUP(2,{1,"a";2,"b";3,"c"},2,FALSE))", R"("b")"},  // lookup-001
      {R"(VLOOKUP(4,{1,"a";2,"b"},2,FALSE))", R"(#N/A)"},  // lookup-003
      {R"(VLOOKUP(5,{1,"a";2,"b"},3,FALSE))", R"(#REF!)"},  // lookup-007
      {R"(VLOOKUP(TRUE,{FALSE,1;TRUE,2},2,FALSE))", R"(2)"},  // lookup-009
      {R"(HLOOKUP(2,{1,2,3;"a","b","c"},2,FALSE))", R"("b")"},  // lookup-011
      {R"(HLOOKUP("c",{"a","b","c";1,2,3},2,0))", R"(3)"},  // lookup-013
      {R"(MATCH(3,{1,2,3,4},0))", R"(3)"},  // lookup-015
      {R"(MATCH(3.5,{4,3,2,1},-1))", R"(1)"},  // lookup-017
      {R"(MATCH(10,{1,2,3}))", R"(3)"},  // lookup-021
      {R"(MATCH("c",{"a","b","d"},1))", R"(2)"},  // lookup-024
      {R"(INDEX({1,2;3,4},3,1))", R"(#REF!)"},  // lookup-027
      {R"(CHOOSE(2,"a","b","c"))", R"("b")"},  // lookup-032
      {R"(CHOOSE(1.9,"a","b"))", R"("a")"},  // lookup-034
      {R"(LOOKUP(2.5,{1,2,3},{"a","b","c"}))", R"("b")"},  // lookup-036
      {R"(LOOKUP("c",{"a","b","d"}))", R"("b")"},  // lookup-038
      {R"(ROWS({1,2;3,4;5,6}))", R"(3)"},  // lookup-040
      {R"(INDEX({1,2,3},5))", R"(#REF!)"},  // error-005
      {R"(CHOOSE(0,1,2))", R"(#VALUE!)"},  // error-024
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions
