#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "vorlane/core/dates.hpp"
#include "vorlane/core/typed_input.hpp"

using namespace vorlane::core;

namespace {
constexpr double kMarch14 = 45365;  // 2024-03-14 in the 1900 system
using Fmt = std::optional<std::string_view>;
const Fmt kNone = std::nullopt;
}  // namespace

TEST(ParseTypedNumber, Numbers) {
  struct Case { const char* text; double value; Fmt format; };
  const Case cases[] = {
      {"12", 12, kNone},
      {"-3.5", -3.5, kNone},
      {".5", 0.5, kNone},
      {"5.", 5, kNone},
      {"+5", 5, kNone},
      {"- 7", -7, kNone},
      {"1e-400", 0, kFormatScientific},
      {"007", 7, kNone},
      {"-.25", -0.25, kNone},
      {"0.1", 0.1, kNone},
      {"123456.789012", 123456.789012, kNone},
      {"9007199254740993", 9007199254740992.0, kNone},  // 2^53 + 1 rounds to even
      {"12345678901234567890", 12345678901234567890.0, kNone},
      {"0.00000000000000000000000125", 1.25e-24, kNone},
      {"1,234", 1234, kFormatThousands},
      {"1,234.5", 1234.5, kFormatThousandsDecimal},
      {"12,345,678", 12345678, kFormatThousands},
      {"-1,000", -1000, kFormatThousands},
      {"1.5e3", 1500, kFormatScientific},
      {"2E-2", 0.02, kFormatScientific},
      {"15%", 0.15, kFormatPercent},
      {"12.5%", 0.125, kFormatPercentDecimal},
      {"50 %", 0.5, kFormatPercent},
      {"-1,000%", -10, kFormatPercent},
      {"$1,200", 1200, kFormatCurrency},
      {"$ 7", 7, kFormatCurrency},
      {"$1e3", 1000, kFormatCurrency},
      {"-$5.25", -5.25, kFormatCurrencyDecimal},
      {"$-5.25", -5.25, kFormatCurrencyDecimal},
      {"- $ 5", -5, kFormatCurrency},
      {"+$-5", -5, kFormatCurrency},
      {"($5.25)", -5.25, kFormatCurrencyDecimal},
      {"(100)", -100, kNone},
      {"( 1,000 )", -1000, kFormatThousands},
      {"((5))", 5, kNone},
      {"(1 1/2)", -1.5, kFormatFraction},
  };
  for (const auto& c : cases) {
    auto n = parse_typed_number(c.text, false);
    ASSERT_TRUE(n) << c.text;
    EXPECT_EQ(n->value, c.value) << c.text;
    EXPECT_EQ(n->format, c.format) << c.text;
  }
}

TEST(ParseTypedNumber, LongDigitRuns) {
  const std::string max = "17976931348623157" + std::string(292, '0');  // 309 digits
  EXPECT_EQ(parse_typed_number(max, false)->value, 1.7976931348623157e308);
  EXPECT_EQ(parse_typed_number("-" + max, false)->value, -1.7976931348623157e308);
  EXPECT_EQ(parse_typed_number(max + "0", false), std::nullopt);  // beyond the largest double
  EXPECT_EQ(parse_typed_number("0." + std::string(400, '0') + "1", false)->value, 0.0);
}

TEST(ParseTypedNumber, NotNumbers) {
  for (const char* text : {"", "abc", "1,23", "1,2345", ",123", "1,,234", "1.234,5", "(abc)", "()", "(", "(5", "$",
                           "-", "+", "-$", "%", "$%", "-$-5", "$- 5", "1e400", "-1e400", "1 000", "3 1/0", "1e",
                           "e5", "--5", "5-", "12abc", "0x10", "inf", "nan", "1_000", "١٢"})
    EXPECT_EQ(parse_typed_number(text, false), std::nullopt) << text;
}

TEST(ParseTypedNumber, Fallbacks) {
  struct Case { const char* text; double value; Fmt format; };
  const Case cases[] = {
      {"1 1/2", 1.5, kFormatFraction},
      {"-1 1/2", -1.5, kFormatFraction},
      {"-2 3/4", -2.75, kFormatFraction},
      {"0 3/8", 0.375, kFormatFraction},
      {"1   1/4", 1.25, kFormatFraction},
      {"12:30", 12.5 / 24, kFormatTime},
      {"12:30 pm", 12.5 / 24, kFormatTimeAmPm},
      {"12:30:05", (12.5 * 3600 + 5) / 86400, kFormatTimeSeconds},
      {"9:05:10 PM", (21 * 3600 + 5 * 60 + 10) / 86400.0, kFormatTimeSecondsAmPm},
      {"36:00", 1.5, kFormatElapsedTime},
      {"24:00", 1, kFormatElapsedTime},
      {"2024-03-14", kMarch14, kFormatIsoDate},
      {"3/14/2024", kMarch14, kFormatUsDate},
      {"14-Mar-24", kMarch14, kFormatDayMonthYear},
      {"Mar-2024", 45352, kFormatMonthYear},
      {"3/14/2024 10:30", kMarch14 + 0.4375, kFormatDateTime},
      {"2024-03-14 10:30:00 pm", kMarch14 + 22.5 / 24, kFormatDateTime},
      {"March 14 2024 10:00", kMarch14 + 10.0 / 24, kFormatDateTime},
      {"March 14, 2024  6 am", kMarch14 + 0.25, kFormatDateTime},
      {"14 Mar 2024\t 6:00", kMarch14 + 0.25, kFormatDateTime},
  };
  for (const auto& c : cases) {
    auto n = parse_typed_number(c.text, false);
    ASSERT_TRUE(n) << c.text;
    EXPECT_DOUBLE_EQ(n->value, c.value) << c.text;
    EXPECT_EQ(n->format, c.format) << c.text;
  }
  // A fraction without a whole part is a date of the current year.
  auto jan2 = parse_typed_number("1/2", false);
  ASSERT_TRUE(jan2);
  EXPECT_EQ(jan2->value, *date_to_serial(false, current_year(), 1, 2));
  EXPECT_EQ(jan2->format, kFormatDayMonth);
  EXPECT_EQ(parse_typed_number("2024-03-14", true)->value, kMarch14 - 1462);
}

TEST(ParseTypedNumber, LongTextsStayLinear) {
  // Many words: the date-and-time reading must not try every split point.
  std::string words;
  for (int i = 0; i < 20000; ++i) words += "3/14/2024 ";
  words += "10:30";
  EXPECT_EQ(parse_typed_number(words, false), std::nullopt);
  std::string grouped = "1";
  for (int i = 0; i < 40; ++i) grouped += ",000";
  auto big = parse_typed_number(grouped, false);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->value, 1e120);
  EXPECT_EQ(big->format, kFormatThousands);
}

TEST(ParseTypedInput, Kinds) {
  auto in = [](std::string_view s) { return parse_typed_input(s, false); };
  EXPECT_TRUE(in("").value.is_empty());
  EXPECT_EQ(in("'abc").value, Value::text("abc"));
  EXPECT_EQ(in("'  12").value, Value::text("  12"));
  EXPECT_EQ(in("'").value, Value::text(""));
  for (const char* t : {"TRUE", "true", "True", " true "}) EXPECT_EQ(in(t).value, Value::boolean(true)) << t;
  EXPECT_EQ(in("FALSE").value, Value::boolean(false));
  EXPECT_EQ(in("#N/A").value, Value::error(CellError::NA));
  EXPECT_EQ(in("#n/a").value, Value::error(CellError::NA));
  EXPECT_EQ(in(" #DIV/0! ").value, Value::error(CellError::Div0));
  EXPECT_EQ(in(" 12 ").value, Value::number(12));
  EXPECT_EQ(in("\xC2\xA0" "12\xE3\x80\x80").value, Value::number(12));  // no-break and ideographic spaces
  EXPECT_EQ(in(" abc ").value, Value::text(" abc "));
  EXPECT_EQ(in("1 000").value, Value::text("1 000"));
  EXPECT_EQ(in("3 1/0").value, Value::text("3 1/0"));
  EXPECT_EQ(in("1,23").value, Value::text("1,23"));
  Value zero = in("-0").value;
  ASSERT_TRUE(zero.is_number());
  EXPECT_FALSE(std::signbit(zero.as_number()));
  EXPECT_FALSE(std::signbit(in("-0%").value.as_number()));
  // A fraction can overflow where no plain number can.
  EXPECT_EQ(in("1 1e308/1e-308").value, Value::error(CellError::Num));
  EXPECT_EQ(in("1 1e308/1e-308").format, std::nullopt);
}

TEST(ParseTypedInput, InferredFormats) {
  struct Case { const char* text; Value value; Fmt format; };
  const Case cases[] = {
      {"$1,200.50", Value::number(1200.5), kFormatCurrencyDecimal},
      {"15%", Value::number(0.15), kFormatPercent},
      {"3/14/2024", Value::number(kMarch14), kFormatUsDate},
      {"12", Value::number(12), kNone},
      {"1 1/2", Value::number(1.5), kFormatFraction},
      {"5 pm", Value::number(17.0 / 24), kFormatTimeAmPm},
      {"abc", Value::text("abc"), kNone},
      {"TRUE", Value::boolean(true), kNone},
  };
  for (const auto& c : cases) {
    auto r = parse_typed_input(c.text, false);
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.format, c.format) << c.text;
  }
}

TEST(ParseNumberText, TrimsAndDropsFormat) {
  EXPECT_EQ(parse_number_text("  50%  "), 0.5);
  EXPECT_EQ(parse_number_text("\t$1,000\n"), 1000);
  EXPECT_EQ(parse_number_text("abc"), std::nullopt);
  EXPECT_EQ(parse_number_text(""), std::nullopt);
  EXPECT_TRUE(has_decimal_point("1.5"));
  EXPECT_FALSE(has_decimal_point("15"));
}

TEST(ValueToNumber, TextsAsOtherSpreadsheetsReadThem) {
  // Texts that LibreOffice and Gnumeric both turn into these numbers in arithmetic.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {" 1 ", 1},        {"10%", 0.1},          {"$1,000", 1000},           {"(5)", -5},
      {"12%", 0.12},     {"3/15/2024", 45366},  {"2024-01-01 06:00", 45292.25}, {"12:30", 12.5 / 24},
      {"29-Feb-2023", {}}, {"x", {}},
  };
  for (const auto& [text, want] : cases) {
    auto got = value_to_number(Value::text(text), false);
    if (want) EXPECT_EQ(got.value(), *want) << text;
    else EXPECT_EQ(got.error(), CellError::Value) << text;
  }
}
