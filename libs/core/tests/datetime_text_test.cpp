#include <gtest/gtest.h>

#include <optional>

#include "vorlane/core/datetime_text.hpp"
#include "vorlane/core/dates.hpp"

using namespace vorlane::core;

namespace {
constexpr double kMarch14 = 45365;  // 2024-03-14 in the 1900 system
constexpr double kMarch1 = 45352;   // 2024-03-01
double hms(double h, double m, double s = 0) { return (s + (m * 60 + h * 3600)) / 86400; }
double this_year(int month, int day) { return *date_to_serial(false, current_year(), month, day); }
}  // namespace

TEST(MonthFromName, Table) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"Jan", 1},   {"JAN", 1},           {"janu", 1},           {"January", 1},      {"Sept", 9},
      {"Jun", 6},   {"Jul", 7},           {"mar", 3},            {"May", 5},          {"december", 12},
      {"Ju", {}},   {"Janx", {}},         {"Januaryy", {}},      {"", {}},            {"Mai", {}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(month_from_name(text), want) << text;
}

TEST(ParseTimeText, Table) {
  struct Case { const char* text; std::optional<TimeText> want; };
  const Case cases[] = {
      {"12 am", TimeText{0, false, true}},
      {"12 pm", TimeText{0.5, false, true}},
      {"0:30 am", TimeText{hms(0, 30), false, true}},
      {"13:00 pm", std::nullopt},
      {"5 pm", TimeText{hms(17, 0), false, true}},
      {"5 P", TimeText{hms(17, 0), false, true}},
      {"11:15a", TimeText{hms(11, 15), false, true}},
      {"5", std::nullopt},
      {"9:5", TimeText{hms(9, 5), false, false}},
      {"1:60", std::nullopt},
      {"1:59.5", TimeText{hms(1, 59.5), false, false}},
      {"10:30:15", TimeText{hms(10, 30, 15), true, false}},
      {"10:30:60", std::nullopt},
      {"9:05:10 PM", TimeText{hms(21, 5, 10), true, true}},
      {"1::2", std::nullopt},
      {":30", std::nullopt},
      {"1:2:3:4", std::nullopt},
      {"10000:00", std::nullopt},
      {"9999:59", TimeText{hms(9999, 59), false, false}},
      {"10:30PM", TimeText{hms(22, 30), false, true}},
      {"  10:30  ", TimeText{hms(10, 30), false, false}},
      {"1.5:30", TimeText{hms(2, 0), false, false}},
      {"36:00", TimeText{1.5, false, false}},
      {"-1:00", std::nullopt},
      {"12.5 pm", std::nullopt},
      {"pm", std::nullopt},
      {"a", std::nullopt},
      {"10 : 30", std::nullopt},
      {"ten:30", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_time_text(c.text), c.want) << c.text;
}

TEST(ParseDateText, Forms) {
  struct Case { const char* text; std::optional<DateText> want; };
  const Case cases[] = {
      {"2024-03-14", DateText{kMarch14, kFormatIsoDate}},
      {"2024/3/14", DateText{kMarch14, kFormatIsoDate}},
      {"2024.03.14", DateText{kMarch14, kFormatIsoDate}},
      {"2024-03-14,,", DateText{kMarch14, kFormatIsoDate}},
      {" 2024 - 03 - 14 ", DateText{kMarch14, kFormatIsoDate}},
      {"3/14/2024", DateText{kMarch14, kFormatUsDate}},
      {"3-14-24", DateText{kMarch14, kFormatUsDate}},
      {"3.14.2024", DateText{kMarch14, kFormatUsDate}},
      {"14-Mar-2024", DateText{kMarch14, kFormatDayMonthYear}},
      {"14/march/24", DateText{kMarch14, kFormatDayMonthYear}},
      {"March 14, 2024", DateText{kMarch14, kFormatDayMonthYear}},
      {"14 Mar 2024", DateText{kMarch14, kFormatDayMonthYear}},
      {"Mar 14 24", DateText{kMarch14, kFormatDayMonthYear}},
      {"3/2024", DateText{kMarch1, kFormatMonthYear}},
      {"Mar-2024", DateText{kMarch1, kFormatMonthYear}},
      {"Mar-24", DateText{kMarch1, kFormatMonthYear}},
      {"1/2024", DateText{45292, kFormatMonthYear}},
      {"2/29/2024", DateText{45351, kFormatUsDate}},
      {"2/29/1900", DateText{60, kFormatUsDate}},
      {"1-1-1", DateText{36892, kFormatUsDate}},
      {"1/1/29", DateText{47119, kFormatUsDate}},
      {"1/1/30", DateText{10959, kFormatUsDate}},
      {"12/31/9999", DateText{2958465, kFormatUsDate}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_date_text(c.text, false), c.want) << c.text;
}

TEST(ParseDateText, CurrentYear) {
  EXPECT_GE(current_year(), 2024);
  EXPECT_EQ(parse_date_text("3/14", false), (DateText{this_year(3, 14), kFormatDayMonth}));
  EXPECT_EQ(parse_date_text("14-Mar", false), (DateText{this_year(3, 14), kFormatDayMonth}));
  EXPECT_EQ(parse_date_text("12/31", false), (DateText{this_year(12, 31), kFormatDayMonth}));
  EXPECT_EQ(parse_date_text("1/2", false), (DateText{this_year(1, 2), kFormatDayMonth}));
}

TEST(ParseDateText, Rejected) {
  // Numbers that were read but make no valid date end the reading at once.
  for (const char* text : {"2/29/2023", "1/1/100", "14/3/2024", "2/30", "1/202", "Ja-2024", "14.3.2024",
                           "1899-01-01", "March 14 2024 10:00", "1/1/10000", "2024-13-01", "0/1/2024", "3/0/2024",
                           "", "abc", "March", "1/2/3/4", "31 Febr 2024", "9223372036854775808/1/2024", "3/14/",
                           "Mar 14", "14 Mar"})
    EXPECT_EQ(parse_date_text(text, false), std::nullopt) << text;
}

TEST(ParseDateText, System1904) {
  EXPECT_EQ(parse_date_text("1/1/1903", true), std::nullopt);
  EXPECT_EQ(parse_date_text("2/29/1900", true), std::nullopt);
  EXPECT_EQ(parse_date_text("1/2/1904", true), (DateText{1, kFormatUsDate}));
  EXPECT_EQ(parse_date_text("2024-03-14", true), (DateText{kMarch14 - 1462, kFormatIsoDate}));
}
