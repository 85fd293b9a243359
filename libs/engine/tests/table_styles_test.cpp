#include <gtest/gtest.h>

#include "vorlane/engine/table_styles.hpp"

using namespace vorlane::engine;
using vorlane::core::RangeRef;
using vorlane::model::BorderStyle;
using vorlane::model::Color;
using vorlane::model::PatternType;
using vorlane::model::Style;
using vorlane::model::Table;
using vorlane::model::Workbook;

namespace {
Color theme(std::uint8_t i, std::int16_t t) { return Color::from_theme(i, t); }

// A table on A1:C7 of sheet 0: header row 0, data rows 1-5, totals row 6 when asked.
Table make_table(std::string style, bool totals = false) {
  Table t;
  t.name = "T";
  t.style = std::move(style);
  t.range = RangeRef{{0, 0}, {6, 2}};
  t.header_row = true;
  t.totals_row = totals;
  t.banded_rows = true;
  return t;
}
}  // namespace

TEST(TableStyleName, Parsing) {
  struct Case {
    const char* name;
    TableStyleFamily family;
    std::uint32_t number;
  };
  const Case cases[] = {
      {"TableStyleMedium2", TableStyleFamily::Medium, 2},  {"Medium2", TableStyleFamily::Medium, 2},
      {"Medium02", TableStyleFamily::Medium, 2},           {"TableStyleMedium", TableStyleFamily::Medium, 2},
      {"Medium", TableStyleFamily::Medium, 2},             {"TableStyleMediumX", TableStyleFamily::Medium, 2},
      {"Medium0", TableStyleFamily::Medium, 1},            {"tablestylelight1", TableStyleFamily::Medium, 2},
      {"Pastel3", TableStyleFamily::Medium, 2},            {"TableStyleLight9", TableStyleFamily::Light, 9},
      {"Dark1", TableStyleFamily::Dark, 1},                {"Light+4", TableStyleFamily::Light, 4},
      {"Light4294967296", TableStyleFamily::Light, 2},     {"Light4294967295", TableStyleFamily::Light, 4294967295u},
      {"TableStyle", TableStyleFamily::Medium, 2},         {"", TableStyleFamily::Medium, 2},
  };
  for (const Case& c : cases) {
    auto [family, number] = parse_table_style_name(c.name);
    EXPECT_EQ(family, c.family) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

TEST(TableStylePalette, Table) {
  struct Case {
    const char* name;
    TableStylePalette palette;
  };
  const Case cases[] = {
      {"TableStyleMedium2", {theme(0, 0), theme(4, 0), theme(4, 800), std::nullopt, std::nullopt, theme(4, 0), true}},
      {"TableStyleMedium9", {theme(0, 0), theme(4, 0), theme(4, 800), std::nullopt, theme(4, 400), theme(4, 0), true}},
      {"TableStyleMedium1", {theme(0, 0), theme(1, 0), theme(0, -33), std::nullopt, std::nullopt, theme(1, 0), true}},
      {"TableStyleLight1", {theme(1, -250), std::nullopt, theme(0, -33), std::nullopt, theme(1, 0), theme(1, 0), true}},
      {"TableStyleLight7", {theme(9, -250), std::nullopt, theme(9, 800), std::nullopt, theme(9, 0), theme(9, 0), true}},
      {"TableStyleLight9", {Color::automatic(), std::nullopt, theme(4, 800), std::nullopt, theme(4, 0), theme(4, 0), true}},
      {"TableStyleDark1", {theme(0, 0), theme(1, 0), theme(1, -250), theme(1, 0), std::nullopt, theme(0, 0), true}},
      {"TableStyleDark3", {theme(0, 0), theme(1, 0), theme(5, -250), theme(5, 0), std::nullopt, theme(0, 0), true}},
  };
  for (const Case& c : cases) EXPECT_EQ(table_style_palette(c.name), c.palette) << c.name;
  // Colours repeat every seven numbers: Light8 and Light15 are both neutral.
  EXPECT_EQ(table_style_palette("TableStyleLight8"), table_style_palette("TableStyleLight15"));
  EXPECT_EQ(table_style_palette("TableStyleLight8").header_font, Color::automatic());
}

TEST(TableCellStyle, BandsHeaderAndLines) {
  const Workbook wb = vorlane::model::workbook_new();
  const Table t = make_table("TableStyleMedium2");
  const Style head = table_cell_style(wb, 0, t, 0, 1);
  EXPECT_EQ(head.fill.pattern, PatternType::Solid);
  EXPECT_EQ(head.fill.fg, theme(4, 0));
  EXPECT_EQ(head.font.color, theme(0, 0));
  EXPECT_TRUE(head.font.bold);
  EXPECT_EQ(head.borders.bottom.style, BorderStyle::None);  // no header line in Medium 1-7
  // Data rows 0, 2, 4 are banded; 1 and 3 get the (absent) body fill.
  for (std::uint32_t row = 1; row <= 5; ++row) {
    const Style s = table_cell_style(wb, 0, t, row, 0);
    if ((row - 1) % 2 == 0) {
      EXPECT_EQ(s.fill.pattern, PatternType::Solid) << row;
      EXPECT_EQ(s.fill.fg, theme(4, 800)) << row;
    } else {
      EXPECT_EQ(s.fill.pattern, PatternType::None) << row;
    }
    EXPECT_FALSE(s.font.bold);
  }
  const Style line = table_cell_style(wb, 0, make_table("TableStyleMedium9"), 0, 0);
  EXPECT_EQ(line.borders.bottom, (vorlane::model::BorderLine{BorderStyle::Thin, theme(4, 400)}));
  // Medium 8 and up has a border colour, but only Light styles line the last row.
  EXPECT_EQ(table_cell_style(wb, 0, make_table("TableStyleMedium9"), 6, 0).borders.bottom.style, BorderStyle::None);
  const Style last_light = table_cell_style(wb, 0, make_table("TableStyleLight9"), 6, 0);
  EXPECT_EQ(last_light.borders.bottom, (vorlane::model::BorderLine{BorderStyle::Thin, theme(4, 0)}));
}

TEST(TableCellStyle, BandedColumnsAndPlainBody) {
  const Workbook wb = vorlane::model::workbook_new();
  Table t = make_table("TableStyleDark3");
  t.banded_rows = false;
  t.banded_cols = true;
  EXPECT_EQ(table_cell_style(wb, 0, t, 2, 0).fill.fg, theme(5, -250));
  EXPECT_EQ(table_cell_style(wb, 0, t, 2, 1).fill.fg, theme(5, 0));
  t.banded_cols = false;
  EXPECT_EQ(table_cell_style(wb, 0, t, 1, 0).fill.fg, theme(5, 0));
  EXPECT_EQ(table_cell_style(wb, 0, t, 2, 0).fill.fg, theme(5, 0));
  // Dark body text is light, unless the name lacks the full prefix.
  EXPECT_EQ(table_cell_style(wb, 0, t, 2, 0).font.color, theme(0, 0));
  t.style = "Dark3";
  EXPECT_EQ(table_cell_style(wb, 0, t, 2, 0).fill.fg, theme(5, 0));
  EXPECT_TRUE(table_cell_style(wb, 0, t, 2, 0).font.color.is_auto());
}

TEST(TableCellStyle, TotalsAndEdgeColumns) {
  const Workbook wb = vorlane::model::workbook_new();
  Table t = make_table("TableStyleMedium2", true);
  t.first_col = true;
  const Style total = table_cell_style(wb, 0, t, 6, 1);
  EXPECT_TRUE(total.font.bold);
  EXPECT_EQ(total.borders.top, (vorlane::model::BorderLine{BorderStyle::Double, theme(4, 0)}));
  EXPECT_EQ(total.fill.pattern, PatternType::None);
  EXPECT_TRUE(table_cell_style(wb, 0, t, 3, 0).font.bold);
  EXPECT_FALSE(table_cell_style(wb, 0, t, 3, 1).font.bold);
}

TEST(TableCellStyle, OwnFormattingWins) {
  Workbook wb = vorlane::model::workbook_new();
  Style own = vorlane::model::default_style();
  own.fill.pattern = PatternType::Gray125;
  own.fill.fg = Color::from_rgb(0x112233);
  own.font.color = Color::from_rgb(0xFF0000);
  own.num_fmt = vorlane::core::SharedText("0.00");
  const auto id = vorlane::model::style_table_intern(wb.styles, own);
  auto& sheet = vorlane::model::sheet_make_mut(wb.sheets[0]);
  vorlane::model::sheet_set_cell_style(sheet, 0, 0, id);
  vorlane::model::sheet_set_cell_style(sheet, 1, 0, id);
  Table t = make_table("TableStyleDark2");
  const Style head = table_cell_style(wb, 0, t, 0, 0);
  EXPECT_EQ(head.fill.pattern, PatternType::Gray125);
  EXPECT_EQ(head.font.color, Color::from_rgb(0xFF0000));
  EXPECT_EQ(head.num_fmt.view(), "0.00");
  const Style body = table_cell_style(wb, 0, t, 1, 0);
  EXPECT_EQ(body.fill.fg, Color::from_rgb(0x112233));
  EXPECT_EQ(body.font.color, Color::from_rgb(0xFF0000));
  // A sheet index past the end starts from the default style.
  EXPECT_EQ(table_cell_style(wb, 9, t, 1, 0).fill.fg, theme(4, -250));
}
