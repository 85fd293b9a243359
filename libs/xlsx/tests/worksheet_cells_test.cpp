#include <gtest/gtest.h>

#include "vorlane/xlsx/worksheet_writer.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

std::string sheet_data(const std::string& xml) {
  const auto at = xml.find("<sheetData>");
  const auto end = xml.find("</sheetData>");
  return xml.substr(at + 11, end - at - 11);
}

std::string cells_of(const model::Workbook& wb, PackageWriter& w, std::size_t index = 0) {
  return sheet_data(write_worksheet(wb, index, false, w).xml);
}

std::string cells_of(const model::Workbook& wb) {
  PackageWriter w;
  return cells_of(wb, w);
}

model::Workbook with_styles(std::size_t count) {
  model::Workbook wb = model::workbook_new();
  for (std::size_t i = 1; i < count; ++i) {
    model::Style s = model::default_style();
    s.font.size = float(20 + i);
    model::style_table_intern(wb.styles, s);
  }
  return wb;
}

}  // namespace

TEST(WorksheetCells, ValuesByKind) {
  using E = core::CellError;
  struct Case {
    core::Value value;
    std::string_view cell;
  } cases[] = {
      {core::Value::number(1.5), "<c r=\"A1\"><v>1.5</v></c>"},
      {core::Value::number(-1e20), "<c r=\"A1\"><v>-1E20</v></c>"},
      {core::Value::boolean(true), "<c r=\"A1\" t=\"b\"><v>1</v></c>"},
      {core::Value::boolean(false), "<c r=\"A1\" t=\"b\"><v>0</v></c>"},
      {core::Value::text("x"), "<c r=\"A1\" t=\"s\"><v>0</v></c>"},
      {core::Value::error(E::NA), "<c r=\"A1\" t=\"e\"><v>#N/A</v></c>"},
      {core::Value::error(E::Div0), "<c r=\"A1\" t=\"e\"><v>#DIV/0!</v></c>"},
      {core::Value::error(E::Spill), "<c r=\"A1\" t=\"e\"><v>#VALUE!</v></c>"},
      {core::Value::error(E::Calc), "<c r=\"A1\" t=\"e\"><v>#VALUE!</v></c>"},
      {core::Value::error(E::Circ), "<c r=\"A1\"><v>0</v></c>"},
      {core::Value::error(E::GettingData), "<c r=\"A1\" t=\"e\"><v>#GETTING_DATA</v></c>"},
      {core::Value::array(*core::array_new(1, 2, {core::Value::text("first"), core::Value::number(2)})),
       "<c r=\"A1\" t=\"s\"><v>0</v></c>"},
  };
  for (const auto& c : cases) {
    model::Workbook wb = model::workbook_new();
    put(sheet_at(wb, 0), 0, 0, c.value);
    EXPECT_EQ(cells_of(wb), "<row r=\"1\">" + std::string(c.cell) + "</row>");
  }
}

TEST(WorksheetCells, StylesAndRowRecords) {
  model::Workbook wb = with_styles(6);
  auto& s = sheet_at(wb, 0);
  put(s, 1, 1, {}, 5);
  put(s, 1, 2, {}, 6);  // past the style table: written as style 0
  s.rows[3].hidden = true;
  s.rows[4] = model::LineInfo{};  // nothing set: not written
  s.rows[5].custom = true;
  s.rows[6].outline = 9;
  s.rows[7].style = 2;
  s.rows[8].style = 9;
  s.rows[9] = model::LineInfo{20.5f, false, 0, true, {}, true};
  s.rows[10].size = 20.0f;
  s.rows[1].size = 27.0f;
  EXPECT_EQ(cells_of(wb),
            "<row r=\"2\" ht=\"20.25\"><c r=\"B2\" s=\"5\"/><c r=\"C2\"/></row>"
            "<row r=\"4\" hidden=\"1\"/><row r=\"6\"/><row r=\"7\" outlineLevel=\"7\"/>"
            "<row r=\"8\" s=\"2\" customFormat=\"1\"/><row r=\"9\" s=\"0\" customFormat=\"1\"/>"
            "<row r=\"10\" ht=\"15.38\" customHeight=\"1\" collapsed=\"1\"/><row r=\"11\" ht=\"15\"/>");
}

TEST(WorksheetCells, Formulas) {
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  put_formula(s, 0, 0, "=1+1", core::Value::number(2));
  put_formula(s, 0, 1, "A1&\"<\"", core::Value::text("2<\x01"));
  put_formula(s, 0, 2, "A1>1", core::Value::boolean(true));
  put_formula(s, 0, 3, "1/0", core::Value::error(core::CellError::Div0));
  put_formula(s, 0, 4, "SUM(B7:B9)");
  PackageWriter w;
  EXPECT_EQ(cells_of(wb, w),
            "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c>"
            "<c r=\"B1\" t=\"str\"><f>A1&amp;\"&lt;\"</f><v>2&lt;_x0001_</v></c>"
            "<c r=\"C1\" t=\"b\"><f>A1&gt;1</f><v>1</v></c>"
            "<c r=\"D1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
            "<c r=\"E1\"><f>SUM(B7:B9)</f></c></row>");
  EXPECT_TRUE(w.full_calc_on_load);
  EXPECT_FALSE(w.dynamic_array_metadata_used);
  EXPECT_EQ(w.shared_string_uses, 0u);  // cached texts of formulas stay inline
}

TEST(WorksheetCells, ArrayFormulasAndSpills) {
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  // A spill anchored at A1 over A1:A3; A3 holds only a style, A2's spilled value is typed over in C-column style.
  for (std::uint32_t r = 0; r < 3; ++r) put(s, r, 1, core::Value::number(r + 1));
  put_formula(s, 0, 0, "B1:B3*2",
              core::Value::array(*core::array_new(3, 1, {core::Value::number(2), core::Value::number(4),
                                                         core::Value::number(6)})));
  model::Style bold = model::default_style();
  bold.font.bold = true;
  const auto b = model::style_table_intern(wb.styles, bold);
  put(s, 2, 0, {}, b);
  s.spill_ranges[{0, 0}] = {{0, 0}, {2, 0}};
  s.spilled_values[{1, 0}] = core::Value::number(4);
  s.spilled_values[{2, 0}] = core::Value::number(6);
  // A spill whose second cell the user typed over keeps the typed value.
  put_formula(s, 5, 0, "SEQUENCE(2)", core::Value::number(1));
  put(s, 6, 0, core::Value::text("typed"));
  s.spill_ranges[{5, 0}] = {{5, 0}, {6, 0}};
  s.spilled_values[{6, 0}] = core::Value::number(2);
  // A legacy array formula over D1:E2, and a formula that needs the array form in D4.
  put_formula(s, 0, 3, "B1:B2*2", core::Value::number(2), core::RangeRef{{0, 3}, {1, 4}});
  put_formula(s, 3, 3, "SUM(B1:B3*B1:B3)", core::Value::number(14));
  PackageWriter w;
  EXPECT_EQ(cells_of(wb, w),
            "<row r=\"1\"><c r=\"A1\" cm=\"1\"><f t=\"array\" ref=\"A1:A3\">B1:B3*2</f><v>2</v></c>"
            "<c r=\"B1\"><v>1</v></c><c r=\"D1\"><f t=\"array\" ref=\"D1:E2\">B1:B2*2</f><v>2</v></c></row>"
            "<row r=\"2\"><c r=\"A2\"><v>4</v></c><c r=\"B2\"><v>2</v></c></row>"
            "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>6</v></c><c r=\"B3\"><v>3</v></c></row>"
            "<row r=\"4\"><c r=\"D4\" cm=\"1\"><f t=\"array\" ref=\"D4\">SUM(B1:B3*B1:B3)</f><v>14</v></c></row>"
            "<row r=\"6\"><c r=\"A6\" cm=\"1\"><f t=\"array\" ref=\"A6:A7\">_xlfn.SEQUENCE(2)</f><v>1</v></c></row>"
            "<row r=\"7\"><c r=\"A7\" t=\"s\"><v>0</v></c></row>");
  EXPECT_TRUE(w.dynamic_array_metadata_used);
  EXPECT_FALSE(w.full_calc_on_load);

  // Spilled cells count for the dimension.
  s.spill_ranges[{5, 0}] = {{5, 0}, {9, 5}};
  s.spilled_values[{9, 5}] = core::Value::number(9);
  PackageWriter w2;
  EXPECT_NE(write_worksheet(wb, 0, false, w2).xml.find("<dimension ref=\"A1:F10\"/>"), std::string::npos);
}

TEST(WorksheetCells, PicturesInCells) {
  model::Workbook wb = with_styles(4);
  auto shared = core::make_rc<model::CellPicture>(model::CellPicture{"image/png", "", {}});
  auto other = core::make_rc<model::CellPicture>(model::CellPicture{"image/png", "", {}});
  auto& s0 = sheet_at(wb, 0);
  put(s0, 1, 1, core::Value::error(core::CellError::Value), 3);
  s0.cell_pictures[{1, 1}] = shared;
  s0.cell_pictures[{0, 4}] = other;  // no stored cell
  auto& s1 = add_sheet(wb, "Two");
  s1.cell_pictures[{0, 0}] = shared;
  PackageWriter w;
  EXPECT_EQ(cells_of(wb, w, 0),
            "<row r=\"1\"><c r=\"E1\" t=\"e\" vm=\"1\"><v>#VALUE!</v></c></row>"
            "<row r=\"2\"><c r=\"B2\" s=\"3\" t=\"e\" vm=\"2\"><v>#VALUE!</v></c></row>");
  EXPECT_EQ(cells_of(wb, w, 1), "<row r=\"1\"><c r=\"A1\" t=\"e\" vm=\"2\"><v>#VALUE!</v></c></row>");
  ASSERT_EQ(w.cell_pictures.size(), 2u);
  EXPECT_TRUE(w.cell_pictures[0].ptr_eq(other));
  EXPECT_TRUE(w.cell_pictures[1].ptr_eq(shared));
}

TEST(WorksheetCells, RowsFlushToTheSinkUnchanged) {
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  for (std::uint32_t r = 0; r < 40000; r += 3)
    for (std::uint32_t c = 0; c < 6; ++c) put(s, r, c, c % 2 ? core::Value::text("t" + std::to_string(r % 97)) : core::Value::number(r * 0.5 + c));
  PackageWriter w1, w2;
  const std::string whole = write_worksheet(wb, 0, true, w1).xml;
  PartDeflater sink("x");
  write_worksheet_to(wb, 0, true, w2, sink);
  PackagePart part = sink.finish();
  EXPECT_EQ(part.size, whole.size());
  EXPECT_EQ(part.deflated, deflate_part("x", whole).deflated);
  EXPECT_GT(whole.size(), std::size_t{1} << 20);
}
