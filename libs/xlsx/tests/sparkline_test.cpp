// Sparkline groups read from and written to the worksheet's extension list.
#include <gtest/gtest.h>

#include "vorlane/xlsx/sparklines.hpp"
#include "vorlane/xlsx/style_read.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::SparklineKind;

namespace {

XmlElement xml(std::string_view text) {
  auto r = parse_xml_tree(text);
  EXPECT_TRUE(r) << text;
  return r ? std::move(*r) : XmlElement{};
}

std::vector<model::Sparkline> read(std::string_view groups) {
  std::vector<model::Sparkline> out;
  read_sparkline_groups(xml(std::string(R"(<x14:sparklineGroups xmlns:x14="urn:x14" xmlns:xm="urn:xm">)") +
                            std::string(groups) + "</x14:sparklineGroups>"),
                        default_indexed_palette(), out);
  return out;
}

core::CellRef cell(std::string_view a1) { return *core::parse_cell_a1(a1); }

model::Sparkline spark(std::string_view at, std::string source, SparklineKind kind = SparklineKind::Line,
                       model::Color color = {}, bool markers = false) {
  return {cell(at), std::move(source), kind, color, markers};
}

}  // namespace

TEST(SparklineRead, GroupsAndPlacement) {
  auto stacked = read(
      R"(<x14:sparklineGroup type="stacked" displayEmptyCellsAs="gap"><x14:colorSeries theme="4" tint="0.5"/>)"
      R"(<x14:colorNegative rgb="FFFF0000"/><x14:sparklines>)"
      R"(<x14:sparkline><xm:f> Data!B2:B10 </xm:f><xm:sqref>A1</xm:sqref></x14:sparkline>)"
      R"(<x14:sparkline><xm:f>Data!C2:C10</xm:f><xm:sqref>$C$7</xm:sqref></x14:sparkline>)"
      R"(<x14:sparkline><xm:f>Data!D2:D10</xm:f><xm:sqref>B2:B4</xm:sqref></x14:sparkline>)"
      R"(<x14:sparkline><xm:f>Data!E2:E10</xm:f></x14:sparkline>)"
      R"(<x14:sparkline><xm:sqref> A3 </xm:sqref></x14:sparkline>)"
      R"(</x14:sparklines></x14:sparklineGroup>)");
  const model::Color theme = model::Color::from_theme(4, 500);
  EXPECT_EQ(stacked, (std::vector<model::Sparkline>{spark("A1", "Data!B2:B10", SparklineKind::WinLoss, theme),
                                                    spark("C7", "Data!C2:C10", SparklineKind::WinLoss, theme),
                                                    spark("A3", "", SparklineKind::WinLoss, theme)}));

  struct Case {
    std::string attrs;
    SparklineKind kind;
    bool markers;
  };
  for (const Case& c : {Case{R"(type="line" markers="1")", SparklineKind::Line, true},
                        Case{R"(type="column")", SparklineKind::Column, false},
                        Case{R"(type="Column" markers="0")", SparklineKind::Line, false}, Case{"", SparklineKind::Line, false}}) {
    auto got = read("<x14:sparklineGroup " + c.attrs +
                    R"(><x14:sparklines><x14:sparkline><xm:f>B1:B5</xm:f><xm:sqref>C1</xm:sqref></x14:sparkline>)"
                    R"(</x14:sparklines></x14:sparklineGroup>)");
    ASSERT_EQ(got.size(), 1u) << c.attrs;
    EXPECT_EQ(got[0], spark("C1", "B1:B5", c.kind, {}, c.markers)) << c.attrs;
  }
  EXPECT_TRUE(read(R"(<x14:sparklineGroup/><other/>)").empty());
}

TEST(SparklineWrite, OneGroupEach) {
  model::Sheet s = model::sheet_new("My Data");
  std::string out;
  write_sparkline_groups(out, s);
  EXPECT_EQ(out, "");

  s.sparklines = {spark("A1", "B2:B10"), spark("A2", "B2:B10", SparklineKind::Column, model::Color::from_theme(5, -250)),
                  spark("AA30", "'Other & co'!B2:B10", SparklineKind::WinLoss, model::Color::from_rgb(0x00B050), true)};
  write_sparkline_groups(out, s);
  EXPECT_EQ(out,
            R"(<ext uri="{05C60535-1F16-4fd2-B633-F4F36F0B64E0}" )"
            R"(xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">)"
            R"(<x14:sparklineGroups xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main">)"
            R"(<x14:sparklineGroup displayEmptyCellsAs="gap"><x14:colorSeries rgb="FF376092"/><x14:sparklines>)"
            R"(<x14:sparkline><xm:f>'My Data'!B2:B10</xm:f><xm:sqref>A1</xm:sqref></x14:sparkline></x14:sparklines>)"
            R"(</x14:sparklineGroup><x14:sparklineGroup displayEmptyCellsAs="gap" type="column">)"
            R"(<x14:colorSeries theme="5" tint="-0.25"/><x14:sparklines><x14:sparkline><xm:f>'My Data'!B2:B10</xm:f>)"
            R"(<xm:sqref>A2</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>)"
            R"(<x14:sparklineGroup displayEmptyCellsAs="gap" type="stacked" markers="1">)"
            R"(<x14:colorSeries rgb="FF00B050"/><x14:sparklines><x14:sparkline><xm:f>'Other &amp; co'!B2:B10</xm:f>)"
            R"(<xm:sqref>AA30</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>)"
            R"(</x14:sparklineGroups></ext>)");

  // Read back: the same records, the sheet named where it was missing, the
  // default colour now spelled out.
  auto back = read(out.substr(out.find("<x14:sparklineGroup "), out.rfind("</x14:sparklineGroups>") -
                                                                    out.find("<x14:sparklineGroup ")));
  auto want = s.sparklines;
  want[0].source = want[1].source = "'My Data'!B2:B10";
  want[0].color = model::Color::from_rgb(0x376092);
  EXPECT_EQ(back, want);

  s.name = "Plain";
  s.sparklines = {spark("B1", "A1:A3")};
  out.clear();
  write_sparkline_groups(out, s);
  EXPECT_NE(out.find("<xm:f>Plain!A1:A3</xm:f>"), std::string::npos);
}
