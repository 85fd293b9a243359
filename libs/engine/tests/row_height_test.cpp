#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_support.hpp"
#include "vorlane/engine/cell_text.hpp"
#include "vorlane/engine/row_height.hpp"

using namespace enginetest;

namespace {

struct Book {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sheet() { return mdl::sheet_make_mut(wb.sheets[0]); }
  mdl::StyleId style(float size, bool wrap = false, bool bold = false) {
    mdl::Style st = mdl::default_style();
    st.font.size = size;
    st.font.bold = bold;
    st.align.wrap = wrap;
    return mdl::style_table_intern(wb.styles, std::move(st));
  }
  std::optional<float> height(std::uint32_t row) {
    eng::autofit_row_height(wb, 0, row);
    const auto& rows = wb.sheets[0]->rows;
    auto it = rows.find(row);
    if (it == rows.end()) return std::nullopt;
    return it->second.size ? it->second.size : std::optional<float>(-1.0f);  // -1: a record without size
  }
};

}  // namespace

TEST(RowHeight, Cases) {
  {
    Book b;
    put(b.sheet(), "A1", txt("plain"));
    EXPECT_EQ(b.height(0), std::nullopt);
  }
  {
    Book b;
    put(b.sheet(), "A1", txt("a\nb"));
    EXPECT_EQ(b.height(0), 41.0f);
    put(b.sheet(), "A1", txt("a\r\nb"));
    EXPECT_EQ(b.height(0), 41.0f);
    put(b.sheet(), "A1", txt("a\n"));  // one line: back to the default, record gone
    EXPECT_EQ(b.height(0), std::nullopt);
  }
  {
    Book b;
    put(b.sheet(), "A1", cr::Value(), b.style(20));
    EXPECT_EQ(b.height(0), float(20.0 * 20.0 / 11.0));
  }
  {
    Book b;
    put(b.sheet(), "A1", txt(std::string(400, 'x')), b.style(72, true));
    EXPECT_EQ(b.height(0), 546.0f);
  }
  {
    Book b;
    b.sheet().cols[0].hidden = true;  // a hidden column leaves one pixel per line
    put(b.sheet(), "A1", txt("abcdefghij"), b.style(11, true));
    EXPECT_EQ(b.height(0), 546.0f);
  }
  {
    Book b;
    b.sheet().rows[0].custom = true;
    b.sheet().rows[0].size = 7;
    put(b.sheet(), "A1", txt("a\nb\nc"));
    EXPECT_EQ(b.height(0), 7.0f);
  }
  {
    Book b;
    const mdl::StyleId big = b.style(20);
    put(b.sheet(), "A1", num(5), big);
    ASSERT_TRUE(b.height(0));
    mdl::sheet_remove_cell(b.sheet(), 0, 0);
    EXPECT_EQ(b.height(0), std::nullopt);  // size unset, bare record removed
    b.sheet().rows[0].hidden = true;
    b.sheet().rows[0].size = 40;
    EXPECT_EQ(b.height(0), -1.0f);  // size unset, the hidden record kept
  }
  {
    // Wrapped text over a narrow column takes as many lines as its estimated width needs.
    Book b;
    b.sheet().cols[0].size = 26;  // 20 pixels of room
    const std::string text = "Wide text here";
    put(b.sheet(), "A1", txt(text), b.style(11, true));
    const double lines = std::ceil(eng::estimate_text_width(text, 11, false) / 20.0);
    EXPECT_EQ(b.height(0), float(std::ceil(11.0 * 96 / 72 * 1.22 * lines + 5)));
  }
  {
    Book b;
    eng::autofit_row_height(b.wb, 4, 0);  // no such sheet: nothing
    EXPECT_TRUE(b.wb.sheets[0]->rows.empty());
  }
}

TEST(RowHeight, AffectsRowHeight) {
  Book b;
  const mdl::StyleId big = b.style(12), wrap = b.style(11, true);
  struct Case {
    cr::Value v;
    mdl::StyleId style;
    bool want;
  };
  const Case cases[] = {{txt("x"), 0, false}, {txt("x\ny"), 0, true}, {num(1), big, true},
                        {cr::Value(), wrap, true}, {num(1), 999, false}};
  for (const Case& c : cases) {
    mdl::Cell cell;
    cell.value = c.v;
    cell.style = c.style;
    EXPECT_EQ(eng::cell_affects_row_height(cell, b.wb.styles), c.want);
  }
}

TEST(CellText, EstimateTextWidth) {
  EXPECT_NEAR(eng::estimate_text_width("Wi", 10, false), (0.85 + 0.28) * 10 * 96 / 72, 1e-4);
  EXPECT_NEAR(eng::estimate_text_width("Wi", 10, true), (0.85 + 0.28) * 10 * 1.07 * 96 / 72, 1e-4);
  EXPECT_NEAR(eng::estimate_text_width("\u4e2d", 10, false), 10 * 96.0 / 72, 1e-4);
  EXPECT_EQ(eng::estimate_text_width("", 10, false), 0.0f);
  EXPECT_NEAR(eng::estimate_text_width("A0?", 1, false), (0.65 + 0.56 + 0.52) * 96 / 72, 1e-5);
}

TEST(CellText, HiddenFormulas) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Style hidden = mdl::default_style();
  hidden.protection.hidden = true;
  const mdl::StyleId h = mdl::style_table_intern(wb.styles, hidden);
  mdl::Sheet& sh = mdl::sheet_make_mut(wb.sheets[0]);
  sh.show_formulas = true;
  put_formula(sh, "A1", "1+1", num(2));
  mdl::sheet_set_cell_style(sh, 0, 0, h);
  sh.spill_ranges[{0, 0}] = *cr::parse_range_a1("A1:A3");
  sh.spilled_values[{1, 0}] = num(3);
  EXPECT_EQ(eng::cell_shown_text(wb, sh, 0, 0), "=1+1");  // unprotected: shown
  sh.protection = mdl::SheetProtection{};
  EXPECT_TRUE(eng::is_formula_hidden(wb, sh, 0, 0));
  EXPECT_TRUE(eng::is_formula_hidden(wb, sh, 1, 0));  // inside the anchor's spill
  EXPECT_FALSE(eng::is_formula_hidden(wb, sh, 5, 0));
  EXPECT_EQ(eng::cell_shown_text(wb, sh, 0, 0), "2");
}
