#include <gtest/gtest.h>

#include "vorlane/xlsx/worksheet_writer.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

std::string sheet_xml(const model::Workbook& wb, std::size_t index = 0, bool selected = false) {
  PackageWriter w;
  return write_worksheet(wb, index, selected, w).xml;
}

// The text from the opening of `element` to its end.
std::string element(const std::string& xml, std::string_view name) {
  const auto at = xml.find("<" + std::string(name));
  if (at == std::string::npos) return "<none>";
  const auto close = xml.find("</" + std::string(name) + ">", at);
  const auto self = xml.find("/>", at);
  const auto gt = xml.find('>', at);
  if (self != std::string::npos && self + 1 == gt) return xml.substr(at, self + 2 - at);
  return xml.substr(at, close + name.size() + 3 - at);
}

}  // namespace

TEST(WorksheetWriter, NewEmptySheet) {
  model::Workbook wb = model::workbook_new();
  EXPECT_EQ(sheet_xml(wb, 0, true),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<dimension ref=\"A1\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
            "<selection activeCell=\"A1\" sqref=\"A1\"/></sheetView></sheetViews>"
            "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData></sheetData>"
            "<pageMargins left=\"0.699999988079071\" right=\"0.699999988079071\" top=\"0.75\" bottom=\"0.75\" "
            "header=\"0.30000001192092896\" footer=\"0.30000001192092896\"/>"
            "<pageSetup orientation=\"portrait\"/></worksheet>");
  PackageWriter w;
  auto past = write_worksheet(wb, 1, false, w);
  EXPECT_EQ(past.xml, "");
  EXPECT_TRUE(past.rels.empty());
}

TEST(WorksheetWriter, SheetProperties) {
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  s.tab_color = model::Color::from_theme(4, -250);
  EXPECT_EQ(element(sheet_xml(wb), "sheetPr"), "<sheetPr><tabColor theme=\"4\" tint=\"-0.25\"/></sheetPr>");
  s.tab_color = model::Color::from_rgb(0x00A1B2);
  s.print.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
  EXPECT_EQ(element(sheet_xml(wb), "sheetPr"),
            "<sheetPr><tabColor rgb=\"FF00A1B2\"/><pageSetUpPr fitToPage=\"1\"/></sheetPr>");
}

TEST(WorksheetWriter, Views) {
  struct Case {
    std::uint16_t zoom;
    core::CellRef top_left;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;
    core::CellRef active;
    std::string_view view;
  } cases[] = {
      {100, {}, {}, {}, "<sheetView workbookViewId=\"0\"><selection activeCell=\"A1\" sqref=\"A1\"/>"},
      {5, {}, {}, {}, "<sheetView workbookViewId=\"0\">"},
      {500, {}, {}, {}, "<sheetView workbookViewId=\"0\">"},
      {10, {}, {}, {}, "<sheetView zoomScale=\"10\" zoomScaleNormal=\"10\" workbookViewId=\"0\">"},
      {400, {}, {}, {}, "<sheetView zoomScale=\"400\" zoomScaleNormal=\"400\" workbookViewId=\"0\">"},
      {100, {9, 2}, {}, {11, 3},
       "<sheetView topLeftCell=\"C10\" workbookViewId=\"0\"><selection activeCell=\"D12\" sqref=\"D12\"/>"},
      {100, {9, 2}, std::pair{2u, 1u}, {11, 3},
       "<sheetView workbookViewId=\"0\"><pane xSplit=\"1\" ySplit=\"2\" topLeftCell=\"C10\" activePane=\"bottomRight\" "
       "state=\"frozen\"/><selection pane=\"bottomRight\" activeCell=\"D12\" sqref=\"D12\"/>"},
      {100, {}, std::pair{3u, 0u}, {},
       "<sheetView workbookViewId=\"0\"><pane ySplit=\"3\" topLeftCell=\"A4\" activePane=\"bottomLeft\" "
       "state=\"frozen\"/><selection pane=\"bottomLeft\" activeCell=\"A1\" sqref=\"A1\"/>"},
      {100, {}, std::pair{0u, 2u}, {},
       "<sheetView workbookViewId=\"0\"><pane xSplit=\"2\" topLeftCell=\"C1\" activePane=\"topRight\" "
       "state=\"frozen\"/><selection pane=\"topRight\" activeCell=\"A1\" sqref=\"A1\"/>"},
      {100, {4, 4}, std::pair{0u, 0u}, {},
       "<sheetView workbookViewId=\"0\"><selection activeCell=\"A1\" sqref=\"A1\"/>"},
  };
  for (const auto& c : cases) {
    model::Workbook wb = model::workbook_new();
    auto& s = sheet_at(wb, 0);
    s.zoom = c.zoom;
    s.view_top_left = c.top_left;
    s.freeze = c.freeze;
    s.view_active = c.active;
    EXPECT_NE(sheet_xml(wb).find(c.view), std::string::npos) << c.view << "\n" << sheet_xml(wb);
  }

  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  s.show_gridlines = false;
  s.show_headings = false;
  s.show_formulas = true;
  s.show_zeros = false;
  s.right_to_left = true;
  s.view = model::SheetViewMode::PageBreakPreview;
  s.zoom = 60;
  EXPECT_NE(sheet_xml(wb, 0, true)
                .find("<sheetView tabSelected=\"1\" showGridLines=\"0\" showRowColHeaders=\"0\" showFormulas=\"1\" "
                      "showZeros=\"0\" rightToLeft=\"1\" view=\"pageBreakPreview\" zoomScale=\"60\" "
                      "zoomScaleNormal=\"60\" workbookViewId=\"0\">"),
            std::string::npos);
}

TEST(WorksheetWriter, WidthsAndHeightsInTheFileUnits) {
  struct Width {
    double pixels;
    double chars;
  } widths[] = {{64, 9.140625},  {100, 14.28125},  {10, 1.359375},        {0, 0},
                {-5, 0},         {7, 0.9296875},    {12, 1.7109375},       {13, 1.8515625},
                {64.5, 9.28125}, {1790, 255.64453125}, {5000, 255.64453125}};
  for (const auto& c : widths) {
    EXPECT_EQ(column_width_chars(c.pixels), c.chars) << c.pixels;
    // What is written reads back as the same whole number of pixels.
    const double w = c.chars;
    if (c.pixels >= 0 && c.pixels <= 1785) {
      EXPECT_EQ(std::trunc(((std::min(w, 255.0) * 256 + 18) / 256) * 7), std::round(c.pixels)) << c.pixels;
    }
  }
  struct Height {
    double pixels;
    double points;
  } heights[] = {{20, 15}, {27, 20.25}, {20.5, 15.38}, {0, 0}, {-3, 0}, {546, 409.5}};
  for (const auto& c : heights) EXPECT_EQ(row_height_points(c.pixels), c.points) << c.pixels;
}

TEST(WorksheetWriter, SheetFormat) {
  struct Case {
    float col_width, row_height;
    std::uint8_t row_outline, col_outline;
    std::string_view text;
  } cases[] = {
      {64, 20, 0, 0, "<sheetFormatPr defaultRowHeight=\"15\"/>"},
      {72, 20, 0, 0, "<sheetFormatPr defaultColWidth=\"10.28125\" defaultRowHeight=\"15\"/>"},
      {64, 24, 0, 0, "<sheetFormatPr defaultRowHeight=\"18\" customHeight=\"1\"/>"},
      {64, 20, 2, 9, "<sheetFormatPr defaultRowHeight=\"15\" outlineLevelRow=\"2\" outlineLevelCol=\"7\"/>"},
  };
  for (const auto& c : cases) {
    model::Workbook wb = model::workbook_new();
    auto& s = sheet_at(wb, 0);
    s.default_col_width = c.col_width;
    s.default_row_height = c.row_height;
    if (c.row_outline) s.rows[4].outline = c.row_outline;
    if (c.col_outline) s.cols[4].outline = c.col_outline;
    EXPECT_EQ(element(sheet_xml(wb), "sheetFormatPr"), c.text);
  }
}

TEST(WorksheetWriter, ColumnSpans) {
  model::Workbook wb = model::workbook_new();
  model::style_table_intern(wb.styles, [] {
    model::Style s = model::default_style();
    s.font.bold = true;
    return s;
  }());
  auto& s = sheet_at(wb, 0);
  for (std::uint32_t c = 1; c <= 3; ++c) s.cols[c] = model::LineInfo{100.0f, false, 0, false, {}, true};
  s.cols[4].style = 1;
  s.cols[6] = model::LineInfo{std::nullopt, true, 9, true, 7u, false};  // style past the table
  s.cols[8].custom = true;
  s.cols[10].custom = true;
  s.cols[20000].hidden = true;  // past the last column
  EXPECT_EQ(element(sheet_xml(wb), "cols"),
            "<cols><col min=\"2\" max=\"4\" width=\"14.28125\" customWidth=\"1\"/>"
            "<col min=\"5\" max=\"5\" width=\"9.140625\" style=\"1\"/>"
            "<col min=\"7\" max=\"7\" width=\"9.140625\" style=\"0\" hidden=\"1\" outlineLevel=\"7\" collapsed=\"1\"/>"
            "<col min=\"9\" max=\"9\" width=\"9.140625\"/><col min=\"11\" max=\"11\" width=\"9.140625\"/></cols>");
  EXPECT_EQ(element(sheet_xml(model::workbook_new()), "cols"), "<none>");
}

TEST(WorksheetWriter, Merges) {
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  s.merges = {{{0, 0}, {1, 1}}, {{2, 2}, {2, 2}}, {{0, 3}, {4, 3}}};
  EXPECT_EQ(element(sheet_xml(wb), "mergeCells"),
            "<mergeCells count=\"2\"><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"D1:D5\"/></mergeCells>");
  s.merges = {{{2, 2}, {2, 2}}};
  EXPECT_EQ(element(sheet_xml(wb), "mergeCells"), "<none>");
}

TEST(WorksheetWriter, Hyperlinks) {
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  s.hyperlinks[{0, 0}] = {"https://example.com/a?x=1&y=2#part", "Go \"there\"", false};
  s.hyperlinks[{1, 0}] = {"#Sheet2!A1", std::nullopt, false};
  s.hyperlinks[{2, 0}] = {"MAILTO:someone@example.com", "", false};
  s.hyperlinks[{3, 0}] = {"\\\\server\\share\\f.xlsx", std::nullopt, false};
  s.hyperlinks[{4, 0}] = {"Sheet2!A1", std::nullopt, false};
  s.hyperlinks[{5, 0}] = {"   ", std::nullopt, true};
  s.hyperlinks[{6, 0}] = {" local.xlsx ", std::nullopt, true};
  s.hyperlinks[{7, 0}] = {"file:#x", std::nullopt, false};
  PackageWriter w;
  auto out = write_worksheet(wb, 0, false, w);
  EXPECT_EQ(element(out.xml, "hyperlinks"),
            "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rId1\" location=\"part\" tooltip=\"Go &quot;there&quot;\"/>"
            "<hyperlink ref=\"A2\" location=\"Sheet2!A1\" display=\"Sheet2!A1\"/>"
            "<hyperlink ref=\"A3\" r:id=\"rId2\" tooltip=\"\"/>"
            "<hyperlink ref=\"A4\" r:id=\"rId3\"/>"
            "<hyperlink ref=\"A5\" location=\"Sheet2!A1\" display=\"Sheet2!A1\"/>"
            "<hyperlink ref=\"A7\" r:id=\"rId4\"/>"
            "<hyperlink ref=\"A8\" r:id=\"rId5\" location=\"x\"/></hyperlinks>");
  ASSERT_EQ(out.rels.size(), 5u);
  const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
  EXPECT_EQ(out.rels[0], (Relationship{"rId1", type, "https://example.com/a?x=1&y=2", true}));
  EXPECT_EQ(out.rels[1].target, "MAILTO:someone@example.com");
  EXPECT_EQ(out.rels[2].target, "\\\\server\\share\\f.xlsx");
  EXPECT_EQ(out.rels[3].target, "local.xlsx");
  EXPECT_EQ(out.rels[4].target, "file:");
  // The order of elements: hyperlinks after the merges, before the margins.
  EXPECT_NE(out.xml.find("</sheetData><hyperlinks>"), std::string::npos);
  EXPECT_NE(out.xml.find("</hyperlinks><pageMargins"), std::string::npos);

  // The sheet's relationship part goes into the package.
  const std::string bytes = written(wb);
  EXPECT_NE(part_text(bytes, "xl/worksheets/_rels/sheet1.xml.rels")
                .find("<Relationship Id=\"rId1\" Type=\"" + type +
                      "\" Target=\"https://example.com/a?x=1&amp;y=2\" TargetMode=\"External\"/>"),
            std::string::npos);

  s.hyperlinks.clear();
  s.hyperlinks[{0, 0}] = {" ", std::nullopt, false};
  EXPECT_EQ(element(sheet_xml(wb), "hyperlinks"), "<none>");
  EXPECT_EQ(part_text(written(wb), "xl/worksheets/_rels/sheet1.xml.rels"), "<none>");
}
