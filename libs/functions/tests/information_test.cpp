// The information table: IS family, TYPE, ERROR.TYPE, NA, N, INFO, the logical
// functions, the conditional and choice functions, HYPERLINK and the web and cube functions.
#include <gtest/gtest.h>

#include <string>

#include "function_test_support.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(InformationFunctions, IsFamilyTypeErrorTypeNInfo) {
  const CallCase cases[] = {
      {"ISBLANK(@)", "TRUE"},
      {R"(ISBLANK(""))", "FALSE"},
      {"ISBLANK()", "#VALUE!"},
      {R"(ISTEXT(""))", "TRUE"},
      {"ISERR(#N/A)", "FALSE"},
      {"ISERR(#SPILL!)", "TRUE"},
      {"ISERROR(#N/A)", "TRUE"},
      {"ISNA(#N/A)", "TRUE"},
      {"ISNA(#VALUE!)", "FALSE"},
      {"ISNONTEXT(#VALUE!)", "TRUE"},
      {"ISNONTEXT(@)", "TRUE"},
      {R"(ISNONTEXT("a"))", "FALSE"},
      {"ISNUMBER(45292)", "TRUE"},
      {R"(ISNUMBER("1"))", "FALSE"},
      {"ISLOGICAL(FALSE)", "TRUE"},
      {"ISLOGICAL(0)", "FALSE"},
      {R"(ISNUMBER(@{1;"a";}))", "{TRUE;FALSE;FALSE}"},  // lifted over a range
      {"ISEVEN(-2.7)", "TRUE"},
      {"ISODD(-3)", "TRUE"},
      {"ISEVEN(@)", "TRUE"},
      {"ISEVEN(TRUE)", "#VALUE!"},
      {"ISODD(FALSE)", "#VALUE!"},
      {R"(ISEVEN(" 4 "))", "TRUE"},
      {R"(ISODD("1,235"))", "TRUE"},
      {R"(ISEVEN("x"))", "#VALUE!"},
      {"ISEVEN(9007199254740992)", "TRUE"},
      {"ISEVEN(9007199254740994)", "#NUM!"},
      {"ISODD(#DIV/0!)", "#DIV/0!"},
      {"TYPE(@5)", "1"},
      {"TYPE(@)", "1"},
      {R"(TYPE(@"a"))", "2"},
      {"TYPE(@{1;2})", "64"},
      {R"(TYPE(@{"a"}))", "2"},  // a single referenced cell is typed by its value
      {"TYPE({1})", "64"},       // an array constant is an array, even 1 by 1
      {"TYPE(TRUE)", "4"},
      {"TYPE(#DIV/0!)", "16"},
      {"ERROR.TYPE(#NULL!)", "1"},
      {"ERROR.TYPE(#N/A)", "7"},
      {"ERROR.TYPE(#GETTING_DATA)", "8"},
      {"ERROR.TYPE(#SPILL!)", "9"},
      {"ERROR.TYPE(#CALC!)", "14"},
      {"ERROR.TYPE(#CIRC!)", "15"},
      {"ERROR.TYPE(1)", "#N/A"},
      {"ERROR.TYPE(@)", "#N/A"},
      {"ERROR.TYPE(@{#REF!;1})", "{4;#N/A}"},
      {"NA()", "#N/A"},
      {"NA(1)", "#VALUE!"},
      {R"(N("7"))", "0"},
      {"N(TRUE)", "1"},
      {"N(#NUM!)", "#NUM!"},
      {"N(@{3;4;5})", "3"},  // N of a range is N of its first cell
      {"N(@)", "0"},
      {R"(INFO("RECALC"))", R"("Automatic")"},
      {R"(INFO(" recalc"))", "#VALUE!"},
      {R"(INFO("memavail"))", "#VALUE!"},
      {R"(INFO("numfile"))", "1"},
      {R"(INFO("osversion"))", R"("Vorlane Redive")"},
      {R"(INFO("system"))", R"("pcdos")"},
      {R"(INFO("directory"))", R"("/")"},
      {R"(INFO("origin"))", R"("$A:$A$1")"},
      {R"(INFO("release"))", R"("16.0")"},
      {R"(INFO(#REF!))", "#REF!"},
  };
  expect_cases(cases);
}

TEST(LogicalFunctions, CollectedTruthValues) {
  std::string many_true = "XOR(@{";
  for (int i = 0; i < 300; ++i) many_true += i ? ";TRUE" : "TRUE";
  many_true += "})";
  const CallCase cases[] = {
      {R"(AND(TRUE, "TRUE"))", "TRUE"},
      {R"(AND(TRUE, "yes"))", "#VALUE!"},
      {R"(AND(TRUE, @"FALSE"))", "TRUE"},  // a text in a referenced cell is skipped
      {"AND(@)", "#VALUE!"},              // nothing to decide on
      {R"(AND(@{"a";"b";"c"}))", "#VALUE!"},
      {R"(OR(@{;"x";2}))", "TRUE"},
      {R"(OR({0,"x",FALSE}))", "FALSE"},
      {"XOR(TRUE, TRUE)", "FALSE"},
      {"XOR(TRUE, TRUE, TRUE)", "TRUE"},
      {many_true, "FALSE"},
      {"AND(1, -0.5)", "TRUE"},
      {"OR(0, 0)", "FALSE"},
      {"AND(FALSE, #DIV/0!)", "#DIV/0!"},  // everything is collected before deciding
      {"OR(TRUE, {1,#N/A})", "#N/A"},
      {"AND(, TRUE)", "FALSE"},  // an omitted argument reads FALSE
      {"AND()", "#VALUE!"},
      {R"(NOT("false"))", "TRUE"},
      {R"(NOT(" false"))", "#VALUE!"},
      {"NOT(@{TRUE;0})", "{FALSE;TRUE}"},
      {"NOT(@)", "TRUE"},
      {"NOT(7)", "FALSE"},
      {"NOT(#NUM!)", "#NUM!"},
      {"TRUE()", "TRUE"},
      {"FALSE()", "FALSE"},
      {"TRUE(1)", "#VALUE!"},
  };
  for (const CallCase& c : cases) {
    Value got = call_text(c.call);
    EXPECT_TRUE(same_value(got, V(c.expected))) << c.call.substr(0, 60) << " gave " << show(got);
  }
}

TEST(ChoiceFunctions, IfAndIfs) {
  const CallCase cases[] = {
      {"IF(FALSE, 1)", "FALSE"},
      {"IF(TRUE, 1)", "1"},
      {R"(IF("TRUE", 1, 2))", "1"},
      {R"(IF("yes", 1, 2))", "#VALUE!"},
      {R"(IF(2, "a", "b"))", R"("a")"},
      {"IF(@, 1, 2)", "2"},
      {"IF(TRUE, @, 2)", "0"},  // an Empty result becomes 0 without lifting
      {"IF(#REF!, 1, 2)", "#REF!"},
      {"IF(TRUE, {1,2,3})", "{1,2,3}"},  // an array after the condition does not lift
      {"IF({TRUE;FALSE}, {1,2}, 0)", "{1,2;0,0}"},
      {"IF({TRUE,FALSE,TRUE}, {1,2})", "{1,FALSE,#N/A}"},
      {"IF({TRUE}, 5)", "{5}"},  // lifting always gives an array
      {"IF({TRUE,FALSE}, @, 2)", "{,2}"},
      {"IF(TRUE)", "#VALUE!"},
      {"IFS(FALSE, 1, TRUE, 2)", "2"},
      {"IFS(FALSE, 1)", "#N/A"},
      {"IFS(TRUE, 1, FALSE)", "#N/A"},
      {"IFS({TRUE,FALSE}, 1, TRUE, 2)", "{1,2}"},
      {"IFS(FALSE, 1, {TRUE;FALSE}, 2)", "{2;#N/A}"},
      {R"(IFS("x", 1))", "#VALUE!"},
      {"IFS(#N/A, 1, TRUE, 2)", "#N/A"},
  };
  expect_cases(cases);
}

TEST(ChoiceFunctions, IferrorIfnaSwitchChoose) {
  const CallCase cases[] = {
      {R"(IFERROR(#DIV/0!, "e"))", R"("e")"},
      {"IFERROR(#N/A, 0)", "0"},
      {R"(IFERROR(5, "e"))", "5"},
      {"IFERROR(#N/A, @)", "0"},
      {"IFERROR({1,#N/A}, 0)", "{1,0}"},
      {"IFNA(#DIV/0!, 0)", "#DIV/0!"},
      {R"(IFNA(#N/A, "x"))", R"("x")"},
      {"IFNA({1,#N/A}, 0)", "{1,0}"},
      {R"(SWITCH(2, 1, "a", 2, "b"))", R"("b")"},
      {R"(SWITCH(3, 1, "a", 2, "b"))", "#N/A"},
      {R"(SWITCH(3, 1, "a", "z"))", R"("z")"},
      {R"(SWITCH("B", "b", 1))", "1"},
      {R"(SWITCH(1, "1", "x"))", "#N/A"},
      {R"(SWITCH(1, TRUE, "x"))", "#N/A"},
      {R"(SWITCH(0, @, "zero"))", R"("zero")"},
      {R"(SWITCH(@, 0, "zero"))", R"("zero")"},
      {R"(SWITCH(@, "", "empty"))", R"("empty")"},
      {R"(SWITCH("", @, "empty"))", R"("empty")"},
      {R"(SWITCH(1.0000000000000002, 1, "a"))", "#N/A"},  // no tolerance
      {R"(SWITCH(1, #DIV/0!, "a", 1, "b"))", "#DIV/0!"},
      {R"(SWITCH(1, 1, "a", #DIV/0!, "b"))", R"("a")"},
      {R"(SWITCH(#N/A, 1, "a"))", "#N/A"},
      {R"(SWITCH({1,2}, 1, "a", "z"))", R"({"a","z"})"},
      {R"(CHOOSE(2, "a", "b", "c"))", R"("b")"},
      {R"(CHOOSE(2.9, "a", "b", "c"))", R"("b")"},
      {R"(CHOOSE(0, "a"))", "#VALUE!"},
      {R"(CHOOSE(4, "a", "b", "c"))", "#VALUE!"},
      {R"(CHOOSE("2", "a", "b"))", R"("b")"},
      {R"(CHOOSE("x", "a", "b"))", "#VALUE!"},
      {R"(CHOOSE(TRUE, "a", "b"))", R"("a")"},
      {R"(CHOOSE(#NUM!, "a", "b"))", "#NUM!"},
      {R"(CHOOSE({1,2}, "a", "b"))", R"({"a","b"})"},
      {R"(CHOOSE(2, "a", {1,2}))", "{1,2}"},
  };
  expect_cases(cases);
}

TEST(WebFunctions, HyperlinkEncodeurlWebserviceCube) {
  const CallCase cases[] = {
      {R"(HYPERLINK("http://x.org"))", R"("http://x.org")"},
      {R"(HYPERLINK("http://x.org", "Go"))", R"("Go")"},
      {R"(HYPERLINK("http://x.org", @))", "0"},
      {R"(HYPERLINK("http://x.org", ))", R"("http://x.org")"},
      {R"(HYPERLINK(#DIV/0!, "Go"))", R"("Go")"},
      {"HYPERLINK(#DIV/0!)", "#DIV/0!"},
      {R"(HYPERLINK(@{"a";"b";"c"}, "Go"))", R"({"Go";"Go";"Go"})"},
      {R"(HYPERLINK("x", #N/A))", "#N/A"},
      {R"(ENCODEURL("a b/é"))", R"("a%20b%2F%C3%A9")"},
      {R"(ENCODEURL("AZaz09-._~"))", R"("AZaz09-._~")"},
      {R"(ENCODEURL("100%"))", R"("100%25")"},
      {"ENCODEURL(12.5)", R"("12.5")"},
      {"ENCODEURL(TRUE)", R"("TRUE")"},
      {"ENCODEURL(@)", R"("")"},
      {"ENCODEURL(#NAME?)", "#NAME?"},
      {R"(WEBSERVICE("http://x.org"))", "#VALUE!"},
      {"WEBSERVICE(@{1;2})", "{#VALUE!;#VALUE!}"},
      {R"(FILTERXML("<a/>", "//a"))", "#VALUE!"},
      {"CUBEVALUE(@{1,2;3,4;5,6;7,8;9,10})", "#N/A"},
      {R"(CUBEMEMBER("c", "m"))", "#N/A"},
      {R"(CUBESETCOUNT(1))", "#N/A"},
      {"CUBEMEMBER(1)", "#VALUE!"},
  };
  expect_cases(cases);
  // A line feed is encoded with a leading zero.
  std::vector<CallArg> lf{lit(txt("\n"))};
  EXPECT_TRUE(same_value(call_with(*std::make_unique<TestContext>(), "ENCODEURL", lf), txt("%0A")));
  // An over-long encoded text is refused.
  std::vector<CallArg> big{lit(txt(std::string(11000, ' ')))};
  TestContext ctx;
  EXPECT_TRUE(same_value(call_with(ctx, "ENCODEURL", big), err(CellError::Value)));
}

TEST(InformationTable, EntriesInOrder) {
  auto table = information_function_table();
  ASSERT_EQ(table.size(), 38u);
  EXPECT_EQ(table[0].name, "ISBLANK");
  EXPECT_EQ(table[14].name, "INFO");
  EXPECT_EQ(table[15].name, "AND");
  EXPECT_EQ(table[21].name, "IF");
  EXPECT_EQ(table[26].name, "CHOOSE");
  EXPECT_EQ(table[27].name, "HYPERLINK");
  EXPECT_EQ(table[37].name, "CUBEVALUE");
  for (const FunctionSpec& s : table) {
    EXPECT_FALSE(s.is_volatile) << s.name;
    EXPECT_EQ(s.arg_kinds.size(), 1u) << s.name;
  }
}

}  // namespace
}  // namespace vorlane::functions
