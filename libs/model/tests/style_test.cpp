#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vorlane/model/style.hpp"

using namespace vorlane::model;

TEST(DefaultStyle, Fields) {
  const Style s = default_style();
  EXPECT_EQ(s.font.name, "Calibri");
  EXPECT_EQ(s.font.size, 11.0f);
  EXPECT_FALSE(s.font.bold);
  EXPECT_EQ(s.font.underline, Underline::None);
  EXPECT_TRUE(s.font.color.is_auto());
  EXPECT_EQ(s.font.vert, VertAlign::Baseline);
  EXPECT_EQ(s.fill.pattern, PatternType::None);
  EXPECT_EQ(s.borders.diag_up.style, BorderStyle::None);
  EXPECT_EQ(s.align.h, HAlign::General);
  EXPECT_EQ(s.align.v, VAlign::Bottom);
  EXPECT_EQ(static_cast<int>(s.align.v), 2);
  EXPECT_EQ(s.num_fmt.view(), "General");
  EXPECT_TRUE(s.protection.locked);
  EXPECT_FALSE(s.protection.hidden);
  EXPECT_TRUE(default_num_fmt().ptr_eq(default_num_fmt()));
}

TEST(StyleTable, InterningFindsEqualStyles) {
  StyleTable t = style_table_default();
  EXPECT_EQ(style_table_intern(t, default_style()), 0u);
  EXPECT_EQ(t.styles.size(), 1u);

  Style top = default_style();
  top.align.v = VAlign::Top;
  const StyleId a = style_table_intern(t, top);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(style_table_intern(t, top), 1u);

  // A number format with equal text but another allocation is the same style.
  Style fmt1 = default_style();
  fmt1.num_fmt = vorlane::core::SharedText("0.00");
  Style fmt2 = default_style();
  fmt2.num_fmt = vorlane::core::SharedText("0.00");
  EXPECT_EQ(style_table_intern(t, fmt1), 2u);
  EXPECT_EQ(style_table_intern(t, fmt2), 2u);

  // Zero and minus zero sizes are equal, so they intern to one id.
  Style z1 = default_style();
  z1.font.size = 0.0f;
  Style z2 = default_style();
  z2.font.size = -0.0f;
  EXPECT_EQ(style_table_intern(t, z1), style_table_intern(t, z2));
}

TEST(StyleTable, NaNFontSizeNeverMatches) {
  StyleTable t = style_table_default();
  Style s = default_style();
  s.font.size = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(style_table_intern(t, s), 1u);
  EXPECT_EQ(style_table_intern(t, s), 2u);
  EXPECT_EQ(t.styles.size(), 3u);
}

TEST(StyleTable, ReadTableRebuildsIndexOnIntern) {
  Style a = default_style();
  Style b = default_style();
  b.font.bold = true;
  StyleTable t;
  t.styles = {a, b, a};  // as read from a file: no index
  EXPECT_TRUE(t.index.empty());
  EXPECT_EQ(style_table_intern(t, a), 2u);  // equal styles map to the highest id
  EXPECT_EQ(style_table_intern(t, b), 1u);
  EXPECT_EQ(t.styles.size(), 3u);
}

TEST(StyleTable, EmptyTableAppendsFirstStyleAtZero) {
  StyleTable t;
  Style s = default_style();
  s.font.italic = true;
  EXPECT_EQ(style_table_intern(t, s), 0u);
  EXPECT_EQ(style_table_intern(t, s), 0u);
}

TEST(StyleTable, ManyStylesKeepIdsStable) {
  StyleTable t = style_table_default();
  for (int i = 1; i <= 2000; ++i) {
    Style s = default_style();
    s.font.size = float(i) + 0.5f;
    ASSERT_EQ(style_table_intern(t, s), StyleId(i));
  }
  for (int i = 1; i <= 2000; ++i) {
    Style s = default_style();
    s.font.size = float(i) + 0.5f;
    ASSERT_EQ(style_table_intern(t, s), StyleId(i));
  }
  StyleTable copy = t;  // a copied table keeps a working index
  Style s = default_style();
  s.font.size = 1500.5f;
  EXPECT_EQ(style_table_intern(copy, s), 1500u);
}

TEST(StyleTable, ById) {
  StyleTable t = style_table_default();
  Style a = default_style();
  a.font.bold = true;
  style_table_intern(t, a);
  Style b = default_style();
  b.font.italic = true;
  style_table_intern(t, b);
  EXPECT_TRUE(style_by_id(t, 1).font.bold);
  EXPECT_TRUE(style_eq(style_by_id(t, 5), t.styles[0]));
  StyleTable with_base = style_table_with_base(b);
  EXPECT_TRUE(style_by_id(with_base, 9).font.italic);
  StyleTable empty;
  EXPECT_TRUE(style_eq(style_by_id(empty, 0), default_style()));
}

TEST(TintColor, Table) {
  struct Case {
    std::uint32_t in;
    double tint;
    std::uint32_t out;
  };
  const Case cases[] = {
      {0x156082, 0.8, 0xC1E5F5}, {0x156082, 0.4, 0x46B1E1}, {0x000000, 0.4, 0x666666},
      {0x156082, 1.0, 0xFFFFFF}, {0xE97132, 1.0, 0xFFFFFF}, {0x156082, -1.0, 0x000000},
      {0xE97132, -1.0, 0x000000}, {0x156082, 0.0, 0x156082}, {0xFFFFFF, -0.25, 0xBFBFBF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tint_color(Rgb::from_u32(c.in), c.tint).to_u32(), c.out) << std::hex << c.in << " " << c.tint;
}

TEST(ParseColorHex, Table) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> out;
  };
  const Case cases[] = {
      {"#156082", 0x156082}, {"156082", 0x156082},  {"  ##156082 ", 0x156082}, {"FF156082", 0x156082},
      {"#E97132", 0xE97132}, {"#e97132", 0xE97132}, {"#FFF", std::nullopt},   {"#15608", std::nullopt},
      {"#15608G", std::nullopt}, {"zz156082", 0x156082}, {"", std::nullopt}, {"#", std::nullopt},
      {"\xC3\xA9\xC3\xA9" "156082", 0x156082},  // two non-ASCII alpha characters are skipped unread
      {"1560\xC3\xA9" "2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_color_hex(c.text), c.out) << c.text;
}

TEST(Theme, DefaultAndResolution) {
  const Theme th = default_theme();
  EXPECT_EQ(th.name, "Kesto");
  EXPECT_EQ(th.major_font, "Calibri");
  EXPECT_EQ(th.colors[0], 0xFFFFFFu);
  EXPECT_EQ(th.colors[1], 0x000000u);
  EXPECT_EQ(th.colors[11], 0x96607Du);
  EXPECT_EQ(color_to_rgb(Color::from_theme(4, 0), th), Rgb::from_u32(0x156082));
  EXPECT_EQ(color_to_rgb(Color::from_theme(4, 800), th), Rgb::from_u32(0xC1E5F5));
  EXPECT_EQ(color_to_rgb(Color::automatic(), th), std::nullopt);
  EXPECT_EQ(color_to_rgb(Color::from_rgb(0x123456), th), (Rgb{0x12, 0x34, 0x56}));
  // Past the twelve theme colours: black with the tint applied.
  EXPECT_EQ(color_to_rgb(Color::from_theme(12, 0), th), Rgb::from_u32(0));
  EXPECT_EQ(color_to_rgb(Color::from_theme(200, 400), th), Rgb::from_u32(0x666666));
}

TEST(Limits, FontSizes) {
  EXPECT_TRUE(font_size_is_valid(11));
  EXPECT_TRUE(font_size_is_valid(0));
  EXPECT_FALSE(font_size_is_valid(-1));
  EXPECT_FALSE(font_size_is_valid(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(font_size_is_valid(std::numeric_limits<double>::quiet_NaN()));
}
