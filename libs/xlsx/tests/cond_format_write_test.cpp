// Writing conditional formats: priorities, rule forms, formulas, thresholds
// and the data-bar extension.
#include <gtest/gtest.h>

#include "vorlane/xlsx/cond_formats.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::CfRule;
using model::CfValueKind;

namespace {

core::RangeRef range(std::string_view a1) { return *core::parse_range_a1(a1); }

model::CondFormat make(std::vector<std::string_view> ranges, model::CfRule rule, std::uint32_t priority = 0,
                       bool stop = false) {
  model::CondFormat f;
  for (auto r : ranges) f.ranges.push_back(range(r));
  f.rule = std::move(rule);
  f.priority = priority;
  f.stop_if_true = stop;
  return f;
}

template <class T>
model::CfRule rule(T r) {
  return model::CfRule{std::move(r)};
}

std::string one(const model::CondFormat& f, std::uint32_t priority, DxfList& dxfs) {
  std::string out;
  write_conditional_format(out, f, priority, dxfs);
  return out;
}

std::string one(const model::CondFormat& f, std::uint32_t priority = 1) {
  DxfList dxfs;
  return one(f, priority, dxfs);
}

model::Style bold() {
  model::Style s = model::default_style();
  s.font.bold = true;
  return s;
}

}  // namespace

TEST(CondFormatWrite, OutputPriorities) {
  std::vector<model::CondFormat> list = {make({"A1"}, rule(CfRule::Blanks{}), 5), make({"A1"}, rule(CfRule::Blanks{}), 2)};
  EXPECT_EQ(cond_format_output_priorities(list), (std::vector<std::uint32_t>{2, 1}));
  list = {make({"A1"}, rule(CfRule::Blanks{}), 3), make({"A1"}, rule(CfRule::Blanks{}), 3),
          make({"A1"}, rule(CfRule::Blanks{}), 0xFFFFFFFF), make({"A1"}, rule(CfRule::Blanks{}), 1)};
  EXPECT_EQ(cond_format_output_priorities(list), (std::vector<std::uint32_t>{2, 3, 4, 1}));

  // A format without ranges is not written but keeps its rank.
  model::Sheet sheet = model::sheet_new("S");
  sheet.cond_formats = {make({}, rule(CfRule::Blanks{}), 1), make({"B2"}, rule(CfRule::NoBlanks{}), 2)};
  DxfList dxfs;
  std::string out;
  write_conditional_formattings(out, sheet, dxfs);
  EXPECT_EQ(out,
            R"(<conditionalFormatting sqref="B2"><cfRule type="notContainsBlanks" dxfId="0" priority="2">)"
            R"(<formula>LEN(TRIM(B2))&gt;0</formula></cfRule></conditionalFormatting>)");
}

TEST(CondFormatWrite, StyledRuleForms) {
  struct Case {
    model::CondFormat f;
    std::string want;
  };
  const Case cases[] = {
      {make({"B2:C5", "E1"}, rule(CfRule::ContainsText{"say \"hi\"", bold()})),
       R"(<cfRule type="containsText" dxfId="0" priority="1" operator="containsText" text="say &quot;hi&quot;">)"
       R"(<formula>NOT(ISERROR(SEARCH("say ""hi""",B2)))</formula></cfRule>)"},
      {make({"$C$3:D4"}, rule(CfRule::NotContainsText{"x", bold()}), 0, true),
       R"(<cfRule type="notContainsText" dxfId="0" priority="1" stopIfTrue="1" operator="notContains" text="x">)"
       R"(<formula>ISERROR(SEARCH("x",C3))</formula></cfRule>)"},
      {make({"A2"}, rule(CfRule::BeginsWith{"a", bold()})),
       R"(<cfRule type="beginsWith" dxfId="0" priority="1" operator="beginsWith" text="a">)"
       R"(<formula>LEFT(A2,LEN("a"))="a"</formula></cfRule>)"},
      {make({"A2"}, rule(CfRule::EndsWith{"z", bold()})),
       R"(<cfRule type="endsWith" dxfId="0" priority="1" operator="endsWith" text="z">)"
       R"(<formula>RIGHT(A2,LEN("z"))="z"</formula></cfRule>)"},
      {make({"A:C"}, rule(CfRule::Blanks{bold()})),
       R"(<cfRule type="containsBlanks" dxfId="0" priority="1"><formula>LEN(TRIM(A1))=0</formula></cfRule>)"},
      {make({"D5"}, rule(CfRule::Errors{bold()})),
       R"(<cfRule type="containsErrors" dxfId="0" priority="1"><formula>ISERROR(D5)</formula></cfRule>)"},
      {make({"D5"}, rule(CfRule::NoErrors{bold()})),
       R"(<cfRule type="notContainsErrors" dxfId="0" priority="1"><formula>NOT(ISERROR(D5))</formula></cfRule>)"},
      {make({"D5"}, rule(CfRule::Duplicate{bold()})),
       R"(<cfRule type="duplicateValues" dxfId="0" priority="1"></cfRule>)"},
      {make({"D5"}, rule(CfRule::Unique{bold()})), R"(<cfRule type="uniqueValues" dxfId="0" priority="1"></cfRule>)"},
      {make({"D5"}, rule(model::CfTop10{10, false, false, bold()}), 0, true),
       R"(<cfRule type="top10" dxfId="0" priority="1" stopIfTrue="1" rank="10"></cfRule>)"},
      {make({"D5"}, rule(model::CfTop10{5, true, true, bold()})),
       R"(<cfRule type="top10" dxfId="0" priority="1" percent="1" bottom="1" rank="5"></cfRule>)"},
      {make({"D5"}, rule(model::CfAboveAverage{false, false, 0, bold()})),
       R"(<cfRule type="aboveAverage" dxfId="0" priority="1"></cfRule>)"},
      {make({"D5"}, rule(model::CfAboveAverage{true, true, 2, bold()})),
       R"(<cfRule type="aboveAverage" dxfId="0" priority="1" aboveAverage="0" equalAverage="1" stdDev="2"></cfRule>)"},
      {make({"D5"}, rule(model::CfCellIs{model::CompareOp::Between, "1", "A1&\"<\"", bold()})),
       R"(<cfRule type="cellIs" dxfId="0" priority="1" operator="between"><formula>1</formula>)"
       R"(<formula>A1&amp;"&lt;"</formula></cfRule>)"},
      {make({"D5"}, rule(model::CfCellIs{model::CompareOp::LessOrEqual, "=XOR(A1,B1)", std::nullopt, bold()})),
       R"(<cfRule type="cellIs" dxfId="0" priority="1" operator="lessThanOrEqual"><formula>_xlfn.XOR(A1,B1)</formula>)"
       R"(</cfRule>)"},
      {make({"D5"}, rule(model::CfExpression{"$D5>AVERAGE($D:$D)", bold()})),
       R"(<cfRule type="expression" dxfId="0" priority="1"><formula>$D5&gt;AVERAGE($D:$D)</formula></cfRule>)"},
      {make({"B3"}, rule(model::CfTimePeriod{"last7Days", bold()})),
       R"(<cfRule type="timePeriod" dxfId="0" priority="1" timePeriod="last7Days">)"
       R"(<formula>AND(TODAY()-FLOOR(B3,1)&lt;=6,FLOOR(B3,1)&lt;=TODAY())</formula></cfRule>)"},
      // The formula is chosen by the exact name; the name is kept as it is.
      {make({"B3"}, rule(model::CfTimePeriod{"Today", bold()})),
       R"(<cfRule type="timePeriod" dxfId="0" priority="1" timePeriod="Today">)"
       R"(<formula>FLOOR(B3,1)=TODAY()</formula></cfRule>)"},
      {make({}, rule(CfRule::Blanks{bold()})),
       R"(<cfRule type="containsBlanks" dxfId="0" priority="1"><formula>LEN(TRIM(A1))=0</formula></cfRule>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(one(c.f), c.want);
}

TEST(CondFormatWrite, TimePeriodFormulas) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"today", "FLOOR(C4,1)=TODAY()"},
      {"yesterday", "FLOOR(C4,1)=TODAY()-1"},
      {"tomorrow", "FLOOR(C4,1)=TODAY()+1"},
      {"thisWeek", "AND(TODAY()-ROUNDDOWN(C4,0)<=WEEKDAY(TODAY())-1,ROUNDDOWN(C4,0)-TODAY()<=7-WEEKDAY(TODAY()))"},
      {"lastWeek",
       "AND(TODAY()-ROUNDDOWN(C4,0)>=(WEEKDAY(TODAY())),TODAY()-ROUNDDOWN(C4,0)<(WEEKDAY(TODAY())+7))"},
      {"nextWeek",
       "AND(ROUNDDOWN(C4,0)-TODAY()>(7-WEEKDAY(TODAY())),ROUNDDOWN(C4,0)-TODAY()<(15-WEEKDAY(TODAY())))"},
      {"thisMonth", "AND(MONTH(C4)=MONTH(TODAY()),YEAR(C4)=YEAR(TODAY()))"},
      {"lastMonth", "AND(MONTH(C4)=MONTH(EDATE(TODAY(),0-1)),YEAR(C4)=YEAR(EDATE(TODAY(),0-1)))"},
      {"nextMonth", "AND(MONTH(C4)=MONTH(EDATE(TODAY(),0+1)),YEAR(C4)=YEAR(EDATE(TODAY(),0+1)))"},
      {"someday", "FLOOR(C4,1)=TODAY()"},
  };
  for (const auto& [period, want] : cases) EXPECT_EQ(time_period_formula(period, "C4"), want) << period;
}

TEST(CondFormatWrite, DifferentialFormatsAreShared) {
  model::Style red = model::default_style();
  red.fill = {model::PatternType::Solid, model::Color::from_rgb(0xFF0000), {}};
  DxfList dxfs;
  const std::string a = one(make({"A1"}, rule(CfRule::Blanks{bold()})), 1, dxfs);
  const std::string b = one(make({"A1"}, rule(CfRule::Errors{red})), 2, dxfs);
  const std::string c = one(make({"A1"}, rule(CfRule::Unique{bold()})), 3, dxfs);
  EXPECT_NE(a.find("dxfId=\"0\""), std::string::npos);
  EXPECT_NE(b.find("dxfId=\"1\""), std::string::npos);
  EXPECT_NE(c.find("dxfId=\"0\""), std::string::npos);
  EXPECT_EQ(dxfs.size(), 2u);

  // The list is the save's: another sheet's equal style reuses the id.
  model::Sheet other = model::sheet_new("T");
  other.cond_formats = {make({"C1"}, rule(CfRule::Duplicate{red}))};
  std::string out;
  write_conditional_formattings(out, other, dxfs);
  EXPECT_NE(out.find("dxfId=\"1\""), std::string::npos);
  EXPECT_EQ(dxfs.size(), 2u);
}

TEST(CondFormatWrite, ScalesBarsAndIcons) {
  model::CfColorScale scale{{{CfValueKind::min(), model::Color{}},
                             {CfValueKind::percentile(50), model::Color::from_theme(4, -250)},
                             {CfValueKind::from_formula("$A$1*2"), model::Color::from_rgb(0x63BE7B)}}};
  EXPECT_EQ(one(make({"A1:A9"}, rule(scale)), 4),
            R"(<cfRule type="colorScale" priority="4"><colorScale><cfvo type="min"/><cfvo type="percentile" val="50"/>)"
            R"(<cfvo type="formula" val="$A$1*2"/><color auto="1"/><color theme="4" tint="-0.25"/>)"
            R"(<color rgb="FF63BE7B"/></colorScale></cfRule>)");

  model::CfDataBar bar;
  bar.min = CfValueKind::number(0);
  bar.max = CfValueKind::percent(1.5);
  EXPECT_EQ(one(make({"A1"}, rule(bar), 0, true), 3),
            R"(<cfRule type="dataBar" priority="3" stopIfTrue="1"><dataBar><cfvo type="num" val="0"/>)"
            R"(<cfvo type="percent" val="1.5"/><color rgb="FF638EC6"/></dataBar></cfRule>)");
  bar.gradient = false;
  bar.show_value = false;
  bar.color = model::Color::from_rgb(0x123456);
  EXPECT_EQ(one(make({"A1"}, rule(bar)), 12),
            R"(<cfRule type="dataBar" priority="12"><dataBar showValue="0"><cfvo type="num" val="0"/>)"
            R"(<cfvo type="percent" val="1.5"/><color rgb="FF123456"/></dataBar><extLst>)"
            R"(<ext uri="{B025F937-C7B1-47D3-B67F-A62EFF666E3E}" )"
            R"(xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">)"
            R"(<x14:id>{00000000-0000-0000-0000-000000000012}</x14:id></ext></extLst></cfRule>)");
  EXPECT_EQ(data_bar_id(3), "{00000000-0000-0000-0000-000000000003}");

  struct Icons {
    std::string set;
    std::vector<CfValueKind> stored;
    std::string cfvos;
  };
  const Icons icons[] = {
      {"3Arrows", {CfValueKind::number(1), CfValueKind::number(2), CfValueKind::number(3)},
       R"(<cfvo type="num" val="1"/><cfvo type="num" val="2"/><cfvo type="num" val="3"/>)"},
      {"4Arrows", {CfValueKind::number(1), CfValueKind::number(2), CfValueKind::number(3)},
       R"(<cfvo type="percent" val="0"/><cfvo type="num" val="1"/><cfvo type="num" val="2"/><cfvo type="num" val="3"/>)"},
      {"4Arrows", {CfValueKind::number(1)},
       R"(<cfvo type="percent" val="0"/><cfvo type="percent" val="25"/><cfvo type="percent" val="50"/>)"
       R"(<cfvo type="percent" val="75"/>)"},
      {"5Quarters", {}, R"(<cfvo type="percent" val="0"/><cfvo type="percent" val="20"/><cfvo type="percent" val="40"/>)"
                        R"(<cfvo type="percent" val="60"/><cfvo type="percent" val="80"/>)"},
      {"Stars", {}, R"(<cfvo type="percent" val="0"/><cfvo type="percent" val="33"/><cfvo type="percent" val="67"/>)"},
  };
  for (const Icons& i : icons)
    EXPECT_EQ(one(make({"A1"}, rule(model::CfIconSet{i.set, i.stored, false, true})), 2),
              R"(<cfRule type="iconSet" priority="2"><iconSet iconSet=")" + i.set + "\">" + i.cfvos +
                  "</iconSet></cfRule>")
        << i.set << " " << i.stored.size();
  EXPECT_EQ(one(make({"A1"}, rule(model::CfIconSet{"3<x", {}, true, false}))),
            R"(<cfRule type="iconSet" priority="1"><iconSet iconSet="3&lt;x" reverse="1" showValue="0">)"
            R"(<cfvo type="percent" val="0"/><cfvo type="percent" val="33"/><cfvo type="percent" val="67"/>)"
            R"(</iconSet></cfRule>)");
}

TEST(CondFormatWrite, DataBarExtensionBlock) {
  model::Sheet sheet = model::sheet_new("S");
  EXPECT_FALSE(has_x14_conditional_formats(sheet));
  model::CfDataBar solid;
  solid.gradient = false;
  solid.min = CfValueKind::number(2);
  solid.max = CfValueKind::from_formula("MAX($A:$A)");
  sheet.cond_formats = {make({"A1:A3"}, rule(solid), 9), make({"B1"}, rule(model::CfDataBar{}), 1),
                        make({}, rule(solid), 0), make({"C1", "C3"}, rule(solid), 12)};
  EXPECT_TRUE(has_x14_conditional_formats(sheet));
  std::string out;
  write_x14_conditional_formats(out, sheet);
  EXPECT_EQ(out,
            R"(<ext uri="{78C0D931-6437-407d-A8A1-0F90B4350D7D}" )"
            R"(xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main" )"
            R"(xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main"><x14:conditionalFormattings>)"
            R"(<x14:conditionalFormatting><x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-000000000003}">)"
            R"(<x14:dataBar gradient="0"><x14:cfvo type="num"><xm:f>2</xm:f></x14:cfvo>)"
            R"(<x14:cfvo type="formula"><xm:f>MAX($A:$A)</xm:f></x14:cfvo></x14:dataBar></x14:cfRule>)"
            R"(<xm:sqref>A1:A3</xm:sqref></x14:conditionalFormatting>)"
            R"(<x14:conditionalFormatting><x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-000000000004}">)"
            R"(<x14:dataBar gradient="0"><x14:cfvo type="num"><xm:f>2</xm:f></x14:cfvo>)"
            R"(<x14:cfvo type="formula"><xm:f>MAX($A:$A)</xm:f></x14:cfvo></x14:dataBar></x14:cfRule>)"
            R"(<xm:sqref>C1 C3</xm:sqref></x14:conditionalFormatting></x14:conditionalFormattings></ext>)");

  sheet.cond_formats.erase(sheet.cond_formats.begin());
  sheet.cond_formats.pop_back();
  EXPECT_FALSE(has_x14_conditional_formats(sheet));
}
