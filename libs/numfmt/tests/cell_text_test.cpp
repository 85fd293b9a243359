#include <gtest/gtest.h>

#include "vorlane/model/cell.hpp"
#include "vorlane/numfmt/cell_text.hpp"

using namespace vorlane;
using namespace vorlane::numfmt;
using core::Value;

namespace {

model::StyleId add_style(model::Workbook& wb, std::string_view code) {
  model::Style s = model::default_style();
  s.num_fmt = core::SharedText(code);
  return model::style_table_intern(wb.styles, std::move(s));
}

void put(model::Sheet& sh, std::uint32_t r, std::uint32_t c, Value v, model::StyleId style) {
  model::sheet_set_cell(sh, r, c, model::Cell{std::move(v), {}, style});
}

}  // namespace

TEST(CellDisplayText, GoverningStyle) {
  model::Workbook wb = model::workbook_new();
  const auto pct = add_style(wb, "0.0%");
  const auto fixed = add_style(wb, "0.00");
  model::Sheet& sh = model::sheet_make_mut(wb.sheets[0]);
  sh.rows[1].style = pct;
  sh.cols[3].style = fixed;
  put(sh, 1, 0, Value::number(0.5), 0);     // stored with style 0 in a styled row: style 0 wins
  put(sh, 2, 3, Value::number(0.5), fixed);
  put(sh, 4, 3, Value::number(2), 999);      // past the end of the table: style 0
  sh.spilled_values[{1, 1}] = Value::number(0.25);  // empty position in the styled row
  sh.spilled_values[{5, 3}] = Value::number(7);     // empty position in the styled column

  struct Case { std::uint32_t r, c; std::string want; };
  const Case cases[] = {
      {1, 0, "0.5"}, {1, 1, "25.0%"}, {2, 3, "0.50"}, {4, 3, "2"}, {5, 3, "7.00"}, {9, 9, ""}, {1, 5, ""},
  };
  StyleFormats formats(wb);
  for (const auto& c : cases) {
    EXPECT_EQ(cell_display_text(wb, sh, c.r, c.c), c.want) << c.r << "," << c.c;
    EXPECT_EQ(cell_display_text(formats, sh, c.r, c.c), c.want) << c.r << "," << c.c;
  }
}

TEST(CellDisplayText, DateSystemFillAndKinds) {
  model::Workbook wb = model::workbook_new();
  const auto date = add_style(wb, "yyyy-mm-dd");
  const auto fill = add_style(wb, "\"$\"* 0.00");
  const auto euro_fill = add_style(wb, "\u20ac*x0");
  model::Sheet& sh = model::sheet_make_mut(wb.sheets[0]);
  put(sh, 0, 0, Value::number(0), date);
  put(sh, 0, 1, Value::number(5), fill);
  put(sh, 0, 2, Value::number(5), euro_fill);
  put(sh, 0, 3, Value::text("abc"), fill);
  put(sh, 0, 4, Value::boolean(true), date);
  put(sh, 0, 5, Value::error(core::CellError::Div0), date);
  EXPECT_EQ(cell_display_text(wb, sh, 0, 0), "1900-01-00");
  EXPECT_EQ(cell_display_text(wb, sh, 0, 1), "$ 5.00");   // the fill shows as one space
  EXPECT_EQ(cell_display_text(wb, sh, 0, 2), "\u20ac 5");
  EXPECT_EQ(cell_display_text(wb, sh, 0, 3), "abc");
  EXPECT_EQ(cell_display_text(wb, sh, 0, 4), "TRUE");
  EXPECT_EQ(cell_display_text(wb, sh, 0, 5), "#DIV/0!");
  wb.date_system = model::DateSystem::D1904;
  EXPECT_EQ(cell_display_text(wb, sh, 0, 0), "1904-01-01");
  StyleFormats formats(wb);
  EXPECT_EQ(cell_display_text(formats, sh, 0, 0), "1904-01-01");
}

TEST(CellDisplayText, FillPositionOutsideTextIsIgnored) {
  FormattedValue v;
  v.text = "\u20ac5";
  v.fill = U'-';
  v.fill_position = 1;  // inside the euro sign's bytes
  EXPECT_EQ(display_text(v), "\u20ac5");
  v.fill_position = 9;
  EXPECT_EQ(display_text(v), "\u20ac5");
  v.fill_position = 4;
  EXPECT_EQ(display_text(v), "\u20ac5 ");
}

TEST(StyleFormats, ResolvesOncePerStyle) {
  model::Workbook wb = model::workbook_new();
  const auto a = add_style(wb, "0.000");
  StyleFormats formats(wb);
  const NumberFormat* first = &formats.format_of(a);
  EXPECT_EQ(&formats.format_of(a), first);
  EXPECT_EQ(first->code, "0.000");
  EXPECT_EQ(&formats.format_of(12345), &formats.format_of(0));
  EXPECT_TRUE(formats.format_of(0).is_general);

  model::Workbook bare = model::workbook_new();
  bare.styles.styles.clear();  // no styles at all: the default style's format
  StyleFormats none(bare);
  EXPECT_TRUE(none.format_of(3).is_general);
  model::Sheet& sh = model::sheet_make_mut(bare.sheets[0]);
  put(sh, 0, 0, Value::number(1.5), 3);
  EXPECT_EQ(cell_display_text(bare, sh, 0, 0), "1.5");
  EXPECT_EQ(cell_display_text(none, sh, 0, 0), "1.5");
}
