// The styles part and the theme part as read into the model.
#include <gtest/gtest.h>

#include "vorlane/xlsx/style_read.hpp"
#include "vorlane/xlsx/theme.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::Color;

namespace {

XmlElement xml(std::string_view text) {
  auto r = parse_xml_tree(text);
  EXPECT_TRUE(r) << text;
  return r ? std::move(*r) : XmlElement{};
}

const IndexedPalette& palette() { return default_indexed_palette(); }

}  // namespace

TEST(StyleRead, Colors) {
  struct Case {
    std::string attrs;
    Color want;
  };
  const Case cases[] = {
      {R"(rgb="FF1F4E79")", Color::from_rgb(0x1F4E79)},
      {R"(rgb="1F4E79")", Color::from_rgb(0x1F4E79)},
      {R"(rgb="red")", Color::automatic()},
      {R"(auto="1" rgb="FF0000FF")", Color::automatic()},
      {R"(theme="12")", Color::automatic()},
      {R"(theme="4" tint="-0.249977111117893")", Color::from_theme(4, -250)},
      {R"(theme="4" tint="0.12345")", Color::from_theme(4, 123)},
      {R"(theme="4" tint="7")", Color::from_theme(4, 1000)},
      {R"(theme="2" tint="x")", Color::from_theme(2, 0)},
      {R"(theme="x" indexed="10")", Color::from_rgb(0xFF0000)},
      {R"(indexed="64")", Color::automatic()},
      {R"(indexed="22")", Color::from_rgb(0xC0C0C0)},
      {R"()", Color::automatic()},
  };
  for (const Case& c : cases) EXPECT_EQ(read_color(xml("<color " + c.attrs + "/>"), palette()), c.want) << c.attrs;
  EXPECT_EQ(default_indexed_palette().size(), 64u);
  EXPECT_EQ(default_indexed_palette()[63], 0x333333u);
}

TEST(StyleRead, Fonts) {
  const model::Font plain = read_font(xml("<font/>"), palette());
  EXPECT_EQ(plain.name, "Calibri");
  EXPECT_EQ(plain.size, 11.0f);
  EXPECT_FALSE(plain.bold);
  EXPECT_EQ(plain.underline, model::Underline::None);

  const model::Font f = read_font(xml(R"(<font><b/><i val="0"/><strike val="maybe"/><u/><sz val="500"/>)"
                                      R"(<rFont val="Arial"/><vertAlign val="superscript"/><color theme="1"/></font>)"),
                                  palette());
  EXPECT_EQ(f.name, "Arial");
  EXPECT_TRUE(f.bold);
  EXPECT_FALSE(f.italic);
  EXPECT_TRUE(f.strike);
  EXPECT_EQ(f.underline, model::Underline::Single);
  EXPECT_EQ(f.size, 409.0f);
  EXPECT_EQ(f.vert, model::VertAlign::Superscript);
  EXPECT_EQ(f.color, Color::automatic());  // the dark text colour of the theme

  struct UCase {
    std::string u;
    model::Underline want;
  };
  for (const UCase& c : {UCase{R"(<u val="none"/>)", model::Underline::None},
                         UCase{R"(<u val="double"/>)", model::Underline::Double},
                         UCase{R"(<u val="singleAccounting"/>)", model::Underline::SingleAccounting},
                         UCase{R"(<u val="doubleAccounting"/>)", model::Underline::DoubleAccounting},
                         UCase{R"(<u val="wavy"/>)", model::Underline::Single}})
    EXPECT_EQ(read_font(xml("<font>" + c.u + "</font>"), palette()).underline, c.want) << c.u;

  const model::Font g = read_font(xml(R"(<font><name val=""/><sz val="0"/><color theme="1" tint="0.5"/></font>)"), palette());
  EXPECT_EQ(g.name, "");
  EXPECT_EQ(g.size, 1.0f);
  EXPECT_EQ(g.color, Color::from_theme(1, 500));
  EXPECT_EQ(read_font(xml(R"(<font><sz val="nan"/></font>)"), palette()).size, 11.0f);
}

TEST(StyleRead, Fills) {
  using P = model::PatternType;
  auto cell = [](std::string_view x) { return read_fill(xml(x), palette(), FillMode::CellFormat); };
  auto diff = [](std::string_view x) { return read_fill(xml(x), palette(), FillMode::Differential); };

  const model::Fill gray = cell(R"(<fill><patternFill patternType="gray125"><bgColor indexed="64"/></patternFill></fill>)");
  EXPECT_EQ(gray.pattern, P::Gray125);
  EXPECT_TRUE(gray.fg.is_auto() && gray.bg.is_auto());
  const model::Fill solid =
      cell(R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>)");
  EXPECT_EQ(solid.pattern, P::Solid);
  EXPECT_EQ(solid.fg, Color::from_rgb(0xFFFF00));
  EXPECT_EQ(cell(R"(<fill><patternFill patternType="mediumGray"/></fill>)").pattern, P::Gray50);
  EXPECT_EQ(cell(R"(<fill><patternFill patternType="weird"><fgColor rgb="FF000000"/></patternFill></fill>)"),
            model::Fill{});
  EXPECT_EQ(cell(R"(<fill><patternFill><fgColor rgb="FF000000"/></patternFill></fill>)"), model::Fill{});

  // A differential solid fill names its colour in bgColor, else fgColor.
  const model::Fill d1 = diff(R"(<fill><patternFill><bgColor rgb="FF00FF00"/></patternFill></fill>)");
  EXPECT_EQ(d1.pattern, P::Solid);
  EXPECT_EQ(d1.fg, Color::from_rgb(0x00FF00));
  EXPECT_TRUE(d1.bg.is_auto());
  EXPECT_EQ(diff(R"(<fill><patternFill patternType="solid"><fgColor rgb="FF0000FF"/></patternFill></fill>)").fg,
            Color::from_rgb(0x0000FF));
  EXPECT_EQ(diff(R"(<fill><patternFill/></fill>)"), model::Fill{});
  const model::Fill solid_auto = diff(R"(<fill><patternFill patternType="solid"/></fill>)");
  EXPECT_EQ(solid_auto.pattern, P::Solid);
  EXPECT_TRUE(solid_auto.fg.is_auto());
  EXPECT_EQ(diff(R"(<fill><patternFill patternType="darkGrid"><fgColor rgb="FF000000"/></patternFill></fill>)").pattern,
            P::DarkGrid);

  const model::Fill grad = cell(R"(<fill><gradientFill><stop position="0"><color theme="4"/></stop></gradientFill></fill>)");
  EXPECT_EQ(grad.pattern, P::Solid);
  EXPECT_EQ(grad.fg, Color::from_theme(4));
  EXPECT_EQ(cell("<fill><gradientFill/></fill>"), model::Fill{});
}

TEST(StyleRead, BordersAndAlignment) {
  const model::Borders b = read_border(
      xml(R"(<border diagonalDown="1"><start style="thin"/><right style="bogus"><color rgb="FF00FF00"/></right>)"
          R"(<top style="double"><color indexed="2"/></top><bottom style="none"/><diagonal style="dashDot"/></border>)"),
      palette());
  EXPECT_EQ(b.left.style, model::BorderStyle::Thin);
  EXPECT_TRUE(b.left.color.is_auto());
  EXPECT_EQ(b.right, model::BorderLine{});
  EXPECT_EQ(b.top, (model::BorderLine{model::BorderStyle::Double, Color::from_rgb(0xFF0000)}));
  EXPECT_EQ(b.bottom.style, model::BorderStyle::None);
  EXPECT_EQ(b.diag_down.style, model::BorderStyle::DashDot);
  EXPECT_EQ(b.diag_up.style, model::BorderStyle::None);

  struct Case {
    std::string attrs;
    model::Alignment want;
  };
  using H = model::HAlign;
  using V = model::VAlign;
  const Case cases[] = {
      {R"(horizontal="centerContinuous" vertical="top")", {H::CenterAcross, V::Top, false, false, 0, 0}},
      {R"(horizontal="general" vertical="bottom" wrapText="1" shrinkToFit="true")", {H::General, V::Bottom, true, true, 0, 0}},
      {R"(horizontal="middle" vertical="middle" indent="300")", {H::General, V::Bottom, false, false, 250, 0}},
      {R"(textRotation="45")", {H::General, V::Bottom, false, false, 0, 45}},
      {R"(textRotation="135")", {H::General, V::Bottom, false, false, 0, -45}},
      {R"(textRotation="180")", {H::General, V::Bottom, false, false, 0, -90}},
      {R"(textRotation="255")", {H::General, V::Bottom, false, false, 0, 255}},
      {R"(textRotation="200")", {H::General, V::Bottom, false, false, 0, 0}},
      {R"(textRotation="-5" wrapText="yes")", {H::General, V::Bottom, false, false, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_alignment(xml("<alignment " + c.attrs + "/>")), c.want) << c.attrs;
}

TEST(StyleRead, StylesPart) {
  const XmlElement part = xml(R"(<styleSheet>
    <numFmts><numFmt numFmtId="14" formatCode="dd/mm/yyyy"/><numFmt numFmtId="164" formatCode="0.000"/>
      <numFmt numFmtId="165"/><numFmt numFmtId="164" formatCode="0.0000"/></numFmts>
    <fonts><font><sz val="10"/><name val="Arial"/></font><font><b/><sz val="12"/><name val="Verdana"/></font>
      <font><color theme="1"/></font><font><i/></font></fonts>
    <fills><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
    <borders><border><left/></border><border><left style="thin"/></border></borders>
    <cellStyleXfs><xf fontId="1"/><xf fontId="3"/></cellStyleXfs>
    <cellXfs>
      <xf/>
      <xf fontId="3" applyFont="0" numFmtId="14"/>
      <xf fontId="9" fillId="1" borderId="1" numFmtId="164"><alignment horizontal="right"/><protection locked="0" hidden="1"/></xf>
      <xf numFmtId="30" fillId="7"/>
      <xf numFmtId="49"><protection locked="maybe"/></xf>
    </cellXfs>
    <cellStyles><cellStyle name="Normal" xfId="0"/><cellStyle name="normal" xfId="1"/><cellStyle name="Bad" xfId="5"/>
      <cellStyle xfId="0"/></cellStyles>
    <dxfs><dxf><font><b/><sz val="20"/><name val="Arial"/><color rgb="FFFF0000"/></font></dxf>
      <dxf><numFmt numFmtId="14" formatCode="0.0"/><protection locked="0" hidden="1"/></dxf>
      <dxf><numFmt numFmtId="164"/><fill><patternFill><bgColor rgb="FF00FF00"/></patternFill></fill></dxf>
      <dxf><numFmt numFmtId="170"/><alignment wrapText="1"/><border><top style="thick"/></border></dxf></dxfs>
    <colors><indexedColors><rgbColor rgb="FF010203"/><rgbColor rgb="bad"/><rgbColor rgb="FF0A0B0C"/></indexedColors></colors>
  </styleSheet>)");
  const StylesRead s = read_styles(part, {});
  EXPECT_EQ(s.palette, (IndexedPalette{0x010203, 0, 0x0A0B0C}));
  EXPECT_EQ(s.number_formats, (NumberFormatMap{{14, "dd/mm/yyyy"}, {164, "0.0000"}}));
  ASSERT_EQ(s.cell_formats.size(), 5u);
  EXPECT_EQ(s.cell_formats[0].font.name, "Arial");
  EXPECT_EQ(s.cell_formats[0].num_fmt, "General");
  EXPECT_TRUE(s.cell_formats[1].font.italic);  // apply flags are not consulted
  EXPECT_EQ(s.cell_formats[1].num_fmt, "dd/mm/yyyy");
  EXPECT_EQ(s.cell_formats[2].font.name, "Arial");  // past the fonts: font 0
  EXPECT_EQ(s.cell_formats[2].fill.pattern, model::PatternType::Gray125);
  EXPECT_EQ(s.cell_formats[2].borders.left.style, model::BorderStyle::Thin);
  EXPECT_EQ(s.cell_formats[2].num_fmt, "0.0000");
  EXPECT_EQ(s.cell_formats[2].align.h, model::HAlign::Right);
  EXPECT_EQ(s.cell_formats[2].protection, (model::Protection{false, true}));
  EXPECT_EQ(s.cell_formats[3].num_fmt, "General");  // id 30 has no built-in code
  EXPECT_EQ(s.cell_formats[3].fill, model::Fill{});
  EXPECT_EQ(s.cell_formats[4].num_fmt, "@");
  EXPECT_EQ(s.cell_formats[4].protection, model::Protection{});

  ASSERT_EQ(s.cell_styles.size(), 1u);
  EXPECT_EQ(s.cell_styles[0].first, "normal");
  EXPECT_TRUE(s.cell_styles[0].second.font.italic);

  ASSERT_EQ(s.dxfs.size(), 4u);
  EXPECT_TRUE(s.dxfs[0].font.bold);
  EXPECT_EQ(s.dxfs[0].font.name, "Calibri");  // name and size are not taken
  EXPECT_EQ(s.dxfs[0].font.size, 11.0f);
  EXPECT_EQ(s.dxfs[0].font.color, Color::from_rgb(0xFF0000));
  EXPECT_EQ(s.dxfs[1].num_fmt, "0.0");
  EXPECT_EQ(s.dxfs[1].protection, (model::Protection{false, true}));
  EXPECT_EQ(s.dxfs[2].num_fmt, "0.0000");
  EXPECT_EQ(s.dxfs[2].fill.pattern, model::PatternType::Solid);
  EXPECT_EQ(s.dxfs[2].fill.fg, Color::from_rgb(0x00FF00));
  EXPECT_EQ(s.dxfs[3].num_fmt, "General");
  EXPECT_TRUE(s.dxfs[3].align.wrap);
  EXPECT_EQ(s.dxfs[3].borders.top.style, model::BorderStyle::Thick);
  EXPECT_EQ(s.dxfs[3].protection, model::Protection{});

  // Indexed colours after a short palette read as automatic.
  EXPECT_EQ(read_color(xml(R"(<c indexed="5"/>)"), s.palette), Color::automatic());

  const StylesRead empty = read_styles(xml("<styleSheet/>"), {});
  EXPECT_TRUE(empty.cell_formats.empty());
  EXPECT_EQ(empty.palette, default_indexed_palette());
}

TEST(StyleRead, CheckBoxFormats) {
  const XmlElement xf = xml(R"(<xf numFmtId="0"><extLst><ext uri="{c7286773-470a-42a8-94c5-96b5cb345126}">)"
                            R"(<xfpb:xfComplement i="1" xmlns:xfpb="x"/></ext></extLst></xf>)");
  const bool flags[] = {false, true};
  EXPECT_TRUE(xf_is_checkbox(xf, flags));
  const bool off[] = {true, false};
  EXPECT_FALSE(xf_is_checkbox(xf, off));
  EXPECT_FALSE(xf_is_checkbox(xf, {}));
  CellXfTables t;
  t.checkbox_flags = flags;
  EXPECT_EQ(read_cell_xf(xf, t).num_fmt, "checkbox");
}

TEST(ThemeRead, ColoursFontsAndRoundTrip) {
  const model::Theme t = read_theme(xml(R"(<a:theme name="Office"><a:themeElements><a:clrScheme name="x">
      <a:dk1><a:sysClr val="windowText" lastClr="111111"/></a:dk1><a:lt1><a:sysClr val="window"/></a:lt1>
      <a:dk2><a:srgbClr val="1G2B3C"/></a:dk2><a:lt2><a:srgbClr val="+00000000EEECE1"/></a:lt2>
      <a:accent1><a:srgbClr val="4f81bd"/></a:accent1><a:accent2><a:sysClr val="menu"/></a:accent2>
      <a:hlink><a:srgbClr val="FF0000FF"/></a:hlink></a:clrScheme>
      <a:fontScheme><a:majorFont><a:latin typeface="Cambria"/></a:majorFont><a:minorFont><a:latin typeface=""/></a:minorFont></a:fontScheme>
      </a:themeElements></a:theme>)"));
  const model::Theme d = model::default_theme();
  EXPECT_EQ(t.name, "Office");
  EXPECT_EQ(t.colors[1], 0x111111u);
  EXPECT_EQ(t.colors[0], 0xFFFFFFu);
  EXPECT_EQ(t.colors[3], d.colors[3]);  // not hexadecimal
  EXPECT_EQ(t.colors[2], 0xEEECE1u);
  EXPECT_EQ(t.colors[4], 0x4F81BDu);
  EXPECT_EQ(t.colors[5], d.colors[5]);
  EXPECT_EQ(t.colors[10], 0x0000FFu);
  EXPECT_EQ(t.major_font, "Cambria");
  EXPECT_EQ(t.minor_font, "Calibri");
  EXPECT_EQ(read_theme(xml(R"(<a:theme><a:themeElements><a:clrScheme><a:dk1><a:sysClr val="windowText"/></a:dk1>)"
                           R"(</a:clrScheme></a:themeElements></a:theme>)"))
                .colors[1],
            0u);

  model::Theme custom = t;
  custom.name = "A \"quoted\" & <odd> name";
  custom.colors[7] = 0x000001;
  auto back = parse_xml_tree(write_theme(custom));
  ASSERT_TRUE(back);
  EXPECT_EQ(read_theme(*back), custom);

  const std::string text = write_theme(model::Theme{"", d.colors, "Calibri", "Calibri"});
  EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a:theme "));
  EXPECT_NE(text.find(R"(name="Kesto"><a:themeElements><a:clrScheme name="Kesto"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1>)"),
            std::string::npos);
  EXPECT_NE(text.find(R"(<a:fontScheme name="Kesto">)"), std::string::npos);
  EXPECT_TRUE(text.ends_with("</a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}
