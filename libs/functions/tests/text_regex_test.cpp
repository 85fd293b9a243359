// REGEXTEST, REGEXEXTRACT, REGEXREPLACE and the pattern layer under them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "function_test_support.hpp"
#include "text/text_regex.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(TextRegex, TestAndExtract) {
  const CallCase cases[] = {
      {R"~(REGEXTEST("abc","B"))~", "FALSE"},
      {R"~(REGEXTEST("abc","B",1))~", "TRUE"},
      {R"~(REGEXTEST("abc","B",2))~", "#VALUE!"},
      {R"~(REGEXTEST("abc","B",-1))~", "#VALUE!"},
      {R"~(REGEXTEST("abc","("))~", "#VALUE!"},
      {R"~(REGEXTEST("abc",""))~", "TRUE"},
      {R"~(REGEXTEST("","^$"))~", "TRUE"},
      {R"~(REGEXTEST(123,"^\d+$"))~", "TRUE"},
      {R"~(REGEXTEST(#N/A,"("))~", "#N/A"},
      {R"~(REGEXTEST("a","(",#REF!))~", "#REF!"},  // the switch is read before compiling
      {R"~(REGEXTEST("ÄB","äb",1))~", "TRUE"},
      {R"~(REGEXTEST({"a1","b"},"\d"))~", "{TRUE,FALSE}"},
      // "^" and "$" only at the ends of the text; "." not across a line feed.
      {"REGEXTEST(\"a\nb\",\"^b\")", "FALSE"},
      {"REGEXTEST(\"a\nb\",\"(?m)^b\")", "TRUE"},
      {"REGEXTEST(\"a\nb\",\"a.b\")", "FALSE"},
      {"REGEXTEST(\"a\nb\",\"(?s)a.b\")", "TRUE"},
      {R"~(REGEXEXTRACT("a1b22","[0-9]+"))~", R"~("1")~"},
      {R"~(REGEXEXTRACT("a1b22","[0-9]+",1))~", R"~({"1";"22"})~"},
      {R"~(REGEXEXTRACT("abc","[0-9]"))~", "#N/A"},
      {R"~(REGEXEXTRACT("abc","[0-9]",1))~", "#N/A"},
      {R"~(REGEXEXTRACT("abc","[0-9]",2))~", "#N/A"},
      {R"~(REGEXEXTRACT("abc","b",3))~", "#VALUE!"},
      {R"~(REGEXEXTRACT("abc","(",3))~", "#VALUE!"},
      {R"~(REGEXEXTRACT("abc","b",#N/A))~", "#N/A"},
      {R"~(REGEXEXTRACT("ab-12","([a-z]+)-([0-9]+)",2))~", R"~({"ab","12"})~"},
      {R"~(REGEXEXTRACT("ab","(x)?ab",2))~", R"~({""})~"},
      {R"~(REGEXEXTRACT("ab","ab",2))~", R"~("ab")~"},
      {R"~(REGEXEXTRACT("ab-12","(?<word>[a-z]+)-(?P<num>\d+)",2))~", R"~({"ab","12"})~"},
      {R"~(REGEXEXTRACT("x=1, y=22","(\w)=(\d+)",2))~", R"~({"x","1"})~"},
      {R"~(REGEXEXTRACT("aBc","b",0,1))~", R"~("B")~"},
      {R"~(REGEXEXTRACT("abc","x*",1))~", R"~({"";"";"";""})~"},
      {R"~(REGEXEXTRACT("baaac","a*",1))~", R"~({"";"aaa";""})~"},
      {R"~(REGEXEXTRACT("😀a😀","\p{So}|a",1))~", R"~({"😀";"a";"😀"})~"},
  };
  expect_cases(cases);
}

TEST(TextRegex, Replace) {
  const CallCase cases[] = {
      {R"~(REGEXREPLACE("a1b2","[0-9]","#"))~", R"~("a#b#")~"},
      {R"~(REGEXREPLACE("a1b2","[0-9]","#",2))~", R"~("a1b#")~"},
      {R"~(REGEXREPLACE("a1b2","[0-9]","#",-2))~", R"~("a#b2")~"},
      {R"~(REGEXREPLACE("a1b2","[0-9]","#",-1))~", R"~("a1b#")~"},
      {R"~(REGEXREPLACE("a1b2","[0-9]","#",3))~", R"~("a1b2")~"},
      {R"~(REGEXREPLACE("a1b2","[0-9]","#",-3))~", R"~("a1b2")~"},
      {R"~(REGEXREPLACE("ab","(a)","$1x"))~", R"~("axb")~"},
      {R"~(REGEXREPLACE("ab","(?<n>a)","${n}$$"))~", R"~("a$b")~"},
      {R"~(REGEXREPLACE("ab","(?<n>a)","$n-"))~", R"~("a-b")~"},
      {R"~(REGEXREPLACE("ab","(a)","$$1"))~", R"~("$1b")~"},   // an escaped dollar, then "1"
      {R"~(REGEXREPLACE("ab","(a)","$12"))~", R"~("b")~"},     // group 12 does not exist
      {R"~(REGEXREPLACE("ab","(a)","${1}2"))~", R"~("a2b")~"},
      {R"~(REGEXREPLACE("ab","(a)","$0$0"))~", R"~("aab")~"},
      {R"~(REGEXREPLACE("ab","(a)","$"))~", R"~("$b")~"},
      {R"~(REGEXREPLACE("ab","(a)","$-"))~", R"~("$-b")~"},
      {R"~(REGEXREPLACE("ab","(a)","${1"))~", R"~("${1b")~"},
      {R"~(REGEXREPLACE("ab","(a)","$nope"))~", R"~("b")~"},
      {R"~(REGEXREPLACE("ab","(x)?a","[$1]"))~", R"~("[]b")~"},
      {R"~(REGEXREPLACE("2024-01-15","(\d+)-(\d+)-(\d+)","$3.$2.$1"))~", R"~("15.01.2024")~"},
      {R"~(REGEXREPLACE("abc","x*","-"))~", R"~("-a-b-c-")~"},
      {R"~(REGEXREPLACE("baaac","a*","-"))~", R"~("-b-c-")~"},
      {R"~(REGEXREPLACE("","^","x"))~", R"~("x")~"},
      {R"~(REGEXREPLACE("ABC","b","x",0,1))~", R"~("AxC")~"},
      {R"~(REGEXREPLACE("ABC","b","x",0,2))~", "#VALUE!"},
      {R"~(REGEXREPLACE("abc","(","x"))~", "#VALUE!"},
      {R"~(REGEXREPLACE("abc","b","x",1E+300))~", "#NUM!"},
      {R"~(REGEXREPLACE(#N/A,"(",#REF!))~", "#N/A"},
      {R"~(REGEXREPLACE("a","(",#REF!))~", "#REF!"},  // the replacement is read before the pattern
      {R"~(REGEXREPLACE("a😀b","😀","-"))~", R"~("a-b")~"},
  };
  expect_cases(cases);
}

TEST(TextRegex, UnicodeClasses) {
  const CallCase cases[] = {
      {R"~(REGEXEXTRACT("héllo wörld","\w+"))~", R"~("héllo")~"},
      {R"~(REGEXEXTRACT("héllo wörld","\w+",1))~", R"~({"héllo";"wörld"})~"},
      {R"~(REGEXEXTRACT("x٣٤y","\d+"))~", R"~("٣٤")~"},
      {R"~(REGEXEXTRACT("x٣٤y","\D+",1))~", R"~({"x";"y"})~"},
      {"REGEXREPLACE(\"a\xE3\x80\x80" "b\xC2\xA0" "c\",\"\\s\",\"_\")", R"("a_b_c")"},
      {"REGEXEXTRACT(\"a\xE3\x80\x80" "b\",\"\\S+\",1)", R"({"a";"b"})"},
      {R"~(REGEXEXTRACT("ça-va!","[\w-]+"))~", R"~("ça-va")~"},
      {R"~(REGEXEXTRACT("ça va","[^\W]+"))~", R"~("ça")~"},
      {R"~(REGEXEXTRACT("ab, cd","\W+"))~", R"~(", ")~"},
      {R"~(REGEXEXTRACT("Ⓐb","\w+"))~", R"~("Ⓐb")~"},  // circled letters are alphabetic
      {R"~(REGEXEXTRACT("x٣y","[\d]"))~", R"~("٣")~"},
      {R"~(REGEXEXTRACT("a\b","\\"))~", R"~("\")~"},
      {R"~(REGEXEXTRACT("a{b","\x{7B}b"))~", R"~("{b")~"},
      {R"~(REGEXEXTRACT("Ωmega","\p{Greek}+"))~", R"~("Ω")~"},
      {R"~(REGEXEXTRACT("a.b","\Q.\E"))~", R"~(".")~"},
      {R"~(REGEXTEST("é","\C"))~", "#VALUE!"},  // single bytes would cut characters
      {R"~(REGEXTEST("ab","a(?=b)"))~", "#VALUE!"},  // no look-around
      {R"~(REGEXTEST("aa","(a)\1"))~", "#VALUE!"},   // no back-references
  };
  expect_cases(cases);
}

TEST(TextRegex, Limits) {
  TestContext ctx;
  // Pattern length: 32,767 bytes compile, 32,768 are refused. (A short text
  // keeps the match quick: automata take time proportional to text times pattern.)
  Value ok = call_with(ctx, "REGEXTEST", std::vector<CallArg>{lit(txt("x")), lit(txt(std::string(32'767, 'x')))});
  EXPECT_TRUE(same_value(ok, boolean(false))) << show(ok);
  Value refused =
      call_with(ctx, "REGEXTEST", std::vector<CallArg>{lit(txt("x")), lit(txt(std::string(32'768, 'x')))});
  EXPECT_TRUE(same_value(refused, err(CellError::Value))) << show(refused);

  // Nesting: 100 levels of groups compile, 101 do not.
  auto nested = [](int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); };
  EXPECT_TRUE(same_value(call_with(ctx, "REGEXTEST", std::vector<CallArg>{lit(txt("a")), lit(txt(nested(100)))}),
                         boolean(true)));
  EXPECT_TRUE(same_value(call_with(ctx, "REGEXTEST", std::vector<CallArg>{lit(txt("a")), lit(txt(nested(101)))}),
                         err(CellError::Value)));

  // A program beyond the size limit is refused rather than built.
  Value huge = call_text(ctx, R"~(REGEXTEST("a","((((a{1000}){1000}){1000}){1000})"))~");
  EXPECT_TRUE(same_value(huge, err(CellError::Value))) << show(huge);

  // Results over 32,767 characters are refused, also while replacing.
  std::string as(20'000, 'a');
  Value doubled = call_with(ctx, "REGEXREPLACE", std::vector<CallArg>{lit(txt(as)), lit(txt("a")), lit(txt("bb"))});
  EXPECT_TRUE(same_value(doubled, err(CellError::Value))) << show(doubled);
  Value empties = call_with(ctx, "REGEXREPLACE",
                            std::vector<CallArg>{lit(txt(as)), lit(txt("")), lit(txt(std::string(1000, 'z')))});
  EXPECT_TRUE(same_value(empties, err(CellError::Value))) << show(empties);
}

TEST(TextRegex, PathologicalPatternsRunInLinearTime) {
  // Backtracking engines take exponential time on these; matching here is
  // linear in the text, so the calls return at once.
  TestContext ctx;
  std::string as(32'767, 'a');
  const char* patterns[] = {"(a+)+$b", "(a|aa)*b", "(a*)*b", "^(a|a?)+b$", "(.*a){20}b"};
  for (const char* p : patterns) {
    Value r = call_with(ctx, "REGEXTEST", std::vector<CallArg>{lit(txt(as)), lit(txt(p))});
    EXPECT_TRUE(same_value(r, boolean(false))) << p << " gave " << show(r);
  }
  Value all = call_with(ctx, "REGEXEXTRACT", std::vector<CallArg>{lit(txt(as)), lit(txt("a")), lit(num(1))});
  ASSERT_TRUE(all.is_array());
  EXPECT_EQ(all.as_array().rows, 32'767u);
  Value last = call_with(ctx, "REGEXREPLACE",
                         std::vector<CallArg>{lit(txt(as)), lit(txt("(a|aa)*?a")), lit(txt("b")), lit(num(-1))});
  ASSERT_TRUE(last.is_text());
  EXPECT_EQ(last.as_text(), std::string(32'766, 'a') + "b");
}

TEST(TextRegex, PatternTranslation) {
  using text::translate_pattern;
  EXPECT_EQ(translate_pattern("(?<year>\\d{4})"), "(?P<year>\\p{Nd}{4})");
  EXPECT_EQ(translate_pattern("(?P<y>a)(?i:b)(?i)c"), "(?P<y>a)(?i:b)(?i)c");
  EXPECT_EQ(translate_pattern("(?<=a)b"), "(?<=a)b");  // look-behind is left for the engine to refuse
  EXPECT_EQ(translate_pattern("[(?<x>)]"), "[(?<x>)]");  // inside a class nothing is a group
  EXPECT_EQ(translate_pattern("\\(?<x>"), "\\(?<x>");
  EXPECT_EQ(translate_pattern("\\Q(?<x>\\E"), "\\Q(?<x>\\E");
  EXPECT_EQ(translate_pattern("[\\d-]"), "[\\p{Nd}-]");
  EXPECT_FALSE(translate_pattern("a\\Cb"));
  // Depth counts groups, repetitions, alternations and concatenations.
  auto depth_ok = [](const std::string& p) { return translate_pattern(p).has_value(); };
  std::string ninety_nine(99, '(');
  EXPECT_TRUE(depth_ok(ninety_nine + "ab" + std::string(99, ')')));   // 99 groups + a concatenation
  EXPECT_FALSE(depth_ok(ninety_nine + "a*b" + std::string(99, ')')));  // + a repetition inside it
  EXPECT_FALSE(depth_ok(std::string(100, '(') + "a|b" + std::string(100, ')')));
  EXPECT_TRUE(depth_ok(std::string(100, '(') + "\\w" + std::string(100, ')')));
}

TEST(TextRegex, CacheSharesCompiledPatterns) {
  auto a = text::compile_text_regex("x+y", false);
  auto b = text::compile_text_regex("x+y", false);
  auto c = text::compile_text_regex("x+y", true);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
  EXPECT_FALSE(text::compile_text_regex("x(", false));
  EXPECT_FALSE(text::compile_text_regex("x(", false));
}

TEST(TextRegex, ConcurrentCallsShareTheCache) {
  // More distinct patterns than the cache holds, from several threads, so
  // entries are evicted while others still use them.
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &failures] {
      TestContext ctx;
      for (int i = 0; i < 150; ++i) {
        std::string pattern = "a{" + std::to_string((i * 7 + t) % 200 + 1) + "}";
        std::string subject(static_cast<std::size_t>((i * 7 + t) % 200 + 1), 'a');
        Value r = call_with(ctx, "REGEXTEST", std::vector<CallArg>{lit(txt(subject)), lit(txt(pattern))});
        if (!same_value(r, boolean(true))) ++failures[static_cast<std::size_t>(t)];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace vorlane::functions
