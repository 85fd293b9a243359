#include <gtest/gtest.h>

#include <vector>

#include "vorlane/xlsx/auto_filter_write.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::Color;
using model::FilterColumn;
using model::FilterCriterion;

namespace {

const core::RangeRef kRange{{0, 0}, {9, 3}};  // A1:D10

std::string write_one(FilterCriterion c, DxfList& dxfs, std::uint32_t column = 0) {
  std::vector<FilterColumn> criteria{{column, std::move(c)}};
  std::string out = write_auto_filter(kRange, criteria, dxfs);
  EXPECT_TRUE(parse_xml_tree(out)) << out;
  // Only the criterion's own element is of interest here.
  const std::string head = "<autoFilter ref=\"A1:D10\"><filterColumn colId=\"" + std::to_string(column) + "\">";
  const std::string tail = "</filterColumn></autoFilter>";
  EXPECT_EQ(out.substr(0, head.size()), head);
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  return out.substr(head.size(), out.size() - head.size() - tail.size());
}

}  // namespace

TEST(AutoFilterWrite, OneLinePerCriterionKind) {
  using C = FilterCriterion;
  struct Case {
    FilterCriterion criterion;
    const char* text;
  } cases[] = {
      {C::Values{{"East", "West"}, false}, R"(<filters><filter val="East"/><filter val="West"/></filters>)"},
      {C::Values{{}, true}, R"(<filters blank="1"></filters>)"},
      {C::Values{{}, false}, R"(<filters></filters>)"},
      {C::Values{{"a\"b", "<c>", "x", "x"}, true},
       R"(<filters blank="1"><filter val="a&quot;b"/><filter val="&lt;c&gt;"/><filter val="x"/><filter val="x"/></filters>)"},
      {C::Custom{{">", "10"}, std::nullopt, false}, R"(<customFilters><customFilter operator="greaterThan" val="10"/></customFilters>)"},
      {C::Custom{{" >= ", "5"}, model::FilterCondition{"<", "9"}, true},
       R"(<customFilters and="1"><customFilter operator="greaterThanOrEqual" val="5"/>)"
       R"(<customFilter operator="lessThan" val="9"/></customFilters>)"},
      {C::Custom{{"<=", " 1 "}, model::FilterCondition{"<>", "x*"}, false},
       R"(<customFilters><customFilter operator="lessThanOrEqual" val=" 1 "/>)"
       R"(<customFilter operator="notEqual" val="x*"/></customFilters>)"},
      {C::Custom{{"=", "A&B"}, std::nullopt, true}, R"(<customFilters and="1"><customFilter val="A&amp;B"/></customFilters>)"},
      {C::Custom{{"beginsWith", "Q"}, model::FilterCondition{"", ""}, false},
       R"(<customFilters><customFilter val="Q"/><customFilter val=""/></customFilters>)"},
      {C::Top10{false, false, 10}, R"(<top10 val="10"/>)"},
      {C::Top10{true, true, 25}, R"(<top10 top="0" percent="1" val="25"/>)"},
      {C::Top10{true, false, 3}, R"(<top10 top="0" val="3"/>)"},
      {C::Top10{false, true, 0}, R"(<top10 percent="1" val="0"/>)"},
      {C::AboveAverage{true}, R"(<dynamicFilter type="aboveAverage"/>)"},
      {C::AboveAverage{false}, R"(<dynamicFilter type="belowAverage"/>)"},
      {C::FillColor{Color::from_rgb(0xFFFF00)}, R"(<colorFilter dxfId="0"/>)"},
      {C::FontColor{Color::from_theme(4, -250)}, R"(<colorFilter dxfId="0" cellColor="0"/>)"},
      {C::Icon{"3Arrows", 2u}, R"(<iconFilter iconSet="3Arrows" iconId="2"/>)"},
      {C::Icon{"5\"Q\"", std::nullopt}, R"(<iconFilter iconSet="5&quot;Q&quot;"/>)"},
  };
  for (const auto& c : cases) {
    DxfList dxfs;
    EXPECT_EQ(write_one(c.criterion, dxfs), c.text) << c.text;
  }
}

TEST(AutoFilterWrite, RangeAndColumns) {
  DxfList dxfs;
  EXPECT_EQ(write_auto_filter(kRange, {}, dxfs), R"(<autoFilter ref="A1:D10"/>)");
  const core::RangeRef columns{{0, 0}, {core::kMaxRow, 2}};
  EXPECT_EQ(write_auto_filter(columns, {}, dxfs), R"(<autoFilter ref="A:C"/>)");
  // Column numbers are written as stored: beyond the range, repeated, in list order.
  std::vector<FilterColumn> criteria{{7, FilterCriterion::AboveAverage{true}},
                                     {2, FilterCriterion::Values{{"1"}, false}},
                                     {7, FilterCriterion::Top10{}}};
  EXPECT_EQ(write_auto_filter(kRange, criteria, dxfs),
            R"(<autoFilter ref="A1:D10"><filterColumn colId="7"><dynamicFilter type="aboveAverage"/></filterColumn>)"
            R"(<filterColumn colId="2"><filters><filter val="1"/></filters></filterColumn>)"
            R"(<filterColumn colId="7"><top10 val="10"/></filterColumn></autoFilter>)");
  EXPECT_TRUE(dxfs.empty());
}

TEST(AutoFilterWrite, ColourCriteriaShareDifferentialFormats) {
  DxfList dxfs;
  model::Style rule;  // a conditional format's formatting met first
  rule.font.color = Color::from_rgb(0x00FF00);
  EXPECT_EQ(dxf_index(dxfs, rule), 0u);

  const Color red = Color::from_rgb(0xFF0000);
  EXPECT_EQ(write_one({FilterCriterion::FillColor{red}}, dxfs), R"(<colorFilter dxfId="1"/>)");
  EXPECT_EQ(write_one({FilterCriterion::FontColor{red}}, dxfs), R"(<colorFilter dxfId="2" cellColor="0"/>)");
  // The same colour again, as if on another sheet: the same records.
  EXPECT_EQ(write_one({FilterCriterion::FillColor{red}}, dxfs, 3), R"(<colorFilter dxfId="1"/>)");
  EXPECT_EQ(write_one({FilterCriterion::FontColor{red}}, dxfs, 1), R"(<colorFilter dxfId="2" cellColor="0"/>)");
  // A font-colour filter on the rule's colour is the rule's formatting.
  EXPECT_EQ(write_one({FilterCriterion::FontColor{Color::from_rgb(0x00FF00)}}, dxfs),
            R"(<colorFilter dxfId="0" cellColor="0"/>)");
  ASSERT_EQ(dxfs.size(), 3u);
  EXPECT_EQ(dxfs[1].fill, (model::Fill{model::PatternType::Solid, red, {}}));
  EXPECT_EQ(dxfs[1].font, model::Font{});
  EXPECT_EQ(dxfs[2].font.color, red);
  EXPECT_EQ(dxfs[2].fill, model::Fill{});

  // The registered formats come out of the styles part as these differential formats.
  NumberFormatRegistry r;
  std::string fill_dxf, font_dxf;
  append_dxf(fill_dxf, dxfs[1], r);
  append_dxf(font_dxf, dxfs[2], r);
  EXPECT_EQ(fill_dxf, R"(<dxf><fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/>)"
                      R"(<bgColor rgb="FFFF0000"/></patternFill></fill></dxf>)");
  EXPECT_EQ(font_dxf, R"(<dxf><font><color rgb="FFFF0000"/></font></dxf>)");
}
