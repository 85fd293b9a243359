// Common rules of the text functions, joining and repeating, positions,
// extraction and substitution.
#include <gtest/gtest.h>

#include <string>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(TextCommon, CountsCharactersNotBytes) {
  const CallCase cases[] = {
      {R"(LEN("a😀b"))", "3"},
      {R"(LENB("a😀b"))", "3"},
      {R"(LEN(""))", "0"},
      {R"(LEN("straße"))", "6"},
      {R"(LEFT("😀b",1))", R"("😀")"},
      {R"(RIGHT("a😀",1))", R"("😀")"},
      {R"(MID("x😀yz",2,2))", R"("😀y")"},
      {R"(FIND("b","😀b"))", "2"},
      {R"(SEARCH("Y","😀xy"))", "3"},
      {R"(REPLACE("😀😀😀",2,1,"-"))", R"("😀-😀")"},
  };
  expect_cases(cases);
}

TEST(TextCommon, CoercionOfArguments) {
  const CallCase cases[] = {
      {"LEN(TRUE)", "4"},
      {"LEN(@)", "0"},  // an empty cell is the empty text
      {"LEN(#DIV/0!)", "#DIV/0!"},
      {R"(REPT("ab","3"))", R"("ababab")"},
      {R"(REPT("ab","x"))", "#VALUE!"},
      {R"(LEFT("abc",))", R"("")"},  // an empty slot reads as 0
      {R"(LEFT("abc"))", R"("a")"},
      {R"(LEFT(12345,2))", R"("12")"},
      {R"(LEFT("abc",TRUE))", R"("a")"},
      {R"(LEFT({"xy","zw"},1))", R"({"x","z"})"},  // lifted element by element
  };
  expect_cases(cases);
  // A number is read as its General text: a zero, the point and 15 threes.
  TestContext ctx;
  Value third = call_with(ctx, "LEN", std::vector<CallArg>{lit(num(1.0 / 3.0))});
  EXPECT_TRUE(same_value(third, num(17))) << show(third);
}

TEST(TextCommon, ResultLengthLimit) {
  TestContext ctx;
  std::string exact(32'767, 'x');
  Value at_limit = call_with(ctx, "CONCATENATE", std::vector<CallArg>{lit(txt(exact))});
  ASSERT_TRUE(at_limit.is_text());
  EXPECT_EQ(at_limit.as_text().size(), 32'767u);
  Value over = call_with(ctx, "CONCATENATE", std::vector<CallArg>{lit(txt(exact)), lit(txt("y"))});
  EXPECT_TRUE(same_value(over, err(CellError::Value))) << show(over);
  // Characters count, not bytes: 32,767 astral characters are returned.
  std::string astral;
  for (int i = 0; i < 32'767; ++i) astral += "😀";
  Value wide = call_with(ctx, "CONCAT", std::vector<CallArg>{lit(txt(astral))});
  EXPECT_TRUE(wide.is_text());
  Value wider = call_with(ctx, "CONCAT", std::vector<CallArg>{lit(txt(astral)), lit(txt("x"))});
  EXPECT_TRUE(same_value(wider, err(CellError::Value)));
  Value rept = call_text(ctx, R"(REPT("abc",10922))");
  ASSERT_TRUE(rept.is_text());
  EXPECT_EQ(rept.as_text().size(), 32'766u);
  EXPECT_TRUE(same_value(call_text(ctx, R"(REPT("abc",10923))"), err(CellError::Value)));
  EXPECT_TRUE(call_text(ctx, R"(REPT("😀",32767))").is_text());
  EXPECT_TRUE(same_value(call_text(ctx, R"(REPT("😀",32768))"), err(CellError::Value)));
}

TEST(TextCommon, JoinersStopAtTheByteLimitBeforeLaterErrors) {
  TestContext ctx;
  std::string big(70'000, 'x');
  // 140,000 bytes: stopped before the error of the third argument is read.
  Value r = call_with(ctx, "CONCATENATE", std::vector<CallArg>{lit(txt(big)), lit(txt(big)), lit(err(CellError::NA))});
  EXPECT_TRUE(same_value(r, err(CellError::Value))) << show(r);
  Value c = call_with(ctx, "CONCAT", std::vector<CallArg>{lit(arr(1, 3, {txt(big), txt(big), err(CellError::NA)}))});
  EXPECT_TRUE(same_value(c, err(CellError::Value))) << show(c);
  // TEXTJOIN checks every item for errors first.
  Value j = call_with(ctx, "TEXTJOIN",
                      std::vector<CallArg>{lit(txt(",")), lit(boolean(true)), lit(txt(big)), lit(txt(big)),
                                           lit(err(CellError::NA))});
  EXPECT_TRUE(same_value(j, err(CellError::NA))) << show(j);
  Value k = call_with(ctx, "TEXTJOIN", std::vector<CallArg>{lit(txt(",")), lit(boolean(true)), lit(txt(big)),
                                                            lit(txt(big))});
  EXPECT_TRUE(same_value(k, err(CellError::Value))) << show(k);
}

TEST(TextJoin, Cases) {
  const CallCase cases[] = {
      {R"(CONCATENATE("a",1,TRUE))", R"("a1TRUE")"},
      {R"(CONCATENATE("a",@,"b"))", R"("ab")"},
      {R"(CONCATENATE("a",#N/A,"b"))", "#N/A"},
      {R"(CONCATENATE({"a","b"},"-"))", R"({"a-","b-"})"},  // lifted
      {R"(CONCAT(@{"a","b";"c","d"}))", R"("abcd")"},  // row by row
      {R"(CONCAT({1,2},TRUE,,"x"))", R"("12TRUEx")"},
      {R"(CONCAT({"a",#REF!,#N/A}))", "#REF!"},
      {R"(TEXTJOIN({"-","+"},TRUE,"a","","b","c"))", R"("a-b+c")"},
      {R"(TEXTJOIN(",",FALSE,"a","","b"))", R"("a,,b")"},
      {R"(TEXTJOIN(",",TRUE,@{"a";;"b"}))", R"("a,b")"},
      {R"(TEXTJOIN(",",FALSE,@{"a";;"b"}))", R"("a,,b")"},
      {R"(TEXTJOIN(",",TRUE,@{"a";#DIV/0!;""}))", "#DIV/0!"},
      {R"(TEXTJOIN("",TRUE,{1,2;3,4}))", R"("1234")"},
      {R"(TEXTJOIN(", ",TRUE,"a","","b"))", R"("a, b")"},
      {R"(TEXTJOIN({"1","2","3"},FALSE,"a","b"))", R"("a1b")"},
      {R"(TEXTJOIN(",",TRUE,"",""))", R"("")"},
      {R"(TEXTJOIN(#N/A,TRUE,#DIV/0!))", "#N/A"},  // delimiters first
      {R"(TEXTJOIN(",","x","a"))", "#VALUE!"},
      {R"(REPT("ab",2.9))", R"("abab")"},
      {R"(REPT("ab",0))", R"("")"},
      {R"(REPT("ab",-1))", "#VALUE!"},
      {R"(REPT("",1E+300))", R"("")"},
      {R"(REPT("x",#NUM!))", "#NUM!"},
      {R"(REPT(#N/A,#NUM!))", "#N/A"},
  };
  expect_cases(cases);
}

TEST(TextExtract, Cases) {
  const CallCase cases[] = {
      {R"(LEFT("abc",0))", R"("")"},
      {R"(LEFT("abc",10))", R"("abc")"},
      {R"(LEFT("abc",-1))", "#VALUE!"},
      {R"(LEFT("abc",1.9))", R"("a")"},
      {R"(LEFT("abc",1E+300))", R"("abc")"},
      {R"(RIGHT("abc"))", R"("c")"},
      {R"(RIGHT("abc",2))", R"("bc")"},
      {R"(RIGHT("abc",5))", R"("abc")"},
      {R"(RIGHT("abc",-0.5))", "#VALUE!"},
      {R"(MID("abcdef",2,3))", R"("bcd")"},
      {R"(MID("abcdef",7,2))", R"("")"},
      {R"(MID("abcdef",0,2))", "#VALUE!"},
      {R"(MID("abcdef",0,#N/A))", "#VALUE!"},  // start refused before the count is read
      {R"(MID("abcdef",2,1E+12))", R"("bcdef")"},
      {R"(MID("abcdef",1E+12,1))", R"("")"},
      {R"(MID("abcdef",2,-1))", "#VALUE!"},
      {R"(MIDB("abcdef",2.9,1.9))", R"("b")"},
      {R"(REPLACE("abcdef",3,2,"XY"))", R"("abXYef")"},
      {R"(REPLACE("abc",10,1,"Z"))", R"("abcZ")"},
      {R"(REPLACE("abc",1,0,"Z"))", R"("Zabc")"},
      {R"(REPLACE("abc",2,100,""))", R"("a")"},
      {R"(REPLACE("abc",0,1,"Z"))", "#VALUE!"},
      {R"(REPLACEB("abc",1,-1,"Z"))", "#VALUE!"},
      {R"(FIND("b","abcb",3))", "4"},
      {R"(FIND("B","abc"))", "#VALUE!"},
      {R"(FIND("","abc",2))", "2"},
      {R"(FIND("","abc",4))", "#VALUE!"},
      {R"(FIND("","",1))", "1"},
      {R"(FIND("c","abc",3.5))", "#VALUE!"},  // compared before truncation
      {R"(FIND("c","abc",2.5))", "3"},
      {R"(FIND("a","abc",0))", "#VALUE!"},
      {R"(FINDB("bc","abcbc",3))", "4"},
      {R"(SEARCH("B?","aBcd"))", "2"},
      {R"(SEARCH("~*","a*b"))", "2"},
      {R"(SEARCH("*",""))", "#VALUE!"},
      {R"(SEARCH("C*E","abcde"))", "3"},
      {R"(SEARCH("ä","XÄ"))", "2"},
      {R"(SEARCH("x","abc"))", "#VALUE!"},
      {R"(SEARCHB("b","abcb",3))", "4"},
      {R"(SUBSTITUTE("aaa","aa","x"))", R"("xa")"},
      {R"(SUBSTITUTE("a-b-c","-","+",2))", R"("a-b+c")"},
      {R"(SUBSTITUTE("a-b","-","+",5))", R"("a-b")"},
      {R"(SUBSTITUTE("abc","","x",0))", R"("abc")"},
      {R"(SUBSTITUTE("abc","b","x",0))", "#VALUE!"},
      {R"(SUBSTITUTE("a-b-c","-","+",))", R"("a+b+c")"},  // an empty slot: every occurrence
      {R"(SUBSTITUTE("a-b-c","-","+",@))", "#VALUE!"},    // an empty cell reads as 0
      {R"(SUBSTITUTE("aaa","a","b",2))", R"("aba")"},
      {R"(SUBSTITUTE(123123,1,9))", R"("923923")"},
      {R"(SUBSTITUTE("Abc","a","x"))", R"("Abc")"},
      {R"(EXACT("a","A"))", "FALSE"},
      {R"(EXACT(1,"1"))", "TRUE"},
      {R"(EXACT("é","é"))", "TRUE"},
      {R"(EXACT(#N/A,"x"))", "#N/A"},
  };
  expect_cases(cases);
}

TEST(TextExtract, SubstituteRefusesAnOverlongResultUpFront) {
  TestContext ctx;
  std::string text(40'000, 'a');
  Value r = call_with(ctx, "SUBSTITUTE", std::vector<CallArg>{lit(txt(text)), lit(txt("a")), lit(txt("bbbb"))});
  EXPECT_TRUE(same_value(r, err(CellError::Value))) << show(r);
  Value s = call_with(ctx, "SUBSTITUTE", std::vector<CallArg>{lit(txt(text)), lit(txt("aa")), lit(txt("b"))});
  ASSERT_TRUE(s.is_text());
  EXPECT_EQ(s.as_text(), std::string(20'000, 'b'));
}

}  // namespace
}  // namespace vorlane::functions

namespace vorlane::functions {
namespace {

using namespace fntest;

// The pattern matches a beginning of s[si..]: plain recursion, no shortcuts.
bool prefix_match(std::string_view p, std::size_t pi, std::string_view s, std::size_t si) {
  if (pi == p.size()) return true;
  if (p[pi] == '*') {
    for (std::size_t k = si; k <= s.size(); ++k)
      if (prefix_match(p, pi + 1, s, k)) return true;
    return false;
  }
  if (si == s.size()) return false;
  return (p[pi] == '?' || p[pi] == s[si]) && prefix_match(p, pi + 1, s, si + 1);
}

TEST(TextExtract, SearchAgreesWithPlainRecursion) {
  TestContext ctx;
  std::uint64_t seed = 99;
  auto pick = [&seed](std::size_t n) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>((seed >> 33) % n);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string pattern, subject;
    for (std::size_t k = 1 + pick(5); k > 0; --k) pattern.push_back("ab*?"[pick(4)]);
    for (std::size_t k = pick(9); k > 0; --k) subject.push_back("ab"[pick(2)]);
    std::size_t start = 1 + pick(std::max<std::size_t>(subject.size(), 1));
    Value want = err(CellError::Value);
    for (std::size_t i = start - 1; i < subject.size(); ++i)
      if (prefix_match(pattern, 0, subject, i)) {
        want = num(static_cast<double>(i + 1));
        break;
      }
    Value got = call_with(ctx, "SEARCH",
                          std::vector<CallArg>{lit(txt(pattern)), lit(txt(subject)), lit(num(static_cast<double>(start)))});
    EXPECT_TRUE(same_value(got, want)) << "SEARCH(\"" << pattern << "\",\"" << subject << "\"," << start << ") gave "
                                       << show(got) << ", want " << show(want);
  }
}

}  // namespace
}  // namespace vorlane::functions
