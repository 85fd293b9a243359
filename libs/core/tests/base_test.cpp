#include <gtest/gtest.h>

#include <cmath>

#include "vorlane/core/digest.hpp"
#include "vorlane/core/log.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/core/rc.hpp"
#include "vorlane/core/utf8.hpp"

using namespace vorlane::core;

TEST(NumText, StrictDecimal) {
  EXPECT_EQ(numtext::parse_decimal("1.5e3"), 1500.0);
  EXPECT_EQ(numtext::parse_decimal(".5"), 0.5);
  EXPECT_EQ(numtext::parse_decimal("5."), 5.0);
  EXPECT_EQ(numtext::parse_decimal("+7"), 7.0);
  for (const char* bad : {"", "inf", "nan", "0x10", "1e", ".", "1.2.3", " 1", "1 ", "e5", "--1"})
    EXPECT_FALSE(numtext::parse_decimal(bad)) << bad;
  EXPECT_TRUE(std::isinf(*numtext::parse_decimal("1e400")));
  EXPECT_EQ(*numtext::parse_decimal("1e-400"), 0.0);
  EXPECT_EQ(numtext::parse_i64("-9223372036854775808"), INT64_MIN);
  EXPECT_FALSE(numtext::parse_i64("9223372036854775808"));
  EXPECT_EQ(numtext::saturate_i32(std::nan("")), 0);
  EXPECT_EQ(numtext::saturate_i32(1e300), INT32_MAX);
}

TEST(Utf8, CaseAndTrim) {
  EXPECT_EQ(utf8::to_upper("straße"), "STRASSE");
  EXPECT_EQ(utf8::to_lower("ΟΔΟΣ"), "οδος");  // final sigma
  EXPECT_EQ(utf8::trim("\xE2\x80\x83 x \t"), "x");  // em space
  EXPECT_EQ(utf8::count_code_points("a\xF0\x9F\x98\x80"), 2u);
  EXPECT_EQ(utf8::count_utf16_units("a\xF0\x9F\x98\x80"), 3u);
  EXPECT_FALSE(utf8::is_valid("\xC0\x80"));
  EXPECT_TRUE(utf8::is_valid("ok \xE2\x82\xAC"));
  EXPECT_TRUE(utf8::eq_ignore_ascii_case("Sheet1", "SHEET1"));
}

TEST(Rc, CopyOnWrite) {
  auto a = make_rc<std::vector<int>>(3, 1);
  auto b = a;
  EXPECT_EQ(a.use_count(), 2u);
  b.make_mut()[0] = 9;
  EXPECT_FALSE(a.ptr_eq(b));
  EXPECT_EQ((*a)[0], 1);
  EXPECT_EQ((*b)[0], 9);
  const int* before = b->data();
  b.make_mut()[1] = 8;  // unique now: in place
  EXPECT_EQ(b->data(), before);
}

TEST(Digest, KnownVectors) {
  auto hex = [](const std::vector<std::uint8_t>& d) {
    std::string s;
    for (auto b : d) s += fmt::format("{:02x}", b);
    return s;
  };
  EXPECT_EQ(hex(digest::hash(digest::Algorithm::Sha1, "abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(hex(digest::hash(digest::Algorithm::Sha256, "abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(digest::hash(digest::Algorithm::Sha384, "abc").size(), 48u);
  EXPECT_EQ(digest::hash(digest::Algorithm::Sha512, "abc").size(), 64u);
}

TEST(LogFilter, Directives) {
  using log::Filter;
  using log::Level;
  Filter f = Filter::parse("debug");
  EXPECT_TRUE(f.enabled(Level::Debug, "anything"));
  f = Filter::parse("info,vorlane_tables::graphics=trace");
  EXPECT_TRUE(f.enabled(Level::Trace, "vorlane_tables::graphics::gl"));
  EXPECT_FALSE(f.enabled(Level::Debug, "vorlane_tables::control"));
  EXPECT_TRUE(f.enabled(Level::Info, "vorlane_tables::control"));
  f = Filter::parse("vorlane_tables");
  EXPECT_TRUE(f.enabled(Level::Trace, "vorlane_tables::x"));
  EXPECT_FALSE(f.enabled(Level::Warn, "other"));
  f = Filter::parse("a*=debug,ab=info");
  EXPECT_TRUE(f.enabled(Level::Debug, "abc"));
  EXPECT_FALSE(f.enabled(Level::Debug, "ab"));
  f = Filter::parse(log::kDefaultFilter);
  EXPECT_FALSE(f.enabled(Level::Info, "vorlane_tables"));
  EXPECT_TRUE(f.enabled(Level::Info, "vorlane-tables-x"));
  f = Filter::parse("=debug,x=warning,info,debug");
  EXPECT_TRUE(f.directives.empty());
  EXPECT_EQ(f.default_level, Level::Debug);
}
