// Worksheet elements other than rows: views, sizes, columns, merges, links,
// page setup and protection.
#include <gtest/gtest.h>

#include "vorlane/xlsx/worksheet_read.hpp"
#include "vorlane/xlsx/write_fragments.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

namespace {

XmlElement xml(std::string_view text) {
  auto r = parse_xml_tree(text);
  EXPECT_TRUE(r) << text;
  return r ? std::move(*r) : XmlElement{};
}

model::Sheet fresh() { return model::sheet_new("S"); }

using Pair32 = std::pair<std::uint32_t, std::uint32_t>;

}  // namespace

TEST(SheetViews, DefaultsZoomAndFrozenPanes) {
  model::Sheet s = fresh();
  s.zoom = 130;
  read_sheet_views(xml("<sheetViews><sheetView/></sheetViews>"), s);
  EXPECT_TRUE(s.show_gridlines && s.show_headings && s.show_zeros);
  EXPECT_FALSE(s.show_formulas || s.right_to_left);
  EXPECT_EQ(s.view, model::SheetViewMode::Normal);
  EXPECT_EQ(s.zoom, 130);

  struct ZoomCase {
    std::string zoom;
    std::uint16_t want;
  };
  for (const ZoomCase& c : {ZoomCase{"5", 10}, ZoomCase{"1000", 400}, ZoomCase{"75", 75}, ZoomCase{"-3", 100}}) {
    model::Sheet z = fresh();
    read_sheet_views(xml("<sheetViews><sheetView zoomScale=\"" + c.zoom + "\"/></sheetViews>"), z);
    EXPECT_EQ(z.zoom, c.want) << c.zoom;
  }

  model::Sheet f = fresh();
  read_sheet_views(xml(R"(<sheetViews><sheetView view="pageBreakPreview" showGridLines="0" rightToLeft="1">)"
                       R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/></sheetView></sheetViews>)"),
                   f);
  EXPECT_EQ(f.freeze, (Pair32{1, 0}));
  EXPECT_EQ(f.view_top_left, (core::CellRef{1, 0}));
  EXPECT_EQ(f.view, model::SheetViewMode::PageBreakPreview);
  EXPECT_FALSE(f.show_gridlines);
  EXPECT_TRUE(f.right_to_left);

  model::Sheet split = fresh();
  read_sheet_views(xml(R"(<sheetViews><sheetView><pane xSplit="2000" ySplit="1500" topLeftCell="C5" state="split"/>)"
                       R"(</sheetView></sheetViews>)"),
                   split);
  EXPECT_FALSE(split.freeze);
  EXPECT_EQ(split.view_top_left, (core::CellRef{0, 0}));

  model::Sheet big = fresh();
  read_sheet_views(xml(R"(<sheetViews><sheetView><pane xSplit="99999.7" ySplit="-4" state="frozenSplit"/>)"
                       R"(</sheetView></sheetViews>)"),
                   big);
  EXPECT_EQ(big.freeze, (Pair32{0, 16383}));
}

TEST(SheetViews, ActiveCellSelection) {
  model::Sheet s = fresh();
  read_sheet_views(xml(R"(<sheetViews><sheetView><pane ySplit="2" activePane="bottomLeft" state="frozen"/>)"
                       R"(<selection pane="topRight" activeCell="C1"/><selection pane="bottomLeft" activeCell="B5"/>)"
                       R"(</sheetView></sheetViews>)"),
                   s);
  EXPECT_EQ(s.view_active, (core::CellRef{4, 1}));
  model::Sheet lone = fresh();
  read_sheet_views(xml(R"(<sheetViews><sheetView><selection pane="bottomRight" activeCell="D9"/></sheetView></sheetViews>)"),
                   lone);
  EXPECT_EQ(lone.view_active, (core::CellRef{8, 3}));
  model::Sheet plain = fresh();
  read_sheet_views(xml(R"(<sheetViews><sheetView><selection pane="topRight" activeCell="D9"/>)"
                       R"(<selection activeCell="B2"/><selection pane="x" activeCell="E1"/></sheetView></sheetViews>)"),
                   plain);
  EXPECT_EQ(plain.view_active, (core::CellRef{1, 1}));
}

TEST(SheetFormat, DefaultSizes) {
  struct Case {
    std::string attrs;
    float row, col;
  };
  const Case cases[] = {
      {R"(defaultRowHeight="15")", 20, 64},
      {R"(defaultRowHeight="600")", 546, 64},
      {R"(defaultRowHeight="0")", 20, 64},
      {R"(defaultColWidth="9.140625")", 20, 64},
      {R"(defaultColWidth="20")", 20, 140},
      {R"(defaultColWidth="0" baseColWidth="10")", 20, 64},
      {R"(baseColWidth="10")", 20, 80},
      {R"(baseColWidth="0")", 20, 8},
      {R"(baseColWidth="8")", 20, 64},
  };
  for (const Case& c : cases) {
    model::Sheet s = fresh();
    read_sheet_format(xml("<sheetFormatPr " + c.attrs + "/>"), s);
    EXPECT_FLOAT_EQ(s.default_row_height, c.row) << c.attrs;
    EXPECT_FLOAT_EQ(s.default_col_width, c.col) << c.attrs;
  }
}

TEST(SheetColumns, Records) {
  XlsxReadContext ctx;
  ctx.style_ids = {0, 6, 0};
  {
    model::Sheet s = fresh();
    read_cols(xml(R"(<cols><col min="2" max="4" width="9.140625"/><col min="5" max="5" width="9.140625" customWidth="1"/></cols>)"),
              ctx, s);
    EXPECT_TRUE(s.cols.empty());  // 64 pixels is the default
  }
  {
    model::Sheet s = fresh();
    read_cols(xml(R"(<cols><col min="2" max="4" width="9.140625" customWidth="1" hidden="1"/>)"
                  R"(<col min="6" max="6" width="9.140625" hidden="true"/><col min="7" max="7" width="0" hidden="1"/>)"
                  R"(<col min="8" max="8" width="20" style="1" outlineLevel="12" collapsed="1"/>)"
                  R"(<col min="9" max="9" style="2"/><col min="10" max="10" style="7"/>)"
                  R"(<col min="0" max="3" hidden="1"/><col min="5" max="4" hidden="1"/></cols>)"),
              ctx, s);
    for (std::uint32_t c : {1u, 2u, 3u}) {
      ASSERT_TRUE(s.cols.contains(c));
      EXPECT_EQ(s.cols.at(c).size, 64.0f);
      EXPECT_TRUE(s.cols.at(c).hidden);
      EXPECT_FALSE(s.cols.at(c).custom);
    }
    EXPECT_FALSE(s.cols.at(5).size);
    EXPECT_EQ(s.cols.at(6).size, 0.0f);
    EXPECT_EQ(s.cols.at(7).size, 140.0f);
    EXPECT_EQ(s.cols.at(7).style, 6u);
    EXPECT_EQ(s.cols.at(7).outline, 7);
    EXPECT_TRUE(s.cols.at(7).collapsed);
    EXPECT_FALSE(s.cols.contains(8));  // style id 0
    EXPECT_FALSE(s.cols.contains(9));  // past the cell formats
    EXPECT_FALSE(s.cols.contains(0));
    EXPECT_FALSE(s.cols.contains(4));
  }
  {
    // Overlapping records: the later one replaces the earlier for the columns they share.
    model::Sheet s = fresh();
    const XmlElement first = xml(R"(<cols><col min="1" max="5" hidden="1"/><col min="3" max="3" width="20"/></cols>)");
    const XmlElement second = xml(R"(<cols><col min="5" max="6" outlineLevel="2"/><col min="2" max="2" width="9.140625"/></cols>)");
    const XmlElement* both[] = {&first, &second};
    read_cols(both, ctx, s);
    EXPECT_TRUE(s.cols.at(0).hidden);
    EXPECT_TRUE(s.cols.at(1).hidden);  // a later record with nothing to store changes nothing
    EXPECT_FALSE(s.cols.at(2).hidden);
    EXPECT_EQ(s.cols.at(2).size, 140.0f);
    EXPECT_TRUE(s.cols.at(3).hidden);
    EXPECT_FALSE(s.cols.at(4).hidden);
    EXPECT_EQ(s.cols.at(4).outline, 2);
    EXPECT_EQ(s.cols.at(5).outline, 2);
    EXPECT_EQ(s.cols.size(), 6u);
  }
  {
    model::Sheet s = fresh();
    read_cols(xml(R"(<cols><col min="1" max="20000" hidden="1"/></cols>)"), ctx, s);
    EXPECT_EQ(s.cols.size(), 16384u);
    EXPECT_TRUE(s.cols.at(16383).hidden);
  }
}

TEST(SheetMerges, SingleCellsAreNotMerges) {
  model::Sheet s = fresh();
  read_merge_cells(xml(R"(<mergeCells><mergeCell ref="C3"/><mergeCell ref="C3:C3"/><mergeCell ref="B2:A1"/>)"
                       R"(<mergeCell ref="x"/><mergeCell/></mergeCells>)"),
                   s);
  read_merge_cells(xml(R"(<mergeCells><mergeCell ref="A1:B2"/></mergeCells>)"), s);
  ASSERT_EQ(s.merges.size(), 2u);  // overlapping ranges are kept as they are
  EXPECT_EQ(s.merges[0], *core::parse_range_a1("A1:B2"));
  EXPECT_EQ(s.merges[1], *core::parse_range_a1("A1:B2"));
}

TEST(SheetHyperlinks, TargetsAndLimit) {
  XlsxReadContext ctx;
  const std::vector<Relationship> rels = {{"rId1", "hyperlink", "https://example.com/a?b=1", true},
                                          {"rId2", "hyperlink", "T", true}};
  model::Sheet s = fresh();
  read_hyperlinks(xml(R"(<hyperlinks><hyperlink ref="A1" location="##Sheet2!A1"/>)"
                      R"(<hyperlink ref="B1" r:id="rId2" location="part1" tooltip="Go" xmlns:r="r"/>)"
                      R"(<hyperlink ref="C1:C2" r:id="rId1" xmlns:r="r"/><hyperlink ref="D1" r:id="RID1" xmlns:r="r"/>)"
                      R"(<hyperlink ref="bad" location="x"/></hyperlinks>)"),
                  rels, ctx, s);
  ASSERT_EQ(s.hyperlinks.size(), 4u);
  EXPECT_EQ(s.hyperlinks.at({0, 0}), (model::Hyperlink{"Sheet2!A1", std::nullopt, false}));
  EXPECT_EQ(s.hyperlinks.at({0, 1}), (model::Hyperlink{"T#part1", "Go", true}));
  EXPECT_EQ(s.hyperlinks.at({1, 2}), (model::Hyperlink{"https://example.com/a?b=1", std::nullopt, true}));

  model::Sheet many = fresh();
  read_hyperlinks(xml(R"(<hyperlinks><hyperlink ref="A1:C4000" location="Top"/><hyperlink ref="Z1" location="x"/></hyperlinks>)"),
                  {}, ctx, many);
  EXPECT_EQ(many.hyperlinks.size(), 10000u);
  EXPECT_TRUE(many.hyperlinks.contains({3333, 0}));   // A3334
  EXPECT_FALSE(many.hyperlinks.contains({3333, 1}));  // B3334
  EXPECT_FALSE(many.hyperlinks.contains({0, 25}));
  ASSERT_EQ(ctx.warnings.size(), 1u);
  EXPECT_EQ(ctx.warnings[0], "sheet \"S\": hyperlinks past the first 10000 cells were dropped");

  // The limit holds for the sheet, however many hyperlinks elements it has.
  XlsxReadContext two_ctx;
  model::Sheet two = fresh();
  const XmlElement a = xml(R"(<hyperlinks><hyperlink ref="A1:A6000" location="x"/></hyperlinks>)");
  const XmlElement b = xml(R"(<hyperlinks><hyperlink ref="B1:B6000" location="y"/></hyperlinks>)");
  const XmlElement* both[] = {&a, &b};
  read_hyperlinks(both, {}, two_ctx, two);
  EXPECT_EQ(two.hyperlinks.size(), 10000u);
  EXPECT_TRUE(two.hyperlinks.contains({3999, 1}));
  EXPECT_FALSE(two.hyperlinks.contains({4000, 1}));
  EXPECT_EQ(two_ctx.warnings.size(), 1u);
}

TEST(SheetPrint, MarginsOptionsAndSetup) {
  model::Sheet s = fresh();
  read_page_margins(xml(R"(<pageMargins left="-1" right="x" top="75" bottom="1.5" header="0.25" footer="0.2"/>)"), s);
  EXPECT_EQ(s.print.margins, (std::array<float, 6>{0, 0.7f, 50, 1.5f, 0.25f, 0.2f}));
  read_print_options(xml(R"(<printOptions gridLines="1" verticalCentered="true"/>)"), s);
  EXPECT_TRUE(s.print.gridlines && s.print.center_v);
  EXPECT_FALSE(s.print.headings || s.print.center_h);

  const XmlElement none = xml("<worksheet/>");
  struct Case {
    std::string setup;
    std::optional<bool> fit;
    model::Orientation orientation;
    std::string paper;
    std::uint16_t scale;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_to;
  };
  using O = model::Orientation;
  const Case cases[] = {
      {R"(orientation="Landscape")", {}, O::Portrait, "Letter", 100, {}},
      {R"(orientation="landscape" paperSize="9")", {}, O::Landscape, "A4", 100, {}},
      {R"(paperSize="2")", {}, O::Portrait, "Letter", 100, {}},
      {R"(paperSize="70" scale="5")", {}, O::Portrait, "Letter", 10, {}},
      {R"(scale="1000" paperSize="20")", {}, O::Portrait, "Envelope #10", 400, {}},
      {R"(fitToHeight="0")", true, O::Portrait, "Letter", 100, std::pair<std::uint16_t, std::uint16_t>{1, 0}},
      {R"(fitToWidth="2")", false, O::Portrait, "Letter", 100, {}},
      {R"(fitToWidth="99999" fitToHeight="x")", true, O::Portrait, "Letter", 100,
       std::pair<std::uint16_t, std::uint16_t>{32767, 1}},
  };
  for (const Case& c : cases) {
    model::Sheet p = fresh();
    read_page_setup(xml("<pageSetup " + c.setup + "/>"), p, c.fit, none);
    EXPECT_EQ(p.print.orientation, c.orientation) << c.setup;
    EXPECT_EQ(p.print.paper, c.paper) << c.setup;
    EXPECT_EQ(p.print.scale, c.scale) << c.setup;
    EXPECT_EQ(p.print.fit_to, c.fit_to) << c.setup;
  }
  // sheetPr after pageSetup still counts.
  model::Sheet late = fresh();
  const XmlElement root = xml(R"(<worksheet><pageSetup/><sheetPr><pageSetUpPr fitToPage="1"/></sheetPr></worksheet>)");
  read_page_setup(root.children[0], late, std::nullopt, root);
  EXPECT_EQ(late.print.fit_to, (std::pair<std::uint16_t, std::uint16_t>{1, 1}));
}

TEST(SheetPrint, HeaderFooterAndBreaks) {
  model::Sheet s = fresh();
  read_header_footer(xml(R"(<headerFooter><oddFooter>&amp;P of &amp;N</oddFooter></headerFooter>)"), s);
  EXPECT_EQ(s.print.footer, "&P of &N");
  EXPECT_EQ(s.print.header, "");
  EXPECT_FALSE(s.print.different_first);
  EXPECT_TRUE(s.print.hf_scale_with_doc);
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += "\xC3\xA9";  // two bytes each
  read_header_footer(xml(R"(<headerFooter differentFirst="1" scaleWithDoc="0"><oddHeader>)" + long_text +
                         R"(</oddHeader><firstFooter>F</firstFooter></headerFooter>)"),
                     s);
  EXPECT_EQ(s.print.footer, "");
  EXPECT_EQ(s.print.header, long_text.substr(0, 510));
  EXPECT_EQ(s.print.first_footer, "F");
  EXPECT_TRUE(s.print.different_first);
  EXPECT_FALSE(s.print.hf_scale_with_doc);
  EXPECT_TRUE(s.print.hf_align_with_margins);

  read_breaks(xml(R"(<rowBreaks><brk id="0"/><brk id="10" man="1"/><brk id="2000000"/><brk id="1048576"/>)"
                  R"(<brk id="1048575"/></rowBreaks>)"),
              true, s);
  EXPECT_EQ(s.print.row_breaks, (std::vector<std::uint32_t>{10, 1048575}));
  read_breaks(xml(R"(<colBreaks><brk id="16384"/><brk id="3"/></colBreaks>)"), false, s);
  EXPECT_EQ(s.print.col_breaks, (std::vector<std::uint32_t>{3}));
  read_breaks(xml(R"(<rowBreaks/>)"), true, s);
  EXPECT_TRUE(s.print.row_breaks.empty());
}

TEST(SheetProtectionRead, PermissionsAndPasswords) {
  EXPECT_EQ(prefixed_attr_name("workbook", "password"), "workbookPassword");
  EXPECT_EQ(prefixed_attr_name("", "password"), "password");
  EXPECT_EQ(prefixed_attr_name("x", "_y"), "x_y");

  EXPECT_FALSE(read_sheet_protection(xml(R"(<sheetProtection password="CC1A"/>)")));
  auto p = read_sheet_protection(xml(R"(<sheetProtection sheet="1"/>)"));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->select_locked && p->select_unlocked);
  EXPECT_FALSE(p->format_cells || p->format_columns || p->format_rows || p->insert_columns || p->insert_rows ||
               p->delete_columns || p->delete_rows || p->sort || p->autofilter);
  EXPECT_FALSE(p->password_hash);
  EXPECT_FALSE(p->password);
  auto q = read_sheet_protection(xml(R"(<sheetProtection sheet="true" formatCells="0" sort="1" autoFilter="false")"
                                     R"( selectLockedCells="1"/>)"));
  EXPECT_TRUE(q->format_cells);
  EXPECT_FALSE(q->sort);
  EXPECT_TRUE(q->autofilter);
  EXPECT_FALSE(q->select_locked);

  struct Case {
    std::string attrs;
    std::optional<core::PasswordHash> want;
  };
  const core::PasswordHash empty_iterated = core::IteratedPasswordHash{};
  const Case cases[] = {
      {R"(password="CC1A")", core::LegacyPasswordHash{0xCC1A}},
      {R"(password="cc1a")", core::LegacyPasswordHash{0xCC1A}},
      {R"(password=" +cc1a ")", core::LegacyPasswordHash{0xCC1A}},
      {R"(password="1CC1A")", empty_iterated},
      {R"(password="CCXA")", empty_iterated},
      {R"(password="")", empty_iterated},
      {R"(algorithmName="SHA-512" hashValue="aGFzaA==" saltValue="c2FsdA==" spinCount="100000")",
       core::IteratedPasswordHash{"SHA-512", "aGFzaA==", "c2FsdA==", 100000}},
      {R"(hashValue="aGFzaA==" password="CC1A")", core::IteratedPasswordHash{"", "aGFzaA==", "", 0}},
      {R"()", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(read_password_hash_attrs(xml("<e " + c.attrs + "/>"), {}), c.want) << c.attrs;
  EXPECT_EQ(read_password_hash_attrs(xml(R"(<e workbookPassword="0001" password="FFFF"/>)"), "workbook"),
            core::PasswordHash(core::LegacyPasswordHash{1}));
}

TEST(SheetProtectionRead, ProtectedRanges) {
  auto ranges = read_protected_ranges(xml(
      R"(<protectedRanges><protectedRange name="Inputs" sqref="A1:B2 D4" password="CC1A" securityDescriptor=""/>)"
      R"(<protectedRange name="None" sqref="bad"/><protectedRange sqref="C3"/></protectedRanges>)"));
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].title, "Inputs");
  EXPECT_EQ(ranges[0].ranges, (std::vector<core::RangeRef>{*core::parse_range_a1("A1:B2"), *core::parse_range_a1("D4")}));
  EXPECT_EQ(ranges[0].password, core::PasswordHash(core::LegacyPasswordHash{0xCC1A}));
  EXPECT_EQ(ranges[0].security_descriptor, std::string());
  EXPECT_EQ(ranges[1].title, "");
  EXPECT_FALSE(ranges[1].security_descriptor);
  EXPECT_FALSE(ranges[1].password);
}
