// The drawing of a worksheet: the parts written for its pictures, charts and
// shapes, and the `drawing` elements read back through the sheet's relationships.
#include <gtest/gtest.h>

#include "package_builder.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"
#include "vorlane/xlsx/sheet_objects_write.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

model::Image picture(std::string mime, std::vector<std::uint8_t> data, std::uint32_t row = 0, std::uint32_t col = 0) {
  model::Image i;
  i.mime = std::move(mime);
  i.data = std::move(data);
  i.anchor.cell = {row, col};
  i.anchor.width = 96;
  i.anchor.height = 48;
  return i;
}

std::vector<std::uint8_t> png_bytes() {
  const std::string png = fake_png(4, 2);
  return {png.begin(), png.end()};
}

model::Chart chart(model::ChartKind kind) {
  model::Chart c;
  c.kind = kind;
  c.series.push_back(model::Series{.values = "Sheet1!$A$1:$A$3"});
  c.anchor.width = 300;
  c.anchor.height = 200;
  return c;
}

bool has_entry(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::size_t count_of(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto p = text.find(what); p != std::string_view::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace

TEST(DrawingWrite, NumberingAcrossSheets) {
  model::Workbook wb = model::workbook_new();
  sheet_at(wb, 0).images = {picture("image/jpeg", {0xFF, 0xD8, 0xFF, 0xE0})};
  model::Sheet& second = add_sheet(wb, "Two");
  second.images = {picture("", png_bytes()), picture("image/PNG", png_bytes(), 5, 2)};
  second.charts = {chart(model::ChartKind::ColumnClustered)};
  const std::string bytes = written(wb);
  const auto names = zip_entry_names(bytes);
  for (std::string_view part : {"xl/drawings/drawing1.xml", "xl/drawings/drawing2.xml", "xl/media/image1.jpeg",
                                "xl/media/image2.png", "xl/media/image3.png", "xl/charts/chart1.xml",
                                "xl/drawings/_rels/drawing2.xml.rels"})
    EXPECT_TRUE(has_entry(names, part)) << part;
  EXPECT_EQ(part_text(bytes, "xl/drawings/_rels/drawing2.xml.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/image2.png"/>)"
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/image3.png"/>)"
            R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart" Target="../charts/chart1.xml"/>)"
            "</Relationships>");
  const std::string types = part_text(bytes, "[Content_Types].xml");
  EXPECT_EQ(count_of(types, R"(<Default Extension="png" ContentType="image/png"/>)"), 1u);
  EXPECT_EQ(count_of(types, R"(<Default Extension="jpeg" ContentType="image/jpeg"/>)"), 1u);
  EXPECT_NE(types.find(R"(<Override PartName="/xl/charts/chart1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/>)"),
            std::string::npos);
  EXPECT_NE(types.find(R"(<Override PartName="/xl/drawings/drawing2.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>)"),
            std::string::npos);
  EXPECT_EQ(types.find("/xl/media/"), std::string::npos);
  EXPECT_NE(part_text(bytes, "xl/worksheets/sheet2.xml").find(R"(<drawing r:id="rId1"/></worksheet>)"), std::string::npos);
  EXPECT_NE(part_text(bytes, "xl/worksheets/_rels/sheet2.xml.rels").find(R"(Target="../drawings/drawing2.xml")"),
            std::string::npos);
  EXPECT_EQ(part_text(bytes, "xl/media/image2.png"), fake_png(4, 2));
}

TEST(DrawingWrite, ExtendedChartsShareTheChartCounter) {
  model::Workbook wb = model::workbook_new();
  sheet_at(wb, 0).charts = {chart(model::ChartKind::Line), chart(model::ChartKind::Waterfall),
                            chart(model::ChartKind::Pie)};
  const std::string bytes = written(wb);
  const auto names = zip_entry_names(bytes);
  for (std::string_view part : {"xl/charts/chart1.xml", "xl/charts/chartEx2.xml", "xl/charts/style2.xml",
                                "xl/charts/colors2.xml", "xl/charts/_rels/chartEx2.xml.rels", "xl/charts/chart3.xml"})
    EXPECT_TRUE(has_entry(names, part)) << part;
  EXPECT_FALSE(has_entry(names, "xl/charts/chart2.xml"));
  EXPECT_EQ(part_text(bytes, "xl/charts/_rels/chartEx2.xml.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.microsoft.com/office/2011/relationships/chartStyle" Target="style2.xml"/>)"
            R"(<Relationship Id="rId2" Type="http://schemas.microsoft.com/office/2011/relationships/chartColorStyle" Target="colors2.xml"/>)"
            "</Relationships>");
  const std::string drawing_rels = part_text(bytes, "xl/drawings/_rels/drawing1.xml.rels");
  EXPECT_NE(drawing_rels.find(R"(<Relationship Id="rId2" Type="http://schemas.microsoft.com/office/2014/relationships/chartEx" Target="../charts/chartEx2.xml"/>)"),
            std::string::npos);
  const std::string types = part_text(bytes, "[Content_Types].xml");
  for (std::string_view o : {R"(PartName="/xl/charts/chartEx2.xml" ContentType="application/vnd.ms-office.chartex+xml")",
                             R"(PartName="/xl/charts/style2.xml" ContentType="application/vnd.ms-office.chartstyle+xml")",
                             R"(PartName="/xl/charts/colors2.xml" ContentType="application/vnd.ms-office.chartcolorstyle+xml")"})
    EXPECT_NE(types.find(o), std::string::npos) << o;
  EXPECT_EQ(types.find("chartEx2.xml.rels"), std::string::npos);
}

TEST(DrawingWrite, ShapesAndEmptyPictures) {
  model::Workbook wb = model::workbook_new();
  model::Shape shape;
  shape.anchor.width = 50;
  shape.anchor.height = 20;
  sheet_at(wb, 0).shapes = {shape};
  add_sheet(wb, "Blank").images = {picture("image/png", {})};
  add_sheet(wb, "Nothing");
  const std::string bytes = written(wb);
  const auto names = zip_entry_names(bytes);
  EXPECT_TRUE(has_entry(names, "xl/drawings/drawing1.xml"));
  EXPECT_FALSE(has_entry(names, "xl/drawings/_rels/drawing1.xml.rels"));
  // A picture without bytes leaves no media part and no anchor, but the drawing stays.
  EXPECT_TRUE(has_entry(names, "xl/drawings/drawing2.xml"));
  EXPECT_FALSE(has_entry(names, "xl/drawings/_rels/drawing2.xml.rels"));
  EXPECT_EQ(part_text(bytes, "xl/drawings/drawing2.xml").find("Anchor"), std::string::npos);
  EXPECT_NE(part_text(bytes, "xl/worksheets/sheet2.xml").find(R"(<drawing r:id="rId1"/>)"), std::string::npos);
  EXPECT_EQ(part_text(bytes, "xl/worksheets/sheet3.xml").find("<drawing"), std::string::npos);
  EXPECT_FALSE(has_entry(names, "xl/drawings/drawing3.xml"));
}

TEST(DrawingRead, ReferencesThroughTheRelationships) {
  PackageBuilder b;
  b.set_styles(R"(<cellXfs count="1"><xf/></cellXfs>)");
  b.add_sheet("S", R"(<sheetData/><drawing r:id="d2"/><drawing r:id="gone"/><drawing/><drawing r:id="d1"/>)");
  b.add_part("xl/worksheets/_rels/sheet1.xml.rels",
             rels_xml({{"d1", "drawing", "../drawings/drawing1.xml"}, {"d2", "drawing", "../drawings/drawing2.xml"}}));
  auto drawing = [](std::string_view rid, std::string_view descr) {
    return fmt::format(
        R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" )"
        R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="{}"><xdr:oneCellAnchor>)"
        R"(<xdr:from><xdr:col>1</xdr:col><xdr:colOff>95250</xdr:colOff><xdr:row>2</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)"
        R"(<xdr:ext cx="914400" cy="457200"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="P" descr="{}"/></xdr:nvPicPr>)"
        R"(<xdr:blipFill><a:blip r:embed="{}"/></xdr:blipFill></xdr:pic><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)",
        kRelNs, descr, rid);
  };
  b.add_part("xl/drawings/drawing1.xml", drawing("i", "first"));
  b.add_part("xl/drawings/drawing2.xml", drawing("i", "second"));
  b.add_part("xl/drawings/_rels/drawing1.xml.rels", rels_xml({{"i", "image", "../media/a.PNG"}}));
  b.add_part("xl/drawings/_rels/drawing2.xml.rels", rels_xml({{"i", "image", "../media/b.jpg"}}));
  b.add_part("xl/media/a.PNG", "png bytes");
  b.add_part("xl/media/b.jpg", "jpeg bytes");
  auto r = read_xlsx(b.build());
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_TRUE(r->warnings.empty());
  const auto& images = r->workbook.sheets[0]->images;
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].alt, "second");
  EXPECT_EQ(images[0].mime, "image/jpeg");
  EXPECT_EQ(std::string(images[0].data.begin(), images[0].data.end()), "jpeg bytes");
  EXPECT_EQ(images[1].alt, "first");
  EXPECT_EQ(images[1].mime, "image/png");
  EXPECT_EQ(images[0].id, 1u);
  EXPECT_EQ(images[1].id, 2u);
  EXPECT_EQ(images[1].anchor.cell, (core::CellRef{2, 1}));
  EXPECT_EQ(images[1].anchor.dx, 10.0f);
  EXPECT_EQ(images[1].anchor.width, 96.0f);
  EXPECT_EQ(images[1].anchor.height, 48.0f);
  EXPECT_EQ(images[1].anchor.mode, model::AnchorMode::MoveOnly);
}

TEST(DrawingRead, MissingDrawingPartWarnsAndKeepsTheCells) {
  PackageBuilder b;
  b.set_styles(R"(<cellXfs count="1"><xf/></cellXfs>)");
  b.add_sheet("S", R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData><drawing r:id="d"/>)");
  b.add_part("xl/worksheets/_rels/sheet1.xml.rels", rels_xml({{"d", "drawing", "../drawings/none.xml"}}));
  auto r = read_xlsx(b.build());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->warnings.list(), std::vector<std::string>{"missing part xl/drawings/none.xml"});
  EXPECT_TRUE(r->workbook.sheets[0]->images.empty());
  EXPECT_TRUE(model::cell_store_get(r->workbook.sheets[0]->cells, 0, 0));
}

TEST(DrawingRead, ChartsAndShapesThatCannotBeKeptAreNamedInAWarning) {
  PackageBuilder b;
  b.set_styles(R"(<cellXfs count="1"><xf/></cellXfs>)");
  b.add_sheet("Plan", R"(<sheetData><row r="1"><c r="A1"><v>7</v></c></row></sheetData><drawing r:id="d1"/>)");
  b.add_part("xl/worksheets/_rels/sheet1.xml.rels", rels_xml({{"d1", "drawing", "../drawings/drawing1.xml"}}));
  b.add_part("xl/drawings/drawing1.xml",
             R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">)"
             R"(<xdr:twoCellAnchor><xdr:graphicFrame/><xdr:clientData/></xdr:twoCellAnchor>)"
             R"(<xdr:oneCellAnchor><xdr:sp/><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)");
  auto r = read_xlsx(b.build());
  ASSERT_TRUE(r) << r.error().text();
  ASSERT_EQ(r->warnings.size(), 1u);
  EXPECT_EQ(r->warnings[0],
            "sheet \"Plan\": 2 chart(s) or shape(s) can't be kept and will be missing if the workbook is saved");
  EXPECT_EQ(model::sheet_value_at(*r->workbook.sheets[0], 0, 0), core::Value::number(7));
}
