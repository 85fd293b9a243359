// LOWER, UPPER, PROPER, TRIM, CLEAN, the character-code functions, T and the
// locale functions.
#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(TextCase, Cases) {
  const CallCase cases[] = {
      {R"(UPPER("straße"))", R"("STRASSE")"},
      {R"(UPPER("abc"))", R"("ABC")"},
      {R"(UPPER("ǆ"))", R"("Ǆ")"},
      {R"(LOWER("ΟΔΟΣ"))", R"("οδος")"},      // final sigma
      {R"(LOWER("ΣΑΣ ΣΑΣ"))", R"("σας σας")"},  // ends of words
      {R"(LOWER("Σ"))", R"("σ")"},              // a lone sigma ends no word
      {R"(LOWER("İ"))", "\"i\xCC\x87\""},         // one character becomes two
      {R"(LOWER("ABC"))", R"("abc")"},
      {R"(LOWER(TRUE))", R"("true")"},
      {R"(UPPER(#N/A))", "#N/A"},
      {R"(PROPER("hello wORLD"))", R"("Hello World")"},
      {R"(PROPER("o'neil 2nd-place"))", R"("O'Neil 2Nd-Place")"},
      {R"(PROPER("émile ÉMILE"))", R"("Émile Émile")"},
      {R"(PROPER("ßa"))", R"("SSa")"},
      {R"(PROPER("ΟΔΟΣ"))", R"("Οδοσ")"},  // no context rules
      {R"(PROPER("a1b"))", R"("A1B")"},
      {R"(PROPER(""))", R"("")"},
      {R"(TRIM("  a   b  "))", R"("a b")"},
      {"TRIM(\"\ta  b\")", "\"\ta b\""},                        // a tab is no space
      {"TRIM(\"\xC2\xA0" "a \")", "\"\xC2\xA0" "a\""},          // nor is U+00A0
      {R"(TRIM("   "))", R"("")"},
      {"CLEAN(\"a\nb\tc\")", R"("abc")"},
      {"CLEAN(\"a\xC2\xA0" "b\x7F\")", "\"a\xC2\xA0" "b\x7F\""},
      {"CLEAN(\"\xC2\x85x\")", "\"\xC2\x85x\""},  // C1 controls stay
  };
  expect_cases(cases);
}

TEST(TextCodes, Cases) {
  const CallCase cases[] = {
      {"CHAR(65)", R"("A")"},
      {"CHAR(65.9)", R"("A")"},
      {"CHAR(128)", R"("€")"},
      {"CHAR(129)", "\"\xC2\x81\""},
      {"CHAR(150)", R"("–")"},
      {"CHAR(159)", R"("Ÿ")"},
      {"CHAR(160)", "\"\xC2\xA0\""},
      {"CHAR(255)", R"("ÿ")"},
      {"CHAR(0)", "#VALUE!"},
      {"CHAR(0.5)", "#VALUE!"},
      {"CHAR(256)", "#VALUE!"},
      {R"(CHAR("66"))", R"("B")"},
      {R"(CODE("€"))", "128"},
      {R"(CODE("Ā"))", "63"},
      {R"(CODE(""))", "#VALUE!"},
      {R"(CODE("Abc"))", "65"},
      {R"(CODE("ÿ"))", "255"},
      {"CODE(\"\xC2\x81\")", "129"},
      {"CODE(\"\xC2\x80\")", "63"},  // U+0080 has no Windows-1252 byte
      {R"(CODE("Ÿ"))", "159"},
      {R"(CODE("😀"))", "63"},
      {"CODE(1)", "49"},
      {"UNICHAR(65)", R"("A")"},
      {"UNICHAR(8364)", R"("€")"},
      {"UNICHAR(128512)", R"("😀")"},
      {"UNICHAR(55296)", "#N/A"},
      {"UNICHAR(57343)", "#N/A"},
      {"UNICHAR(1114111)", "\"\xF4\x8F\xBF\xBF\""},
      {"UNICHAR(1114112)", "#VALUE!"},
      {"UNICHAR(0)", "#VALUE!"},
      {R"(UNICODE("😀"))", "128512"},
      {R"(UNICODE("ab"))", "97"},
      {R"(UNICODE(""))", "#VALUE!"},
      {"T(1)", R"("")"},
      {R"(T("x"))", R"("x")"},
      {"T(TRUE)", R"("")"},
      {"T(#N/A)", "#N/A"},
      {"T(@)", R"("")"},
      {R"(ASC("ＡＢ"))", R"("ＡＢ")"},
      {R"(DBCS("ab"))", R"("ab")"},
      {"JIS(12)", R"("12")"},
      {R"(PHONETIC("かな"))", R"("かな")"},
      {"PHONETIC(#REF!)", "#REF!"},
  };
  expect_cases(cases);
}

TEST(TextCodes, CharAndCodeRoundTrip) {
  TestContext ctx;
  for (int code = 1; code <= 255; ++code) {
    Value c = call_with(ctx, "CHAR", std::vector<CallArg>{lit(num(code))});
    ASSERT_TRUE(c.is_text()) << code;
    Value back = call_with(ctx, "CODE", std::vector<CallArg>{lit(c)});
    EXPECT_TRUE(same_value(back, num(code))) << code << " gave " << show(back);
  }
}

}  // namespace
}  // namespace vorlane::functions
