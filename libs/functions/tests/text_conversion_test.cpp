// VALUE, NUMBERVALUE, FIXED, DOLLAR, VALUETOTEXT, ARRAYTOTEXT and BAHTTEXT.
#include <gtest/gtest.h>

#include <cmath>

#include "function_test_support.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(TextConversion, Value) {
  const CallCase cases[] = {
      {R"(VALUE(" 12.5 "))", "12.5"},
      {R"(VALUE("50%"))", "0.5"},
      {R"(VALUE("12%"))", "0.12"},
      {R"x(VALUE("(5)"))x", "-5"},
      {R"(VALUE("1,234"))", "1234"},
      {R"(VALUE("$1,234.50"))", "1234.5"},
      {R"(VALUE("1E3"))", "1000"},
      {R"(VALUE("12:00"))", "0.5"},
      {R"(VALUE("2024-01-15"))", "45306"},
      {"VALUE(TRUE)", "#VALUE!"},
      {"VALUE(@)", "0"},
      {"VALUE(7)", "7"},
      {R"(VALUE("x"))", "#VALUE!"},
      {R"(VALUE(""))", "#VALUE!"},
      {"VALUE(#N/A)", "#N/A"},
  };
  expect_cases(cases);
  TestContext ctx;
  ctx.use_1904 = true;
  const CallCase in_1904[] = {
      {R"(VALUE("2024-01-15"))", "43844"},
      {R"(NUMBERVALUE("2024-01-15"))", "43844"},
  };
  expect_cases(ctx, in_1904);
}

TEST(TextConversion, NumberValue) {
  const CallCase cases[] = {
      {R"(NUMBERVALUE("1.234,5",",","."))", "1234.5"},
      {R"(NUMBERVALUE("1 234"))", "1234"},
      {"NUMBERVALUE(\" 1\t2\xC2\xA0" "3 \")", "123"},
      {R"(NUMBERVALUE("12%%"))", "0.0012"},
      {R"(NUMBERVALUE("12%"))", "0.12"},
      {R"(NUMBERVALUE(""))", "0"},
      {R"(NUMBERVALUE("   "))", "0"},
      {R"(NUMBERVALUE("1,5",","))", "#VALUE!"},  // "," is also the default group separator
      {R"(NUMBERVALUE("1,5",",",";"))", "1.5"},
      {R"(NUMBERVALUE("1.2.3"))", "#VALUE!"},
      {R"(NUMBERVALUE("1.2,3"))", "#VALUE!"},
      {R"(NUMBERVALUE("1,,234.5"))", "1234.5"},
      {R"(NUMBERVALUE("1.5",))", "#VALUE!"},  // the empty text is no separator
      {R"(NUMBERVALUE("1.5",".",""))", "#VALUE!"},
      {R"(NUMBERVALUE("1x5","xy","."))", "1.5"},  // only the first character counts
      {R"(NUMBERVALUE("abc"))", "#VALUE!"},
      {R"(NUMBERVALUE("-1.5e2"))", "-150"},
      {"NUMBERVALUE(12.5)", "12.5"},
      {R"(NUMBERVALUE(#N/A,#REF!))", "#N/A"},
  };
  expect_cases(cases);
}

TEST(TextConversion, FixedAndDollar) {
  const CallCase cases[] = {
      {"FIXED(1234.567)", R"("1,234.57")"},
      {"FIXED(1234.567,1)", R"("1,234.6")"},
      {"FIXED(1234.567,1,TRUE)", R"("1234.6")"},
      {"FIXED(-1234.5,0)", R"("-1,235")"},
      {"FIXED(1234,-2)", R"("1,200")"},
      {"FIXED(1250,-2)", R"("1,300")"},
      {"FIXED(-0.5)", R"("-0.50")"},
      {"FIXED(-0.001)", R"("0.00")"},  // rounds to zero: no sign
      {"FIXED(1,128)", "#VALUE!"},
      {"FIXED(2.675,2)", R"("2.68")"},
      {"FIXED(1.005,2)", R"("1.01")"},
      {"FIXED(0.5,0)", R"("1")"},
      {"FIXED(999.995,2)", R"("1,000.00")"},
      {"FIXED(1234567.891,2,FALSE)", R"("1,234,567.89")"},
      {"FIXED(123,-5)", R"("0")"},
      {"FIXED(5,-400)", R"("0")"},
      {"FIXED(1E+300)", "#NUM!"},
      {"FIXED(0.1,20)", R"("0.10000000000000000000")"},  // no binary noise past the value's digits
      {"FIXED(0.000001234,8)", R"("0.00000123")"},
      {"FIXED(123456789.125,2)", R"("123,456,789.13")"},
      {"FIXED(0,3)", R"("0.000")"},
      {"FIXED(1,2,\"x\")", "#VALUE!"},
      {"FIXED(\"a\")", "#VALUE!"},
      {"FIXED(#N/A,#REF!)", "#N/A"},
      {"DOLLAR(1234.567)", R"("$1,234.57")"},
      {"DOLLAR(-0.5)", R"x("($0.50)")x"},
      {"DOLLAR(1234.5,-1)", R"("$1,230")"},
      {"DOLLAR(0)", R"("$0.00")"},
      {"USDOLLAR(5,0)", R"("$5")"},
      {"DOLLAR(1,128)", "#VALUE!"},
  };
  expect_cases(cases);
  TestContext ctx;
  Value wide = call_text(ctx, "FIXED(1,127.9)");
  ASSERT_TRUE(wide.is_text());
  EXPECT_EQ(wide.as_text(), "1." + std::string(127, '0'));
  Value big = call_text(ctx, "FIXED(1E+20,0,TRUE)");
  ASSERT_TRUE(big.is_text());
  EXPECT_EQ(big.as_text(), "100000000000000000000");
  Value huge = call_text(ctx, "FIXED(1E+299,0,TRUE)");
  ASSERT_TRUE(huge.is_text());
  EXPECT_EQ(huge.as_text(), "1" + std::string(299, '0'));
  Value grouped = call_text(ctx, "FIXED(1E+20,0)");
  ASSERT_TRUE(grouped.is_text());
  EXPECT_EQ(grouped.as_text(), "100,000,000,000,000,000,000");
}

TEST(TextConversion, ValueAndArrayToText) {
  const CallCase cases[] = {
      {R"(VALUETOTEXT("a""b",1))", R"("""a""""b""")"},
      {R"(VALUETOTEXT("a""b"))", R"("a""b")"},
      {"VALUETOTEXT(#N/A)", R"("#N/A")"},
      {"VALUETOTEXT(#DIV/0!,1)", R"("#DIV/0!")"},
      {"VALUETOTEXT(1,2)", "#VALUE!"},
      {"VALUETOTEXT(#N/A,2)", "#VALUE!"},  // the format is read first
      {"VALUETOTEXT(0.1)", R"("0.1")"},
      {"VALUETOTEXT(TRUE,1)", R"("TRUE")"},
      {"VALUETOTEXT(@)", R"("")"},
      {"VALUETOTEXT(1,)", R"("1")"},
      {R"(ARRAYTOTEXT({1,"a";TRUE,}))", R"("1, a, TRUE, ")"},
      {R"(ARRAYTOTEXT({1,"a";TRUE,},1))", R"("{1,""a"";TRUE,}")"},
      {R"(ARRAYTOTEXT({1;2;3},1))", R"("{1;2;3}")"},
      {R"(ARRAYTOTEXT({#N/A,"x"}))", R"("#N/A, x")"},
      {R"(ARRAYTOTEXT("x",1))", R"("{""x""}")"},
      {"ARRAYTOTEXT(5)", R"("5")"},
      {"ARRAYTOTEXT({1,2},3)", "#VALUE!"},
  };
  expect_cases(cases);
}

TEST(TextConversion, BahtText) {
  const CallCase cases[] = {
      {"BAHTTEXT(0)", R"("ศูนย์บาทถ้วน")"},
      {"BAHTTEXT(1)", R"("หนึ่งบาทถ้วน")"},
      {"BAHTTEXT(10)", R"("สิบบาทถ้วน")"},
      {"BAHTTEXT(11)", R"("สิบเอ็ดบาทถ้วน")"},
      {"BAHTTEXT(20)", R"("ยี่สิบบาทถ้วน")"},
      {"BAHTTEXT(21)", R"("ยี่สิบเอ็ดบาทถ้วน")"},
      {"BAHTTEXT(101)", R"("หนึ่งร้อยเอ็ดบาทถ้วน")"},
      {"BAHTTEXT(1234)", R"("หนึ่งพันสองร้อยสามสิบสี่บาทถ้วน")"},
      {"BAHTTEXT(1000000)", R"("หนึ่งล้านบาทถ้วน")"},
      {"BAHTTEXT(1000001)", R"("หนึ่งล้านหนึ่งบาทถ้วน")"},
      {"BAHTTEXT(11000000)", R"("สิบเอ็ดล้านบาทถ้วน")"},
      {"BAHTTEXT(1E+12)", R"("หนึ่งล้านล้านบาทถ้วน")"},
      {"BAHTTEXT(0.25)", R"("ยี่สิบห้าสตางค์")"},
      {"BAHTTEXT(-1.5)", R"("ลบหนึ่งบาทห้าสิบสตางค์")"},
      {"BAHTTEXT(1.005)", R"("หนึ่งบาทหนึ่งสตางค์")"},
      {"BAHTTEXT(-0.001)", R"("ศูนย์บาทถ้วน")"},
      {"BAHTTEXT(0.01)", R"("หนึ่งสตางค์")"},
      {"BAHTTEXT(0.11)", R"("สิบเอ็ดสตางค์")"},
      {"BAHTTEXT(\"x\")", "#VALUE!"},
      {"BAHTTEXT(#N/A)", "#N/A"},
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(TextConversion, FixedTextReadsBackAsTheRoundedNumber) {
  TestContext ctx;
  std::uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  for (int i = 0; i < 2000; ++i) {
    double x = (next() - 0.5) * std::pow(10.0, static_cast<int>(next() * 24) - 8);
    int d = static_cast<int>(next() * 12) - 2;
    Value text = call_with(ctx, "FIXED", std::vector<CallArg>{lit(num(x)), lit(num(d)), lit(boolean(true))});
    ASSERT_TRUE(text.is_text()) << x << " " << d;
    auto back = core::numtext::parse_decimal(text.as_text());
    ASSERT_TRUE(back) << text.as_text();
    double want = round_to_decimals(x, d);
    EXPECT_EQ(*back, want == 0 ? 0.0 : want) << x << " " << d << " gave " << text.as_text();
    std::string_view s = text.as_text();
    std::size_t point = s.find('.');
    EXPECT_EQ(point == std::string_view::npos ? 0 : s.size() - point - 1, static_cast<std::size_t>(std::max(d, 0)));
  }
}

}  // namespace
}  // namespace vorlane::functions
