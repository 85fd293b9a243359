#include <gtest/gtest.h>

#include "vorlane/numfmt/render.hpp"

using namespace vorlane::numfmt;

TEST(PaddedInteger, Table) {
  EXPECT_EQ(format_padded_integer(5, 0), "5");
  EXPECT_EQ(format_padded_integer(5, 1), "5");
  EXPECT_EQ(format_padded_integer(5, 2), "05");
  EXPECT_EQ(format_padded_integer(123, 2), "123");
  EXPECT_EQ(format_padded_integer(-5, 3), "-005");
  EXPECT_EQ(format_padded_integer(7, 255), std::string(19, '0') + "7");  // padding stops at 20 digits
}

TEST(DateSection, RangeAndRounding) {
  auto sec = [](std::string_view code) { return compile_number_format(code)->sections[0]; };
  auto text = [&](std::string_view code, double x, bool d1904 = false) {
    auto r = render_date_section(sec(code), x, d1904);
    return r ? r->text : std::string("<none>");
  };
  EXPECT_EQ(text("yyyy", -0.5), "<none>");
  EXPECT_EQ(text("yyyy", 2958466), "<none>");
  EXPECT_EQ(text("hh:mm", 2958465.9), "21:36");
  EXPECT_EQ(text("yyyy", 2958465.9999999), "<none>");  // rounds into a day past the last one
  EXPECT_EQ(text("hh:mm", 2958465.9999999), "00:00");  // without a date part the day is not asked
  EXPECT_EQ(text("yyyy", 2957003, true), "9999");
  EXPECT_EQ(text("yyyy", 2957004, true), "<none>");
  EXPECT_EQ(text("ss.0", 0.5 / 86400 + 0.04 / 86400), "00.5");
  EXPECT_EQ(text("ss.00", 1.234 / 86400), "01.23");
  EXPECT_EQ(text("s.000000", 1.5 / 86400), "1.500000");
  EXPECT_EQ(text("[h]", 2958465.5), "71003172");
  EXPECT_EQ(text("dddd d mmmm yyyy", 1), "Sunday 1 January 1900");
  EXPECT_EQ(text("ddd", 61), "Thu");
  EXPECT_EQ(text("mmmmmm", 45678), "January");
  EXPECT_EQ(text("A/P a/p", 0.7), "P p");
  EXPECT_EQ(text("hh AM/PM", 0.5), "12 PM");
  EXPECT_EQ(text("h", 0.5), "12");
  EXPECT_EQ(text("*xd", 5), "5");
  auto fill = render_date_section(sec("d*x\"!\""), 5, false);
  ASSERT_TRUE(fill && fill->fill);
  EXPECT_EQ(*fill->fill, U'x');
  EXPECT_EQ(fill->fill_position, 1u);
  EXPECT_FALSE(fill->zero);
}
