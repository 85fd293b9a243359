// Read -> write -> read: what the reader takes from a workbook file comes back
// the same after this writer saves it. Fixtures written by LibreOffice and
// Gnumeric, and a workbook built here with the features they lack.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "vorlane/model/cell_store.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

std::string fixture(std::string_view name) {
  std::ifstream in(std::string(VORLANE_TEST_DATA) + "/" + std::string(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

model::Workbook read(const std::string& bytes) {
  auto r = read_xlsx(bytes);
  EXPECT_TRUE(r) << (r ? "" : r.error().text());
  if (!r) return {};
  EXPECT_TRUE(r->warnings.empty()) << r->warnings[0];
  return std::move(r->workbook);
}

void expect_same_cells(const model::Workbook& a, const model::Sheet& sa, const model::Workbook& b,
                       const model::Sheet& sb) {
  EXPECT_EQ(sa.cells.len(), sb.cells.len()) << sa.name;
  model::cell_store_for_each(sa.cells, [&](std::uint32_t row, std::uint32_t col, const model::Cell& ca) {
    const std::string at = sa.name + "!" + core::write_cell_a1({row, col});
    const model::Cell* cb = model::cell_store_get(sb.cells, row, col);
    if (!cb) {
      ADD_FAILURE() << at << " is missing";
      return;
    }
    EXPECT_TRUE(model::value_bits_eq(ca.value, cb->value)) << at;
    EXPECT_EQ(bool(ca.formula), bool(cb->formula)) << at;
    if (ca.formula && cb->formula) {
      EXPECT_EQ(ca.formula->text, cb->formula->text) << at;
      EXPECT_EQ(ca.formula->array, cb->formula->array) << at;
    }
    EXPECT_TRUE(model::style_by_id(a.styles, ca.style) == model::style_by_id(b.styles, cb->style)) << at;
  });
}

void expect_same_workbook(const model::Workbook& a, const model::Workbook& b) {
  ASSERT_EQ(a.sheets.size(), b.sheets.size());
  EXPECT_EQ(a.names, b.names);
  EXPECT_EQ(a.date_system, b.date_system);
  EXPECT_EQ(a.calc, b.calc);
  EXPECT_EQ(a.props, b.props);
  EXPECT_EQ(a.active_sheet, b.active_sheet);
  EXPECT_EQ(a.protected_structure, b.protected_structure);
  EXPECT_EQ(a.structure_password, b.structure_password);
  for (std::size_t i = 0; i < a.sheets.size(); ++i) {
    const model::Sheet& sa = *a.sheets[i];
    const model::Sheet& sb = *b.sheets[i];
    SCOPED_TRACE(sa.name);
    EXPECT_EQ(sa.name, sb.name);
    EXPECT_EQ(sa.visibility, sb.visibility);
    expect_same_cells(a, sa, b, sb);
    EXPECT_EQ(sa.rows, sb.rows);
    EXPECT_EQ(sa.cols, sb.cols);
    EXPECT_EQ(sa.default_col_width, sb.default_col_width);
    EXPECT_EQ(sa.default_row_height, sb.default_row_height);
    EXPECT_EQ(sa.merges, sb.merges);
    EXPECT_EQ(sa.freeze, sb.freeze);
    EXPECT_EQ(sa.tab_color, sb.tab_color);
    EXPECT_EQ(sa.show_gridlines, sb.show_gridlines);
    EXPECT_EQ(sa.show_headings, sb.show_headings);
    EXPECT_EQ(sa.show_formulas, sb.show_formulas);
    EXPECT_EQ(sa.show_zeros, sb.show_zeros);
    EXPECT_EQ(sa.right_to_left, sb.right_to_left);
    EXPECT_EQ(sa.zoom, sb.zoom);
    EXPECT_EQ(sa.view, sb.view);
    EXPECT_EQ(sa.view_active, sb.view_active);
    EXPECT_EQ(sa.view_top_left, sb.view_top_left);
    EXPECT_EQ(sa.hyperlinks, sb.hyperlinks);
    EXPECT_EQ(sa.print, sb.print);
  }
}

}  // namespace

TEST(RoundTrip, OtherProgramsFixtures) {
  for (std::string_view name : {"lo_basic.xlsx", "lo_1904.xlsx", "gnumeric_view.xlsx"}) {
    SCOPED_TRACE(name);
    const model::Workbook first = read(fixture(name));
    ASSERT_FALSE(first.sheets.empty());
    const std::string saved = written(first);
    const model::Workbook second = read(saved);
    expect_same_workbook(first, second);
    // Saving what was read back gives the same bytes again.
    EXPECT_EQ(written(second), saved);
  }
}

TEST(RoundTrip, BuiltWorkbook) {
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  s.name = "Q1 Data";
  put(s, 0, 0, core::Value::text("Label"));
  put(s, 0, 1, core::Value::number(0.1 + 0.2));
  put(s, 1, 0, core::Value::boolean(false));
  put(s, 1, 1, core::Value::error(core::CellError::Ref));
  put(s, 2, 0, core::Value::text(" two\nlines_x0041_ "));
  put_formula(s, 3, 0, "SUM(B1:B2)", core::Value::number(0.30000000000000004));
  put_formula(s, 3, 1, "B1:B2*2", core::Value::number(0.6), core::RangeRef{{3, 1}, {4, 1}});
  put_formula(s, 5, 0, "XLOOKUP(A1,A1:A3,B1:B3)", core::Value::error(core::CellError::NA));
  put_formula(s, 5, 1, "LET(x,2,x*3)", core::Value::number(6));
  s.rows[0] = model::LineInfo{27.0f, false, 1, false, {}, true};
  s.rows[7].hidden = true;
  s.cols[1] = model::LineInfo{100.0f, false, 0, false, {}, false};  // a column keeps no custom flag in the file
  s.cols[3].hidden = true;
  s.default_row_height = 24;
  s.default_col_width = 72;
  s.merges = {{{10, 0}, {11, 2}}};
  s.freeze = std::pair<std::uint32_t, std::uint32_t>{1, 1};
  s.view_active = {4, 3};
  s.view_top_left = {9, 2};
  s.zoom = 85;
  s.show_gridlines = false;
  s.tab_color = model::Color::from_rgb(0x336699);
  s.hyperlinks[{0, 0}] = {"https://example.com/a?b=1#frag", std::string("tip"), true};
  s.hyperlinks[{1, 0}] = {"'Other'!A1", std::nullopt, false};
  s.print.orientation = model::Orientation::Landscape;
  s.print.paper = "A4";
  s.print.margins = {0.5f, 0.5f, 1.0f, 1.0f, 0.25f, 0.25f};
  s.print.scale = 80;
  s.print.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
  s.print.gridlines = true;
  s.print.center_h = true;
  s.print.header = "&LLeft&CPage &P&R&D";
  s.print.different_first = true;
  s.print.first_footer = "first";
  s.print.row_breaks = {10, 20};
  s.print.col_breaks = {3};
  s.print.print_area = core::RangeRef{{0, 0}, {19, 3}};
  s.print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 1};
  s.print.title_cols = std::pair<std::uint32_t, std::uint32_t>{0, 0};
  auto& other = add_sheet(wb, "Other");
  other.visibility = model::SheetVisibility::Hidden;
  put(other, 0, 0, core::Value::number(-1e-300));
  add_sheet(wb, "Third").view = model::SheetViewMode::PageLayout;
  wb.names = {{"Rate", std::nullopt, "0.05", "", false}, {"Local", 1u, "Other!$A$1", "note", true}};
  wb.date_system = model::DateSystem::D1904;
  wb.calc.mode = model::CalcMode::Manual;
  wb.calc.iterative = true;
  wb.calc.max_iterations = 50;
  wb.calc.max_change = 0.01;
  wb.props = {"Title", "Subject", "Author", "Company", "k1", "Description"};
  wb.active_sheet = 2;

  const model::Workbook back = read(written(wb));
  expect_same_workbook(wb, back);
}
