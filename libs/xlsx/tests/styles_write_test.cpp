#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/xlsx/number_formats.hpp"
#include "vorlane/xlsx/styles_write.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::Color;

namespace {

model::Workbook book_with(std::vector<model::Style> styles) {
  model::Workbook wb = model::workbook_new();
  wb.styles.styles = std::move(styles);
  model::style_table_rebuild_index(wb.styles);
  return wb;
}

model::Style with_format(std::string_view code) {
  model::Style s;
  s.num_fmt = core::SharedText(code);
  return s;
}

// The text between the start tag of `element` and its end tag.
std::string section(const std::string& xml, std::string_view element) {
  const std::string open = "<" + std::string(element) + " count=";
  const std::string close = "</" + std::string(element) + ">";
  auto a = xml.find(open);
  if (a == std::string::npos) return "<missing>";
  a = xml.find('>', a) + 1;
  return xml.substr(a, xml.find(close, a) - a);
}

StylesPart write(const model::Workbook& wb, const DxfList& dxfs = {}, std::vector<std::string> extra = {}) {
  StylesPart p = write_styles(wb, dxfs, extra);
  EXPECT_TRUE(parse_xml_tree(p.xml)) << p.xml;
  return p;
}

}  // namespace

TEST(StylesWrite, DefaultPart) {
  const StylesPart p = write(model::workbook_new());
  EXPECT_EQ(p.xml,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
            R"(<fonts count="1"><font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/>)"
            R"(<scheme val="minor"/></font></fonts>)"
            R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
            R"(<fill><patternFill patternType="gray125"><bgColor indexed="64"/></patternFill></fill></fills>)"
            R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
            R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
            R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
            R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
            R"(<dxfs count="0"></dxfs>)"
            R"(<tableStyles count="0" defaultTableStyle="TableStyleMedium2" defaultPivotStyle="PivotStyleLight16"/>)"
            R"(</styleSheet>)");
  EXPECT_TRUE(p.number_formats.custom().empty());
}

TEST(StylesWrite, EmptyTableAndOtherMinorFont) {
  model::Workbook wb = book_with({});
  wb.theme.minor_font = "Aptos";
  const StylesPart p = write(wb);
  EXPECT_NE(p.xml.find(R"(<cellXfs count="0"></cellXfs>)"), std::string::npos);
  // Still one font, the default one, without the scheme mark under another minor font.
  EXPECT_EQ(section(p.xml, "fonts"),
            R"(<font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/></font>)");
}

TEST(StylesWrite, FontZeroIsStyleZerosFont) {
  model::Style base;
  base.font.name = "Aptos";
  base.font.size = 12;
  model::Style other;  // Calibri 11, met after style 0's font
  const StylesPart p = write(book_with({base, other}));
  EXPECT_EQ(section(p.xml, "fonts"),
            R"(<font><sz val="12"/><color theme="1"/><name val="Aptos"/><family val="2"/></font>)"
            R"(<font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/></font>)");
  EXPECT_EQ(section(p.xml, "cellXfs"), R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
                                       R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>)");
}

TEST(StylesWrite, TablesNumberByFirstSight) {
  model::Style yellow;
  yellow.fill = {model::PatternType::Solid, Color::from_rgb(0xFFFF00), {}};
  model::Style red = yellow;
  red.fill.fg = Color::from_rgb(0xFF0000);
  model::Style red_bordered = red;
  red_bordered.borders.top = {model::BorderStyle::Thin, {}};
  model::Style gray = {};
  gray.fill.pattern = model::PatternType::Gray125;  // equals the second seed
  const StylesPart p = write(book_with({model::Style{}, yellow, red, yellow, red_bordered, gray}));
  EXPECT_EQ(section(p.xml, "cellXfs"),
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
            R"(<xf numFmtId="0" fontId="0" fillId="2" borderId="0" xfId="0" applyFill="1"/>)"
            R"(<xf numFmtId="0" fontId="0" fillId="3" borderId="0" xfId="0" applyFill="1"/>)"
            R"(<xf numFmtId="0" fontId="0" fillId="2" borderId="0" xfId="0" applyFill="1"/>)"
            R"(<xf numFmtId="0" fontId="0" fillId="3" borderId="1" xfId="0" applyFill="1" applyBorder="1"/>)"
            R"(<xf numFmtId="0" fontId="0" fillId="1" borderId="0" xfId="0" applyFill="1"/>)");
  EXPECT_NE(p.xml.find(R"(<fills count="4">)"), std::string::npos);
  EXPECT_NE(p.xml.find(R"(<borders count="2">)"), std::string::npos);
}

TEST(StylesWrite, NumberFormatIds) {
  struct Case {
    const char* code;
    std::uint32_t id;
  } cases[] = {
      {"General", 0},
      {"0", 1},
      {"0.00", 2},
      {"#,##0.00", 4},
      {"0.00%", 10},
      {"# ?\?/??", 13},
      {"m/d/yyyy", 14},
      {"m/d/yyyy h:mm", 22},
      {"#,##0 ;(#,##0)", 37},
      {R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))", 44},
      {"@", 49},
      // The currency codes of ids 5-8 are written as custom formats.
      {R"("$"#,##0_);\("$"#,##0\))", 164},
      {"0.00 ", 165},
      {"GENERAL", 166},
      {R"("$"#,##0.00_);[Red]\("$"#,##0.00\))", 167},
      {"0.00 ", 165},
      {"0.000", 168},
  };
  NumberFormatRegistry r;
  for (const auto& c : cases) EXPECT_EQ(number_format_id(r, c.code), c.id) << c.code;
  ASSERT_EQ(r.custom().size(), 5u);
  EXPECT_EQ(r.custom()[1], (std::pair<std::uint32_t, std::string>{165, "0.00 "}));
  EXPECT_EQ(r.find("0.000"), 168u);
  EXPECT_EQ(r.find("0.00"), std::nullopt);  // built-ins are never registered
  // Every built-in id other than 5-8 reads back to a code that maps to it.
  for (const auto& b : builtin_number_formats()) {
    if (b.id >= 5 && b.id <= 8) continue;
    EXPECT_EQ(builtin_number_format_id(b.code), b.id);
  }
}

TEST(StylesWrite, CustomFormatsFollowFirstUse) {
  model::Workbook wb = book_with({model::Style{}, with_format("0.0000"), with_format("0.00"),
                                  with_format("yyyy-mm-dd")});
  wb.cell_styles = {{"Dates", with_format("dd/mm/yyyy")}, {"Again", with_format("0.0000")}};
  DxfList dxfs;
  dxf_index(dxfs, with_format("0.0%"));
  dxf_index(dxfs, with_format("yyyy-mm-dd"));
  const StylesPart p = write(wb, dxfs, {"#,##0.0", "0.00", "0.0%"});
  EXPECT_EQ(section(p.xml, "numFmts"),
            R"(<numFmt numFmtId="164" formatCode="0.0000"/><numFmt numFmtId="165" formatCode="yyyy-mm-dd"/>)"
            R"(<numFmt numFmtId="166" formatCode="dd/mm/yyyy"/><numFmt numFmtId="167" formatCode="0.0%"/>)"
            R"(<numFmt numFmtId="168" formatCode="#,##0.0"/>)");
  EXPECT_EQ(p.number_formats.find("#,##0.0"), 168u);
  EXPECT_EQ(p.number_formats.find("0.0%"), 167u);
  EXPECT_EQ(p.number_formats.find("0.00"), std::nullopt);
  EXPECT_EQ(section(p.xml, "cellXfs"),
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
            R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
            R"(<xf numFmtId="2" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
            R"(<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)");
  EXPECT_EQ(section(p.xml, "dxfs"), R"(<dxf><numFmt numFmtId="167" formatCode="0.0%"/></dxf>)"
                                    R"(<dxf><numFmt numFmtId="165" formatCode="yyyy-mm-dd"/></dxf>)");
}

TEST(StylesWrite, FormatCodesAreEscaped) {
  const StylesPart p = write(book_with({model::Style{}, with_format(R"("<x>"&0)")}));
  EXPECT_EQ(section(p.xml, "numFmts"), R"(<numFmt numFmtId="164" formatCode="&quot;&lt;x&gt;&quot;&amp;0"/>)");
}

TEST(StylesWrite, CheckboxFormat) {
  const StylesPart p = write(book_with({model::Style{}, with_format("checkbox"), with_format("Checkbox")}));
  EXPECT_EQ(section(p.xml, "cellXfs"),
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"><extLst>)"
            R"(<ext uri="{C7286773-470A-42A8-94C5-96B5CB345126}" xmlns:xfpb="http://schemas.microsoft.com/office/spreadsheetml/2022/featurepropertybag">)"
            R"(<xfpb:xfComplement i="0"/></ext></extLst></xf>)"
            R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)");
  EXPECT_EQ(section(p.xml, "numFmts"), R"(<numFmt numFmtId="164" formatCode="Checkbox"/>)");

  // A named style is not a cell: its check-box code is an ordinary custom format.
  model::Workbook wb = model::workbook_new();
  wb.cell_styles = {{"Boxes", with_format("checkbox")}};
  EXPECT_EQ(section(write(wb).xml, "numFmts"), R"(<numFmt numFmtId="164" formatCode="checkbox"/>)");
}

TEST(StylesWrite, AlignmentAndProtection) {
  model::Style unlocked;
  unlocked.protection.locked = false;
  model::Style hidden;
  hidden.protection.hidden = true;
  model::Style wrapped;
  wrapped.align.wrap = true;
  wrapped.align.rotation = -45;
  wrapped.protection.locked = false;
  const StylesPart p = write(book_with({model::Style{}, unlocked, hidden, wrapped}));
  EXPECT_EQ(section(p.xml, "cellXfs"),
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyProtection="1">)"
            R"(<protection locked="0" hidden="0"/></xf>)"
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyProtection="1">)"
            R"(<protection locked="1" hidden="1"/></xf>)"
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1" applyProtection="1">)"
            R"(<alignment textRotation="135" wrapText="1"/><protection locked="0" hidden="0"/></xf>)");
}

TEST(StylesWrite, NamedCellStyles) {
  model::Style bold;
  bold.font.bold = true;
  model::Style title;
  title.font.name = "Cambria";
  title.font.size = 18;
  title.align.h = model::HAlign::Center;
  model::Style locked_off;
  locked_off.protection.locked = false;
  model::Workbook wb = book_with({model::Style{}, bold});
  wb.cell_styles = {{"Normal", bold},   {"", title},         {"normal", bold},
                    {"Title <1>", title}, {"Input", locked_off}};
  const StylesPart p = write(wb);
  EXPECT_EQ(section(p.xml, "cellStyleXfs"),
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
            R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0"/>)"
            R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="0"><alignment horizontal="center"/></xf>)"
            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0"><protection locked="0" hidden="0"/></xf>)");
  EXPECT_EQ(section(p.xml, "cellStyles"),
            R"(<cellStyle name="Normal" xfId="0" builtinId="0"/>)"
            R"(<cellStyle name="normal" xfId="1" customBuiltin="1"/>)"
            R"(<cellStyle name="Title &lt;1&gt;" xfId="2" customBuiltin="1"/>)"
            R"(<cellStyle name="Input" xfId="3" customBuiltin="1"/>)");
  // The bold font is shared with the cell style; the title's font comes after all cell fonts.
  EXPECT_NE(p.xml.find(R"(<fonts count="3">)"), std::string::npos);
  EXPECT_NE(p.xml.find(R"(<font><sz val="18"/><color theme="1"/><name val="Cambria"/>)"), std::string::npos);
}

TEST(StylesWrite, DifferentialFormats) {
  struct Case {
    const char* what;
    model::Style style;
    const char* text;
  };
  std::vector<Case> cases;
  {
    model::Style s;
    s.font.bold = true;
    s.font.color = Color::from_rgb(0xFF0000);
    cases.push_back({"bold red", s, R"(<dxf><font><b/><color rgb="FFFF0000"/></font></dxf>)"});
  }
  {
    model::Style s;
    s.fill = {model::PatternType::Solid, Color::from_rgb(0xFFFF00), {}};
    cases.push_back({"solid yellow", s,
                     R"(<dxf><fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/>)"
                     R"(<bgColor rgb="FFFFFF00"/></patternFill></fill></dxf>)"});
  }
  {
    model::Style s;
    s.font.size = 20;
    s.font.name = "Arial";
    s.protection = {false, true};
    cases.push_back({"size, name and protection only", s, "<dxf></dxf>"});
  }
  {
    model::Style s = with_format("0.00%");
    cases.push_back({"built-in format", s, R"(<dxf><numFmt numFmtId="10" formatCode="0.00%"/></dxf>)"});
  }
  {
    model::Style s;
    s.borders.left.color = Color::from_rgb(0xFF0000);
    cases.push_back({"coloured line without a style", s,
                     "<dxf><border><left/><right/><top/><bottom/><diagonal/></border></dxf>"});
  }
  {
    model::Style s = with_format("0.0");
    s.font.italic = true;
    s.font.underline = model::Underline::Single;
    s.fill = {model::PatternType::LightGrid, Color::from_theme(5, 400), {}};
    s.align.v = model::VAlign::Top;
    s.borders.bottom = {model::BorderStyle::Double, {}};
    cases.push_back({"every element, in order", s,
                     R"(<dxf><font><i/><u/></font><numFmt numFmtId="164" formatCode="0.0"/>)"
                     R"(<fill><patternFill patternType="lightGrid"><fgColor theme="5" tint="0.4"/>)"
                     R"(<bgColor indexed="64"/></patternFill></fill><alignment vertical="top"/>)"
                     R"(<border><left/><right/><top/><bottom style="double"><color indexed="64"/></bottom>)"
                     R"(<diagonal/></border></dxf>)"});
  }
  for (const auto& c : cases) {
    NumberFormatRegistry r;
    std::string out;
    append_dxf(out, c.style, r);
    EXPECT_EQ(out, c.text) << c.what;
  }
}

TEST(StylesWrite, DxfFormatSharesCellStyleId) {
  DxfList dxfs;
  dxf_index(dxfs, with_format("0.000"));
  const StylesPart p = write(book_with({model::Style{}, with_format("0.000")}), dxfs);
  EXPECT_EQ(section(p.xml, "numFmts"), R"(<numFmt numFmtId="164" formatCode="0.000"/>)");
  EXPECT_EQ(section(p.xml, "dxfs"), R"(<dxf><numFmt numFmtId="164" formatCode="0.000"/></dxf>)");
  EXPECT_NE(p.xml.find(R"(<dxfs count="1">)"), std::string::npos);
}

TEST(StylesWrite, DxfIndexKeepsFirstSeenOrder) {
  DxfList dxfs;
  model::Style a;
  a.font.bold = true;
  model::Style b;
  b.fill = {model::PatternType::Solid, Color::from_rgb(0xFF), {}};
  model::Style c = a;
  c.num_fmt = core::SharedText("General");  // another text object, the same code
  EXPECT_EQ(dxf_index(dxfs, a), 0u);
  EXPECT_EQ(dxf_index(dxfs, b), 1u);
  EXPECT_EQ(dxf_index(dxfs, c), 0u);
  EXPECT_EQ(dxf_index(dxfs, b), 1u);
  EXPECT_EQ(dxfs.size(), 2u);
}

// Many distinct entries: the hash index numbers exactly as a plain first-seen scan would.
TEST(StylesWrite, ManyStylesNumberLikeALinearScan) {
  std::vector<model::Style> styles(1);
  for (int i = 0; i < 20000; ++i) {
    model::Style s;
    s.font.size = float(6 + i % 300);
    s.fill = {model::PatternType::Solid, Color::from_rgb(std::uint32_t(i % 1000)), {}};
    s.borders.left = {model::BorderStyle(i % 14), {}};
    s.num_fmt = core::SharedText("0." + std::string(std::size_t(i % 40), '0'));
    styles.push_back(s);
  }
  const StylesPart p = write(book_with(styles));
  auto count_of = [&](std::string_view element) {
    auto a = p.xml.find("<" + std::string(element) + " count=\"") + element.size() + 9;
    return std::stoul(p.xml.substr(a, p.xml.find('"', a) - a));
  };
  EXPECT_EQ(count_of("fonts"), 300u);  // size 11 is the default font of style 0
  EXPECT_EQ(count_of("fills"), 1002u);
  EXPECT_EQ(count_of("borders"), 14u);
  EXPECT_EQ(count_of("numFmts"), 39u);  // "0." is custom; "0.00" is built-in
  EXPECT_EQ(count_of("cellXfs"), 20001u);

  auto naive = [](auto& seen, const auto& v) {
    for (std::size_t i = 0; i < seen.size(); ++i)
      if (seen[i] == v) return std::uint32_t(i);
    seen.push_back(v);
    return std::uint32_t(seen.size() - 1);
  };
  FontTable fonts;
  FillTable fills;
  std::vector<model::Font> naive_fonts;
  std::vector<model::Fill> naive_fills;
  for (const auto& s : styles) {
    ASSERT_EQ(font_index(fonts, s.font), naive(naive_fonts, s.font));
    ASSERT_EQ(fill_index(fills, s.fill), naive(naive_fills, s.fill));
  }
}
