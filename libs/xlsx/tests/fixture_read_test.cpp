// Workbooks written by LibreOffice and Gnumeric, read end to end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "vorlane/model/cell_store.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

namespace {

std::string fixture(std::string_view name) {
  std::ifstream in(std::string(VORLANE_TEST_DATA) + "/" + std::string(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

XlsxRead read_fixture(std::string_view name) {
  auto r = read_xlsx(fixture(name));
  EXPECT_TRUE(r) << (r ? "" : r.error().text());
  return r ? std::move(*r) : XlsxRead{};
}

const model::Cell& cell(const model::Sheet& s, std::string_view a1) {
  static const model::Cell kNone;
  auto ref = core::parse_cell_a1(a1);
  const model::Cell* c = ref ? model::cell_store_get(s.cells, ref->row, ref->col) : nullptr;
  return c ? *c : kNone;
}

const model::Style& style_of(const model::Workbook& wb, const model::Sheet& s, std::string_view a1) {
  return model::style_by_id(wb.styles, cell(s, a1).style);
}

std::string formula_of(const model::Sheet& s, std::string_view a1) {
  const model::Cell& c = cell(s, a1);
  return c.formula ? c.formula->text : "";
}

}  // namespace

TEST(LibreOfficeFixture, SheetsNamesAndProperties) {
  const XlsxRead r = read_fixture("lo_basic.xlsx");
  const model::Workbook& wb = r.workbook;
  EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
  ASSERT_EQ(wb.sheets.size(), 3u);
  EXPECT_EQ(wb.sheets[0]->name, "Values");
  EXPECT_EQ(wb.sheets[1]->name, "My Sheet");
  EXPECT_EQ(wb.sheets[2]->name, "Hidden");
  EXPECT_EQ(wb.sheets[2]->visibility, model::SheetVisibility::Hidden);
  EXPECT_EQ(wb.active_sheet, 0u);
  EXPECT_FALSE(wb.date1904());

  ASSERT_EQ(wb.names.size(), 2u);
  EXPECT_EQ(wb.names[0].name, "Rate");
  EXPECT_EQ(wb.names[0].formula, "0.07");
  EXPECT_EQ(wb.names[1].name, "Total");
  EXPECT_EQ(wb.names[1].formula, "Values!$B$4");
  EXPECT_FALSE(wb.names[1].scope);

  EXPECT_EQ(wb.props.title, "Reader fixture");
  EXPECT_EQ(wb.props.subject, "Testing");
  EXPECT_EQ(wb.props.author, "Vorlane Tests");
  EXPECT_EQ(wb.props.keywords, "alpha");
  EXPECT_EQ(wb.props.description, "Small workbook for the reader");
}

TEST(LibreOfficeFixture, ValuesAndStrings) {
  const XlsxRead r = read_fixture("lo_basic.xlsx");
  const model::Sheet& s = *r.workbook.sheets[0];
  EXPECT_EQ(cell(s, "A1").value, core::Value::text("Name"));
  EXPECT_EQ(cell(s, "B2").value, core::Value::number(1.5));
  EXPECT_EQ(cell(s, "C2").value, core::Value::number(45351));  // 2024-02-29
  EXPECT_EQ(cell(s, "B3").value, core::Value::number(-2));
  EXPECT_EQ(cell(s, "C3").value, core::Value::boolean(true));
  EXPECT_EQ(cell(s, "A4").value, core::Value::text("Hello world"));  // three rich-text runs
  EXPECT_EQ(cell(s, "C4").value, core::Value::error(core::CellError::Div0));
  EXPECT_EQ(cell(s, "B5").value, core::Value::number(0.25));
  EXPECT_EQ(cell(s, "A6").value, core::Value::text("two\nlines\nsecond"));
  EXPECT_EQ(cell(s, "B6").value, core::Value::text("xapple"));
  EXPECT_EQ(cell(s, "A8").value, core::Value::text("merged"));
  // Both "apple" cells share one text with the shared-string table.
  EXPECT_TRUE(cell(s, "A2").value.shared_text().ptr_eq(cell(s, "A5").value.shared_text()));
  const model::Sheet& other = *r.workbook.sheets[1];
  EXPECT_EQ(cell(other, "A2").value, core::Value::number(20));
}

TEST(LibreOfficeFixture, Formulas) {
  const XlsxRead r = read_fixture("lo_basic.xlsx");
  const model::Sheet& s = *r.workbook.sheets[0];
  EXPECT_EQ(formula_of(s, "B4"), "SUM(B2:B3)");
  EXPECT_EQ(formula_of(s, "C4"), "1/0");
  EXPECT_EQ(formula_of(s, "C5"), "SUM('My Sheet'!A1:A2)");
  EXPECT_EQ(formula_of(s, "B6"), "\"x\"&A2");
  EXPECT_EQ(formula_of(s, "C6"), "Total*2");
  // LibreOffice's own notations come back in the standard ones.
  EXPECT_EQ(formula_of(s, "D4"), "SUM((B2,B3))");
  EXPECT_EQ(formula_of(s, "D5"), "SUM('Values:My Sheet'!B2:B2)");
  // The array formula keeps its range; the cached result in its other cell is dropped.
  const model::Cell& d2 = cell(s, "D2");
  ASSERT_TRUE(d2.formula);
  EXPECT_EQ(d2.formula->text, "B2:B3*2");
  EXPECT_EQ(d2.formula->array, core::parse_range_a1("D2:D3"));
  EXPECT_EQ(d2.value, core::Value::number(3));
  EXPECT_EQ(model::cell_store_get(s.cells, 2, 3), nullptr);
}

TEST(LibreOfficeFixture, Styles) {
  const XlsxRead r = read_fixture("lo_basic.xlsx");
  const model::Workbook& wb = r.workbook;
  const model::Sheet& s = *wb.sheets[0];
  // Style 0 takes the font of the first cell format.
  EXPECT_EQ(wb.styles.styles[0].font.name, "Arial");
  EXPECT_EQ(wb.styles.styles[0].font.size, 11.0f);

  const model::Style& head = style_of(wb, s, "A1");
  EXPECT_EQ(head.font.name, "Arial");
  EXPECT_TRUE(head.font.bold);
  EXPECT_EQ(head.font.size, 14.0f);
  EXPECT_EQ(head.font.color, model::Color::from_rgb(0xC00000));
  EXPECT_EQ(head.fill.pattern, model::PatternType::Solid);
  EXPECT_EQ(head.fill.fg, model::Color::from_rgb(0xFFFF00));
  EXPECT_EQ(head.borders.bottom.style, model::BorderStyle::Thin);
  EXPECT_EQ(head.borders.bottom.color, model::Color::from_rgb(0x0000FF));
  EXPECT_EQ(head.borders.top.style, model::BorderStyle::None);

  const model::Style& wrap = style_of(wb, s, "D1");
  EXPECT_TRUE(wrap.font.italic);
  EXPECT_EQ(wrap.font.underline, model::Underline::Single);
  EXPECT_EQ(wrap.align.h, model::HAlign::Center);
  EXPECT_EQ(wrap.align.v, model::VAlign::Center);
  EXPECT_TRUE(wrap.align.wrap);

  EXPECT_EQ(style_of(wb, s, "B2").num_fmt, "#,##0.00");
  EXPECT_EQ(style_of(wb, s, "C2").num_fmt, "yyyy\\-mm\\-dd");
  EXPECT_EQ(style_of(wb, s, "B5").num_fmt, "0%");
  EXPECT_EQ(style_of(wb, s, "A2").num_fmt, "General");
  // The same cell format used by B1 and C1 is one style.
  EXPECT_EQ(cell(s, "B1").style, cell(s, "A1").style);
}

TEST(LibreOfficeFixture, GeometryMergesAndTab) {
  const XlsxRead r = read_fixture("lo_basic.xlsx");
  const model::Sheet& s = *r.workbook.sheets[0];
  EXPECT_EQ(s.default_row_height, float(12.8 * 4 / 3));
  EXPECT_EQ(s.default_col_width, 73.0f);  // 10.4921875 characters
  ASSERT_TRUE(s.cols.contains(0));
  EXPECT_EQ(s.cols.at(0).size, 98.0f);  // 3 cm: 13.94 characters
  ASSERT_TRUE(s.cols.contains(3));
  EXPECT_EQ(s.cols.at(3).size, 146.0f);  // 4.5 cm
  EXPECT_FALSE(s.cols.contains(1));
  ASSERT_TRUE(s.rows.contains(1));
  EXPECT_TRUE(s.rows.at(1).custom);  // 1 cm high, set by hand
  EXPECT_EQ(s.rows.at(1).size, float(28.35 * 4 / 3));
  ASSERT_EQ(s.merges.size(), 1u);
  EXPECT_EQ(s.merges[0], *core::parse_range_a1("A8:B9"));
  EXPECT_EQ(s.tab_color, model::Color::from_rgb(0xFF0000));
  EXPECT_FALSE(r.workbook.sheets[1]->tab_color);
}

TEST(LibreOfficeFixture, PrintSettings) {
  const XlsxRead r = read_fixture("lo_basic.xlsx");
  const model::PrintSettings& p = r.workbook.sheets[0]->print;
  EXPECT_EQ(p.orientation, model::Orientation::Landscape);
  EXPECT_EQ(p.paper, "A4");
  EXPECT_EQ(p.scale, 80);
  EXPECT_FALSE(p.fit_to);
  EXPECT_TRUE(p.gridlines);
  EXPECT_TRUE(p.headings);
  EXPECT_FLOAT_EQ(p.margins[0], 0.39375f);
  EXPECT_FLOAT_EQ(p.margins[1], 0.5f);
  EXPECT_EQ(p.header, "&C&10Quarterly &A");
  EXPECT_EQ(p.footer, "&C&10Page &P");
  EXPECT_EQ(p.print_area, core::parse_range_a1("A1:D20"));
  EXPECT_EQ(p.title_rows, (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_FALSE(p.title_cols);
  EXPECT_FALSE(r.workbook.sheets[1]->print.print_area);
}

TEST(LibreOfficeFixture, DateSystem1904AndOutline) {
  const XlsxRead r = read_fixture("lo_1904.xlsx");
  const model::Workbook& wb = r.workbook;
  EXPECT_TRUE(wb.date1904());
  EXPECT_TRUE(wb.calc.iterative);
  EXPECT_EQ(wb.calc.max_iterations, 50u);
  const model::Sheet& s = *wb.sheets[0];
  EXPECT_EQ(cell(s, "A1").value, core::Value::number(43889));  // 2024-02-29 counted from 1904
  EXPECT_EQ(cell(s, "A2").value, core::Value::number(1));
  EXPECT_EQ(formula_of(s, "C1"), "YEAR(A1)");
  ASSERT_TRUE(s.cols.contains(1));
  EXPECT_TRUE(s.cols.at(1).hidden);
  ASSERT_TRUE(s.rows.contains(1));
  EXPECT_TRUE(s.rows.at(1).hidden);
  EXPECT_EQ(s.rows.at(1).outline, 1);
  EXPECT_EQ(s.rows.at(2).outline, 1);
  EXPECT_EQ(s.print.fit_to, (std::pair<std::uint16_t, std::uint16_t>{1, 2}));
  EXPECT_TRUE(s.print.center_h);
  EXPECT_EQ(s.print.paper, "Letter");
}

TEST(GnumericFixture, FrozenPanesAndView) {
  const XlsxRead r = read_fixture("gnumeric_view.xlsx");
  const model::Workbook& wb = r.workbook;
  ASSERT_EQ(wb.sheets.size(), 2u);
  EXPECT_EQ(wb.active_sheet, 1u);
  const model::Sheet& frozen = *wb.sheets[0];
  EXPECT_EQ(frozen.freeze, (std::pair<std::uint32_t, std::uint32_t>{3, 2}));
  EXPECT_EQ(frozen.view_top_left, (core::CellRef{3, 2}));
  EXPECT_EQ(frozen.view_active, (core::CellRef{5, 3}));
  EXPECT_EQ(frozen.zoom, 120);
  EXPECT_FALSE(frozen.show_gridlines);
  EXPECT_EQ(frozen.tab_color, model::Color::from_rgb(0x00B050));
  const model::Sheet& split = *wb.sheets[1];
  EXPECT_FALSE(split.freeze);
  EXPECT_EQ(split.view_active, (core::CellRef{2, 1}));
  EXPECT_TRUE(split.show_gridlines);
}
