#include <gtest/gtest.h>

#include "vorlane/xlsx/style_elements_write.hpp"
#include "vorlane/xlsx/style_names.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::BorderStyle;
using model::Color;
using model::PatternType;

TEST(StyleElementsWrite, ColorAttributes) {
  struct Case {
    Color color;
    const char* text;
  } cases[] = {
      {Color::automatic(), R"(auto="1")"},
      {Color::from_rgb(0x0000FF), R"(rgb="FF0000FF")"},
      {Color::from_rgb(0x1F4E79), R"(rgb="FF1F4E79")"},
      {Color::from_rgb(0xabcdef), R"(rgb="FFABCDEF")"},
      {Color::from_rgb(0), R"(rgb="FF000000")"},
      {Color::from_theme(1), R"(theme="1")"},
      {Color::from_theme(4, -250), R"(theme="4" tint="-0.25")"},
      {Color::from_theme(1, 500), R"(theme="1" tint="0.5")"},
      {Color::from_theme(11, 1000), R"(theme="11" tint="1")"},
      {Color::from_theme(0, 123), R"(theme="0" tint="0.123")"},
      {Color::from_theme(2, 400), R"(theme="2" tint="0.4")"},
  };
  for (const auto& c : cases) EXPECT_EQ(write_color_attrs(c.color), c.text) << c.text;
}

TEST(StyleElementsWrite, CellFont) {
  model::Font f;
  EXPECT_EQ(write_font(f, false, false),
            R"(<font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/></font>)");
  EXPECT_EQ(write_font(f, false, true), R"(<font><sz val="11"/><color theme="1"/><name val="Calibri"/>)"
                                        R"(<family val="2"/><scheme val="minor"/></font>)");
  // Theme 1 without tint is spelled like an automatic colour.
  f.color = Color::from_theme(1);
  EXPECT_EQ(write_font(f, false, false),
            R"(<font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/></font>)");

  model::Font all;
  all.name = "A&B \"Sans\"";
  all.size = 10.5f;
  all.bold = all.italic = all.strike = true;
  all.underline = model::Underline::DoubleAccounting;
  all.vert = model::VertAlign::Superscript;
  all.color = Color::from_rgb(0xFF0000);
  EXPECT_EQ(write_font(all, false, false),
            R"(<font><b/><i/><strike/><u val="doubleAccounting"/><vertAlign val="superscript"/><sz val="10.5"/>)"
            R"(<color rgb="FFFF0000"/><name val="A&amp;B &quot;Sans&quot;"/><family val="2"/></font>)");
  // A size single precision cannot hold shows the value actually stored.
  all = model::Font{};
  all.size = 10.1f;
  EXPECT_EQ(write_font(all, false, false),
            R"(<font><sz val="10.100000381469727"/><color theme="1"/><name val="Calibri"/><family val="2"/></font>)");
}

TEST(StyleElementsWrite, FontUnderlineAndPosition) {
  struct Case {
    model::Underline u;
    model::VertAlign v;
    const char* text;
  } cases[] = {
      {model::Underline::None, model::VertAlign::Baseline, "<font></font>"},
      {model::Underline::Single, model::VertAlign::Baseline, "<font><u/></font>"},
      {model::Underline::Double, model::VertAlign::Baseline, R"(<font><u val="double"/></font>)"},
      {model::Underline::SingleAccounting, model::VertAlign::Subscript,
       R"(<font><u val="singleAccounting"/><vertAlign val="subscript"/></font>)"},
  };
  for (const auto& c : cases) {
    model::Font f;
    f.underline = c.u;
    f.vert = c.v;
    EXPECT_EQ(write_font(f, true, false), c.text);
  }
}

TEST(StyleElementsWrite, DifferentialFont) {
  model::Font f;
  f.name = "Arial";
  f.size = 20;
  // Name and size never appear in the differential form; an automatic colour neither.
  EXPECT_EQ(write_font(f, true, true), "<font></font>");
  f.bold = true;
  f.color = Color::from_rgb(0xFF0000);
  EXPECT_EQ(write_font(f, true, false), R"(<font><b/><color rgb="FFFF0000"/></font>)");
}

TEST(StyleElementsWrite, Fills) {
  struct Case {
    model::Fill fill;
    bool differential;
    const char* text;
  } cases[] = {
      {{PatternType::None, Color::from_rgb(1), Color::from_rgb(2)}, false,
       R"(<fill><patternFill patternType="none"/></fill>)"},
      {{PatternType::None, Color::from_rgb(1), {}}, true, R"(<fill><patternFill patternType="none"/></fill>)"},
      {{PatternType::Gray125, {}, {}}, false,
       R"(<fill><patternFill patternType="gray125"><bgColor indexed="64"/></patternFill></fill>)"},
      {{PatternType::Gray125, Color::from_rgb(0xFF), {}}, false,
       R"(<fill><patternFill patternType="gray125"><fgColor rgb="FF0000FF"/><bgColor indexed="64"/></patternFill></fill>)"},
      {{PatternType::Solid, Color::from_rgb(0xFFFF00), {}}, false,
       R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>)"},
      {{PatternType::Solid, {}, {}}, false,
       R"(<fill><patternFill patternType="solid"><fgColor indexed="64"/><bgColor indexed="64"/></patternFill></fill>)"},
      {{PatternType::Gray50, Color::from_theme(4, -250), Color::from_rgb(0xFFFFFF)}, false,
       R"(<fill><patternFill patternType="mediumGray"><fgColor theme="4" tint="-0.25"/><bgColor rgb="FFFFFFFF"/></patternFill></fill>)"},
      {{PatternType::LightTrellis, {}, {}}, true,
       R"(<fill><patternFill patternType="lightTrellis"><fgColor indexed="64"/><bgColor indexed="64"/></patternFill></fill>)"},
      // A differential solid fill carries its colour twice and ignores the background.
      {{PatternType::Solid, Color::from_rgb(0xFF0000), Color::from_rgb(0x00FF00)}, true,
       R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/><bgColor rgb="FFFF0000"/></patternFill></fill>)"},
      {{PatternType::Solid, {}, {}}, true,
       R"(<fill><patternFill patternType="solid"><fgColor auto="1"/><bgColor auto="1"/></patternFill></fill>)"},
  };
  for (const auto& c : cases) EXPECT_EQ(write_fill(c.fill, c.differential), c.text) << c.text;
}

TEST(StyleElementsWrite, PatternNames) {
  const char* names[] = {"none",         "solid",        "mediumGray", "darkGray",        "lightGray",
                         "gray125",      "gray0625",     "darkHorizontal", "darkVertical", "darkDown",
                         "darkUp",       "darkGrid",     "darkTrellis", "lightHorizontal", "lightVertical",
                         "lightDown",    "lightUp",      "lightGrid",  "lightTrellis"};
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(pattern_type_name(PatternType(i)), names[i]);
    EXPECT_EQ(pattern_type_from_name(names[i]), PatternType(i));
  }
  EXPECT_EQ(pattern_type_from_name("Solid"), std::nullopt);
  const char* borders[] = {"none",   "thin",         "medium",  "thick",         "dashed",     "dotted",
                           "double", "hair",         "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot",
                           "mediumDashDotDot", "slantDashDot"};
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(border_style_name(BorderStyle(i)), borders[i]);
    EXPECT_EQ(border_style_from_name(borders[i]), BorderStyle(i));
  }
  EXPECT_EQ(border_style_from_name("bogus"), std::nullopt);
  EXPECT_EQ(halign_from_name("centerContinuous"), model::HAlign::CenterAcross);
  EXPECT_EQ(valign_from_name("distributed"), model::VAlign::Distributed);
  EXPECT_EQ(underline_from_name("singleAccounting"), model::Underline::SingleAccounting);
}

TEST(StyleElementsWrite, Borders) {
  model::Borders none;
  EXPECT_EQ(write_border(none), "<border><left/><right/><top/><bottom/><diagonal/></border>");
  // A colour without a line is not written.
  none.left.color = Color::from_rgb(0xFF0000);
  EXPECT_EQ(write_border(none), "<border><left/><right/><top/><bottom/><diagonal/></border>");

  model::Borders b;
  b.left = {BorderStyle::Thin, {}};
  b.bottom = {BorderStyle::MediumDashDotDot, Color::from_theme(3)};
  EXPECT_EQ(write_border(b), R"(<border><left style="thin"><color indexed="64"/></left><right/><top/>)"
                             R"(<bottom style="mediumDashDotDot"><color theme="3"/></bottom><diagonal/></border>)");

  // Both diagonals: both flags, and the down line is the one written.
  model::Borders d;
  d.diag_down = {BorderStyle::Thick, Color::from_rgb(0xFF0000)};
  d.diag_up = {BorderStyle::Dotted, Color::from_rgb(0x00FF00)};
  EXPECT_EQ(write_border(d), R"(<border diagonalUp="1" diagonalDown="1"><left/><right/><top/><bottom/>)"
                             R"(<diagonal style="thick"><color rgb="FFFF0000"/></diagonal></border>)");
  d.diag_down = {};
  EXPECT_EQ(write_border(d), R"(<border diagonalUp="1"><left/><right/><top/><bottom/>)"
                             R"(<diagonal style="dotted"><color rgb="FF00FF00"/></diagonal></border>)");
  EXPECT_EQ(write_border_side("start", {BorderStyle::Hair, {}}),
            R"(<start style="hair"><color indexed="64"/></start>)");
}

TEST(StyleElementsWrite, Alignment) {
  using model::HAlign;
  using model::VAlign;
  struct Case {
    model::Alignment a;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{HAlign::Center, VAlign::Bottom, false, false, 0, 0}, R"(<alignment horizontal="center"/>)"},
      {{HAlign::CenterAcross, VAlign::Top, false, false, 0, 0},
       R"(<alignment horizontal="centerContinuous" vertical="top"/>)"},
      {{HAlign::General, VAlign::Center, true, true, 3, 45},
       R"(<alignment vertical="center" textRotation="45" wrapText="1" indent="3" shrinkToFit="1"/>)"},
      {{HAlign::General, VAlign::Bottom, false, false, 0, 90}, R"(<alignment textRotation="90"/>)"},
      {{HAlign::General, VAlign::Bottom, false, false, 0, -45}, R"(<alignment textRotation="135"/>)"},
      {{HAlign::General, VAlign::Bottom, false, false, 0, -90}, R"(<alignment textRotation="180"/>)"},
      {{HAlign::General, VAlign::Bottom, false, false, 0, 255}, R"(<alignment textRotation="255"/>)"},
      // Not a model value: the element stays, without a rotation.
      {{HAlign::General, VAlign::Bottom, false, false, 0, 100}, R"(<alignment/>)"},
      {{HAlign::General, VAlign::Bottom, false, false, 0, -91}, R"(<alignment/>)"},
      {{HAlign::General, VAlign::Bottom, false, false, 251, 0}, R"(<alignment indent="251"/>)"},
      {{HAlign::Distributed, VAlign::Justify, false, false, 0, 0},
       R"(<alignment horizontal="distributed" vertical="justify"/>)"},
  };
  for (const auto& c : cases) EXPECT_EQ(write_alignment(c.a), c.text) << c.text;
}

TEST(StyleElementsWrite, Protection) {
  std::string out;
  append_protection(out, {true, false});
  EXPECT_EQ(out, "");
  append_protection(out, {false, false});
  EXPECT_EQ(out, R"(<protection locked="0" hidden="0"/>)");
  out.clear();
  append_protection(out, {true, true});
  EXPECT_EQ(out, R"(<protection locked="1" hidden="1"/>)");
}
