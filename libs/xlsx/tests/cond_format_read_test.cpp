// Reading conditional formats: rules, thresholds, and the data-bar extension.
#include <gtest/gtest.h>

#include "vorlane/xlsx/cond_formats.hpp"
#include "vorlane/xlsx/style_read.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::CfRule;
using model::CfValueKind;

namespace {

XmlElement xml(std::string_view text) {
  auto r = parse_xml_tree(text);
  EXPECT_TRUE(r) << text;
  return r ? std::move(*r) : XmlElement{};
}

struct Read {
  std::vector<model::CondFormat> list;
  X14Pairing pairing;
  ImportWarnings warnings;
};

std::vector<model::Style> two_dxfs() {
  model::Style bold = model::default_style();
  bold.font.bold = true;
  model::Style red = model::default_style();
  red.font.color = model::Color::from_rgb(0xFF0000);
  return {bold, red};
}

Read read(std::string_view element, const std::vector<model::Style>& dxfs = two_dxfs()) {
  Read r;
  read_conditional_formatting(xml(element), dxfs, default_indexed_palette(), r.warnings, r.list, r.pairing);
  return r;
}

// One rule of one element with the sqref A1.
Read read_rule(std::string_view rule) {
  return read(std::string(R"(<conditionalFormatting sqref="A1">)") + std::string(rule) + "</conditionalFormatting>");
}

core::RangeRef range(std::string_view a1) { return *core::parse_range_a1(a1); }

}  // namespace

TEST(CondFormatRead, RangesAndRuleList) {
  Read r = read(R"(<conditionalFormatting sqref="A1:B2 nope C3">)"
                R"(<cfRule type="containsBlanks" dxfId="0" priority="3"/>)"
                R"(<cfRule type="duplicateValues" priority="1" stopIfTrue="1"/>)"
                R"(<cfRule type="uniqueValues" dxfId="9"/><other/></conditionalFormatting>)");
  ASSERT_EQ(r.list.size(), 3u);
  const std::vector<core::RangeRef> want = {range("A1:B2"), range("C3")};
  for (const auto& cf : r.list) EXPECT_EQ(cf.ranges, want);
  EXPECT_EQ(r.list[0].priority, 3u);
  EXPECT_EQ(r.list[1].priority, 1u);
  EXPECT_EQ(r.list[2].priority, 0u);
  EXPECT_FALSE(r.list[0].stop_if_true);
  EXPECT_TRUE(r.list[1].stop_if_true);
  EXPECT_TRUE(std::get<CfRule::Blanks>(r.list[0].rule.kind).style.font.bold);
  // No dxfId, and one past the list, both give the default style, silently.
  EXPECT_EQ(std::get<CfRule::Duplicate>(r.list[1].rule.kind).style, model::default_style());
  EXPECT_EQ(std::get<CfRule::Unique>(r.list[2].rule.kind).style, model::default_style());
  EXPECT_TRUE(r.warnings.empty());

  // No range left: the element is dropped without a word.
  Read none = read(R"(<conditionalFormatting sqref="nope"><cfRule type="containsBlanks"/></conditionalFormatting>)");
  EXPECT_TRUE(none.list.empty());
  EXPECT_TRUE(none.warnings.empty());
  EXPECT_TRUE(read(R"(<conditionalFormatting><cfRule type="containsBlanks"/></conditionalFormatting>)").list.empty());
}

TEST(CondFormatRead, RuleKinds) {
  auto cell = read_rule(R"(<cfRule type="cellIs" operator="greaterThan"><formula> _xlfn.XOR(A1,B1) </formula></cfRule>)");
  const auto& c = std::get<CfRule::CellIs>(cell.list.at(0).rule.kind);
  EXPECT_EQ(c.op, model::CompareOp::Greater);
  EXPECT_EQ(c.a, "XOR(A1,B1)");
  EXPECT_FALSE(c.b);

  auto between = read_rule(R"(<cfRule type="cellIs"><formula>1</formula><formula>"x"</formula></cfRule>)");
  const auto& b = std::get<CfRule::CellIs>(between.list.at(0).rule.kind);
  EXPECT_EQ(b.op, model::CompareOp::Between);
  EXPECT_EQ(b.b, "\"x\"");
  EXPECT_EQ(std::get<CfRule::CellIs>(read_rule(R"(<cfRule type="cellIs" operator="between"/>)").list.at(0).rule.kind).a,
            "");

  EXPECT_EQ(std::get<CfRule::Expression>(
                read_rule(R"(<cfRule type="expression"><formula>$A1&gt;0</formula></cfRule>)").list.at(0).rule.kind)
                .formula,
            "$A1>0");
  // Text rules take the attribute, not the formula.
  EXPECT_EQ(std::get<CfRule::BeginsWith>(read_rule(R"(<cfRule type="beginsWith" text="ab"><formula>X</formula></cfRule>)")
                                             .list.at(0)
                                             .rule.kind)
                .text,
            "ab");
  EXPECT_EQ(std::get<CfRule::NotContainsText>(read_rule(R"(<cfRule type="notContainsText"/>)").list.at(0).rule.kind).text,
            "");

  auto top = std::get<CfRule::Top10>(read_rule(R"(<cfRule type="top10"/>)").list.at(0).rule.kind);
  EXPECT_EQ(top.rank, 10u);
  EXPECT_FALSE(top.percent || top.bottom);
  top = std::get<CfRule::Top10>(read_rule(R"(<cfRule type="top10" rank="3" percent="1" bottom="true"/>)").list.at(0).rule.kind);
  EXPECT_EQ(top.rank, 3u);
  EXPECT_TRUE(top.percent && top.bottom);

  struct Avg {
    std::string attrs;
    bool below, equal;
    std::uint8_t std_dev;
  };
  for (const Avg& a : {Avg{"", false, false, 0}, Avg{R"(aboveAverage="0" equalAverage="1")", true, true, 0},
                       Avg{R"(aboveAverage="1" stdDev="2")", false, false, 2}, Avg{R"(stdDev="5")", false, false, 3}}) {
    auto avg = std::get<CfRule::AboveAverage>(
        read_rule("<cfRule type=\"aboveAverage\" " + a.attrs + "/>").list.at(0).rule.kind);
    EXPECT_EQ(avg.below, a.below) << a.attrs;
    EXPECT_EQ(avg.equal, a.equal) << a.attrs;
    EXPECT_EQ(avg.std_dev, a.std_dev) << a.attrs;
  }

  EXPECT_EQ(std::get<CfRule::TimePeriod>(read_rule(R"(<cfRule type="timePeriod"/>)").list.at(0).rule.kind).period, "today");
  EXPECT_EQ(std::get<CfRule::TimePeriod>(
                read_rule(R"(<cfRule type="timePeriod" timePeriod="Last7Days"/>)").list.at(0).rule.kind)
                .period,
            "Last7Days");
}

TEST(CondFormatRead, UnknownTypesAndMissingChildren) {
  Read r = read(R"(<conditionalFormatting sqref="A1"><cfRule type="sparkle"/><cfRule type="sparkle"/>)"
                R"(<cfRule/><cfRule type="colorScale"/><cfRule type="dataBar"/><cfRule type="iconSet"/>)"
                R"(<cfRule type="containsErrors"/></conditionalFormatting>)");
  ASSERT_EQ(r.list.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<CfRule::Errors>(r.list[0].rule.kind));
  ASSERT_EQ(r.warnings.size(), 2u);
  EXPECT_EQ(r.warnings[0], "conditional format type \"sparkle\" is not supported");
  EXPECT_EQ(r.warnings[1], "conditional format type \"\" is not supported");
}

TEST(CondFormatRead, Thresholds) {
  struct Case {
    std::string cfvo;
    CfValueKind want;
  };
  const Case cases[] = {
      {R"(<cfvo type="min"/>)", CfValueKind::min()},
      {R"(<cfvo type="autoMin" val="3"/>)", CfValueKind::min()},
      {R"(<cfvo type="autoMax"/>)", CfValueKind::max()},
      {R"(<cfvo val=" 7 "/>)", CfValueKind::number(7)},
      {R"(<cfvo type="odd" val="2.5"/>)", CfValueKind::number(2.5)},
      {R"(<cfvo type="percent" val="50"/>)", CfValueKind::percent(50)},
      {R"(<cfvo type="percentile" val="90"/>)", CfValueKind::percentile(90)},
      {R"(<cfvo type="num" val="$A$1"/>)", CfValueKind::from_formula("$A$1")},
      {R"x(<cfvo type="percent" val="_xlfn.XOR(TRUE,FALSE)"/>)x", CfValueKind::from_formula("XOR(TRUE,FALSE)")},
      {R"(<cfvo type="formula" val="5"/>)", CfValueKind::from_formula("5")},
      {R"(<cfvo type="percentile" val="Rate"/>)", CfValueKind::from_formula("Rate")},
      // The Excel 2010 form carries the value in an `f` child.
      {R"(<cfvo type="num"><f>5</f></cfvo>)", CfValueKind::number(5)},
      {R"(<cfvo type="formula"><f>$B$2</f></cfvo>)", CfValueKind::from_formula("$B$2")},
      {R"(<cfvo type="num" val="4"><f>5</f></cfvo>)", CfValueKind::number(4)},
  };
  for (const Case& c : cases) {
    const std::vector<CfValueKind> got = read_cfvo_list(xml("<dataBar>" + c.cfvo + "<color rgb=\"FF000000\"/></dataBar>"));
    ASSERT_EQ(got.size(), 1u) << c.cfvo;
    EXPECT_EQ(got[0], c.want) << c.cfvo;
  }
}

TEST(CondFormatRead, ScalesBarsAndIcons) {
  auto scale = std::get<CfRule::ColorScale>(
      read_rule(R"(<cfRule type="colorScale" priority="1"><colorScale><cfvo type="min"/><cfvo type="percentile" val="50"/>)"
                R"(<cfvo type="max"/><color rgb="FFF8696B"/><color theme="4" tint="-0.25"/></colorScale></cfRule>)")
          .list.at(0)
          .rule.kind);
  ASSERT_EQ(scale.stops.size(), 2u);
  EXPECT_EQ(scale.stops[0], (model::CfColorStop{CfValueKind::min(), model::Color::from_rgb(0xF8696B)}));
  EXPECT_EQ(scale.stops[1], (model::CfColorStop{CfValueKind::percentile(50), model::Color::from_theme(4, -250)}));

  auto bar = std::get<CfRule::DataBar>(
      read_rule(R"(<cfRule type="dataBar"><dataBar showValue="0"><cfvo type="num" val="0"/>)"
                R"(<cfvo type="percent" val="80"/><color rgb="FF638EC6"/></dataBar></cfRule>)")
          .list.at(0)
          .rule.kind);
  EXPECT_EQ(bar.min, CfValueKind::number(0));
  EXPECT_EQ(bar.max, CfValueKind::percent(80));
  EXPECT_EQ(bar.color, model::Color::from_rgb(0x638EC6));
  EXPECT_TRUE(bar.gradient);
  EXPECT_FALSE(bar.show_value);
  auto bare = std::get<CfRule::DataBar>(read_rule(R"(<cfRule type="dataBar"><dataBar/></cfRule>)").list.at(0).rule.kind);
  EXPECT_EQ(bare, model::CfDataBar{});

  auto icons = std::get<CfRule::IconSet>(
      read_rule(R"(<cfRule type="iconSet"><iconSet iconSet="4Arrows" reverse="1" showValue="0">)"
                R"(<cfvo type="percent" val="0"/><cfvo type="percent" val="25"/></iconSet></cfRule>)")
          .list.at(0)
          .rule.kind);
  EXPECT_EQ(icons.set, "4Arrows");
  EXPECT_EQ(icons.thresholds, (std::vector<CfValueKind>{CfValueKind::percent(0), CfValueKind::percent(25)}));
  EXPECT_TRUE(icons.reverse);
  EXPECT_FALSE(icons.show_value);
  EXPECT_EQ(std::get<CfRule::IconSet>(read_rule(R"(<cfRule type="iconSet"><iconSet/></cfRule>)").list.at(0).rule.kind).set,
            "3TrafficLights1");
}

TEST(CondFormatRead, DataBarExtension) {
  const std::string bar_rule =
      R"(<conditionalFormatting sqref="B1:B9"><cfRule type="dataBar" priority="1"><dataBar><cfvo type="min"/>)"
      R"(<cfvo type="max"/><color rgb="FF638EC6"/></dataBar><extLst><ext uri="{B025F937-C7B1-47D3-B67F-A62EFF666E3E}">)"
      R"(<x14:id xmlns:x14="urn:x14">{00000000-0000-0000-0000-000000000001}</x14:id></ext></extLst></cfRule>)"
      R"(<cfRule type="containsBlanks" priority="2"><extLst><ext><x14:id xmlns:x14="urn:x14">{B}</x14:id></ext></extLst></cfRule>)"
      R"(</conditionalFormatting>)";
  auto ext = [](std::string_view rules) {
    return xml(std::string(R"(<x14:conditionalFormattings xmlns:x14="urn:x14" xmlns:xm="urn:xm">)") +
               std::string(rules) + "</x14:conditionalFormattings>");
  };
  struct Case {
    std::string name;
    std::string rules;
    bool gradient;
    bool warns;
  };
  const Case cases[] = {
      {"solid bar", R"(<x14:conditionalFormatting><x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-000000000001}">)"
                    R"(<x14:dataBar gradient="0"><x14:cfvo type="min"/><x14:cfvo type="max"/></x14:dataBar></x14:cfRule>)"
                    R"(<xm:sqref>B1:B9</xm:sqref></x14:conditionalFormatting>)",
       false, false},
      {"further attribute", R"(<x14:conditionalFormatting><x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-000000000001}">)"
                            R"(<x14:dataBar gradient="0" minLength="0"/></x14:cfRule></x14:conditionalFormatting>)",
       false, true},
      {"further child", R"(<x14:conditionalFormatting><x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-000000000001}">)"
                        R"(<x14:dataBar><x14:fillColor rgb="FF000000"/></x14:dataBar></x14:cfRule></x14:conditionalFormatting>)",
       true, true},
      {"custom icons", R"(<x14:conditionalFormatting><x14:cfRule type="iconSet" id="{00000000-0000-0000-0000-000000000001}">)"
                       R"(<x14:iconSet iconSet="3Stars" custom="1"/></x14:cfRule></x14:conditionalFormatting>)",
       true, true},
      {"unknown id", R"(<x14:conditionalFormatting><x14:cfRule type="dataBar" id="{X}"><x14:dataBar gradient="0"/>)"
                     R"(</x14:cfRule></x14:conditionalFormatting>)",
       true, true},
      {"paired with no data bar", R"(<x14:conditionalFormatting><x14:cfRule type="dataBar" id="{B}"><x14:dataBar gradient="0"/>)"
                                  R"(</x14:cfRule></x14:conditionalFormatting>)",
       true, true},
  };
  for (const Case& c : cases) {
    Read r = read(bar_rule);
    ASSERT_EQ(r.pairing.size(), 2u);
    EXPECT_EQ(r.pairing[0], (std::pair<std::string, std::size_t>{"{00000000-0000-0000-0000-000000000001}", 0}));
    merge_x14_conditional_formats(ext(c.rules), r.pairing, r.list, r.warnings);
    EXPECT_EQ(std::get<CfRule::DataBar>(r.list[0].rule.kind).gradient, c.gradient) << c.name;
    EXPECT_EQ(r.warnings.size(), c.warns ? 1u : 0u) << c.name;
    if (c.warns) {
      EXPECT_EQ(r.warnings[0], "some Excel 2010 conditional format extensions were skipped");
    }
    EXPECT_TRUE(std::holds_alternative<CfRule::Blanks>(r.list[1].rule.kind)) << c.name;
  }

  // Without paired rules everything is skipped.
  Read empty;
  merge_x14_conditional_formats(ext(cases[0].rules), empty.pairing, empty.list, empty.warnings);
  EXPECT_EQ(empty.warnings.size(), 1u);
}

TEST(CondFormatNames, OperatorsAndIconCounts) {
  const std::pair<model::CompareOp, std::string_view> ops[] = {
      {model::CompareOp::Between, "between"},   {model::CompareOp::NotBetween, "notBetween"},
      {model::CompareOp::Equal, "equal"},       {model::CompareOp::NotEqual, "notEqual"},
      {model::CompareOp::Greater, "greaterThan"}, {model::CompareOp::Less, "lessThan"},
      {model::CompareOp::GreaterOrEqual, "greaterThanOrEqual"}, {model::CompareOp::LessOrEqual, "lessThanOrEqual"},
  };
  for (const auto& [op, name] : ops) {
    EXPECT_EQ(compare_op_name(op), name);
    EXPECT_EQ(parse_compare_op(name), op);
  }
  EXPECT_EQ(parse_compare_op("GreaterThan"), model::CompareOp::Between);
  EXPECT_EQ(parse_compare_op(std::nullopt), model::CompareOp::Between);

  for (const auto& [set, n] : std::initializer_list<std::pair<std::string_view, std::size_t>>{
           {"3Arrows", 3}, {"0x", 3}, {"4Rating", 4}, {"5Quarters", 5}, {"9z", 5}, {"", 3}, {"Arrows", 3}})
    EXPECT_EQ(icon_set_size(set), n) << set;
}
