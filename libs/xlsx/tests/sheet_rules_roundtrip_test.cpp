// Conditional formats, validations, protection, the sheet filter and
// sparklines through whole packages: read, written and read again; a
// LibreOffice-written workbook; and what LibreOffice makes of ours.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "package_builder.hpp"
#include "vorlane/xlsx/cond_formats.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;
using model::CfRule;
using model::CfValueKind;

namespace {

constexpr std::string_view kStyles =
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border/></borders><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellXfs>)"
    R"(<dxfs count="2"><dxf><font><b/><color rgb="FF9C0006"/></font><fill><patternFill><bgColor rgb="FFFFC7CE"/>)"
    R"(</patternFill></fill></dxf><dxf><font><i/><color theme="4"/></font><numFmt numFmtId="170" formatCode="0.0%"/>)"
    R"(<border><bottom style="thin"><color rgb="FF0000FF"/></bottom></border></dxf></dxfs>)";

constexpr std::string_view kData =
    R"(<sheetData><row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c></row>)"
    R"(<row r="2"><c r="A2"><v>3</v></c><c r="B2"><v>4</v></c></row></sheetData>)";

constexpr std::string_view kCondFormats =
    R"(<conditionalFormatting sqref="A1:A5"><cfRule type="cellIs" dxfId="0" priority="1" operator="greaterThan">)"
    R"(<formula>3</formula></cfRule><cfRule type="expression" dxfId="1" priority="2"><formula>_xlfn.XOR($A1&gt;1,$B1&gt;1)</formula>)"
    R"(</cfRule></conditionalFormatting>)"
    R"(<conditionalFormatting sqref="B1:B5 D7"><cfRule type="colorScale" priority="3"><colorScale><cfvo type="min"/>)"
    R"(<cfvo type="percentile" val="50"/><cfvo type="max"/><color rgb="FFF8696B"/><color theme="5" tint="0.4"/>)"
    R"(<color rgb="FF63BE7B"/></colorScale></cfRule></conditionalFormatting>)"
    R"(<conditionalFormatting sqref="C1:C5"><cfRule type="dataBar" priority="4"><dataBar showValue="0"><cfvo type="num" val="0"/>)"
    R"(<cfvo type="formula" val="$Z$1"/><color rgb="FF123456"/></dataBar><extLst><ext uri="{B025F937-C7B1-47D3-B67F-A62EFF666E3E}")"
    R"( xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"><x14:id>{00000000-0000-0000-0000-000000000004}</x14:id>)"
    R"(</ext></extLst></cfRule></conditionalFormatting>)"
    R"(<conditionalFormatting sqref="D1:D5"><cfRule type="iconSet" priority="5"><iconSet iconSet="3Arrows" reverse="1">)"
    R"(<cfvo type="percent" val="0"/><cfvo type="percent" val="33"/><cfvo type="percent" val="67"/></iconSet></cfRule>)"
    R"(</conditionalFormatting>)"
    R"(<conditionalFormatting sqref="E1:E5"><cfRule type="containsText" dxfId="0" priority="6" stopIfTrue="1")"
    R"( operator="containsText" text="a&quot;b"><formula>NOT(ISERROR(SEARCH("a""b",E1)))</formula></cfRule>)"
    R"(<cfRule type="timePeriod" dxfId="1" priority="7" timePeriod="last7Days"><formula>1</formula></cfRule>)"
    R"(<cfRule type="top10" dxfId="1" priority="8" bottom="1" rank="3"/>)"
    R"(<cfRule type="aboveAverage" dxfId="0" priority="9" aboveAverage="0" stdDev="1"/>)"
    R"(<cfRule type="duplicateValues" dxfId="0" priority="10"/></conditionalFormatting>)";

constexpr std::string_view kCondFormatExt =
    R"(<extLst><ext uri="{78C0D931-6437-407d-A8A1-0F90B4350D7D}")"
    R"( xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main")"
    R"( xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main"><x14:conditionalFormattings>)"
    R"(<x14:conditionalFormatting><x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-000000000004}">)"
    R"(<x14:dataBar gradient="0"><x14:cfvo type="num"><xm:f>0</xm:f></x14:cfvo><x14:cfvo type="formula"><xm:f>$Z$1</xm:f>)"
    R"(</x14:cfvo></x14:dataBar></x14:cfRule><xm:sqref>C1:C5</xm:sqref></x14:conditionalFormatting>)"
    R"(</x14:conditionalFormattings></ext></extLst>)";

constexpr std::string_view kValidations =
    R"(<dataValidations count="3"><dataValidation type="list" allowBlank="1" showInputMessage="1" showErrorMessage="1")"
    R"( promptTitle="Pick" prompt="Yes or no" sqref="F1:F3"><formula1>"Yes,No"</formula1></dataValidation>)"
    R"(<dataValidation type="list" showDropDown="1" sqref="G1 G3"><formula1>$A$1:$A$5</formula1></dataValidation>)"
    R"(<dataValidation type="whole" errorStyle="warning" operator="notBetween" showErrorMessage="1" errorTitle="Range")"
    R"( error="From &lt;1&gt; to 10" sqref="H1"><formula1>1</formula1><formula2>10</formula2></dataValidation>)"
    R"(</dataValidations>)";

constexpr std::string_view kValidationExt =
    R"(<extLst><ext uri="{CCE6A557-97BC-4b89-ADB6-D9C93CAAB3DF}")"
    R"( xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"><x14:dataValidations)"
    R"( xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main" count="1"><x14:dataValidation type="list")"
    R"( allowBlank="1"><x14:formula1><xm:f>Lists!$A$1:$A$3</xm:f></x14:formula1><xm:sqref>J1:J9</xm:sqref>)"
    R"(</x14:dataValidation></x14:dataValidations></ext></extLst>)";

constexpr std::string_view kProtectionAndFilter =
    R"(<sheetProtection sheet="1" objects="1" scenarios="1" formatCells="0" sort="0" autoFilter="0" selectLockedCells="1")"
    R"( algorithmName="SHA-512" hashValue="aGFzaA==" saltValue="c2FsdA==" spinCount="100000"/>)"
    R"(<protectedRanges><protectedRange name="Inputs" sqref="A1:B2 D4" password="CC1A"/>)"
    R"(<protectedRange name="Notes &amp; more" sqref="E:E" securityDescriptor=""/></protectedRanges>)"
    R"(<autoFilter ref="A1:F20"><filterColumn colId="0"><filters blank="1"><filter val="x"/><filter val="y"/></filters>)"
    R"(</filterColumn><filterColumn colId="1"><customFilters and="1"><customFilter operator="greaterThanOrEqual" val="100"/>)"
    R"(<customFilter operator="lessThan" val="200"/></customFilters></filterColumn><filterColumn colId="2"><top10 val="5")"
    R"( percent="1" top="0"/></filterColumn><filterColumn colId="3"><dynamicFilter type="belowAverage"/></filterColumn>)"
    R"(<filterColumn colId="4"><colorFilter dxfId="0"/></filterColumn><filterColumn colId="5"><iconFilter iconSet="3Arrows")"
    R"( iconId="1"/></filterColumn></autoFilter>)";

constexpr std::string_view kSparklines =
    R"(<extLst><ext uri="{05C60535-1F16-4fd2-B633-F4F36F0B64E0}")"
    R"( xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"><x14:sparklineGroups)"
    R"( xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main"><x14:sparklineGroup type="stacked")"
    R"( displayEmptyCellsAs="gap"><x14:colorSeries theme="4" tint="-0.5"/><x14:sparklines><x14:sparkline>)"
    R"(<xm:f>Data!A1:B1</xm:f><xm:sqref>K1</xm:sqref></x14:sparkline><x14:sparkline><xm:f>'My Data'!A2:B2</xm:f>)"
    R"(<xm:sqref>K2</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup><x14:sparklineGroup markers="1">)"
    R"(<x14:colorSeries rgb="FF00B050"/><x14:sparklines><x14:sparkline><xm:f>Data!A1:A2</xm:f><xm:sqref>L1</xm:sqref>)"
    R"(</x14:sparkline></x14:sparklines></x14:sparklineGroup></x14:sparklineGroups></ext></extLst>)";

std::string package(std::string_view inner) {
  PackageBuilder b;
  b.add_sheet("Data", inner);
  b.add_sheet("Lists", "<sheetData/>");
  b.set_styles(kStyles);
  return b.build();
}

XlsxRead read(std::string_view bytes) {
  auto r = read_xlsx(bytes);
  EXPECT_TRUE(r) << (r ? "" : r.error().text());
  return r ? std::move(*r) : XlsxRead{};
}

std::string fixture(std::string_view name) {
  std::ifstream in(std::string(VORLANE_TEST_DATA) + "/" + std::string(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The features these tests follow, side by side.
void expect_same_rules(const model::Sheet& a, const model::Sheet& b, std::string_view what) {
  EXPECT_EQ(a.cond_formats, b.cond_formats) << what;
  EXPECT_EQ(a.validations, b.validations) << what;
  EXPECT_EQ(a.protection, b.protection) << what;
  EXPECT_EQ(a.edit_ranges, b.edit_ranges) << what;
  EXPECT_EQ(a.autofilter, b.autofilter) << what;
  EXPECT_EQ(a.sparklines, b.sparklines) << what;
}

// The priorities the list is written with, stored back into it.
std::vector<model::CondFormat> ranked(std::vector<model::CondFormat> list) {
  const auto ranks = cond_format_output_priorities(list);
  for (std::size_t i = 0; i < list.size(); ++i) list[i].priority = ranks[i];
  return list;
}

core::RangeRef range(std::string_view a1) { return *core::parse_range_a1(a1); }

bool has_warning(const ImportWarnings& w, std::string_view text) {
  for (const auto& s : w)
    if (s == text) return true;
  return false;
}

}  // namespace

TEST(SheetRulesRoundTrip, OneWorkbookPerFeature) {
  struct Case {
    std::string name;
    std::string inner;
    std::vector<std::string> written;  // texts the written worksheet part must hold
    std::function<bool(const model::Sheet&)> read_something;
  };
  const std::string data(kData);
  const Case cases[] = {
      {"conditional formats",
       data + std::string(kCondFormats) + std::string(kCondFormatExt),
       {R"(<x14:id>{00000000-0000-0000-0000-000000000004}</x14:id>)",
        R"(<ext uri="{B025F937-C7B1-47D3-B67F-A62EFF666E3E}")", R"(<ext uri="{78C0D931-6437-407d-A8A1-0F90B4350D7D}")",
        R"(<x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-000000000004}">)",
        R"(<conditionalFormatting sqref="B1:B5 D7">)", R"(type="timePeriod" dxfId="1" priority="7" timePeriod="last7Days")",
        "<formula>AND(TODAY()-FLOOR(E1,1)&lt;=6,FLOOR(E1,1)&lt;=TODAY())</formula>"},
       [](const model::Sheet& s) { return s.cond_formats.size() == 10; }},
      {"data validations",
       data + std::string(kValidations) + std::string(kValidationExt),
       {R"(<dataValidations count="4">)", R"(<formula1>Lists!$A$1:$A$3</formula1>)", R"(sqref="G1 G3")"},
       [](const model::Sheet& s) { return s.validations.size() == 4; }},
      {"protection, protected ranges and the sheet filter",
       data + std::string(kProtectionAndFilter),
       {R"(<sheetProtection sheet="1" objects="1" scenarios="1" formatCells="0" sort="0" autoFilter="0")"
        R"( selectLockedCells="1" algorithmName="SHA-512" hashValue="aGFzaA==" saltValue="c2FsdA==" spinCount="100000"/>)",
        R"(<protectedRange name="Inputs" sqref="A1:B2 D4" password="CC1A"/>)", R"(<autoFilter ref="A1:F20">)"},
       [](const model::Sheet& s) { return s.protection && s.edit_ranges.size() == 2 && s.autofilter->criteria.size() == 6; }},
      {"sparklines",
       data + std::string(kSparklines),
       {R"(<ext uri="{05C60535-1F16-4fd2-B633-F4F36F0B64E0}")", R"(<xm:f>'My Data'!A2:B2</xm:f><xm:sqref>K2</xm:sqref>)"},
       [](const model::Sheet& s) { return s.sparklines.size() == 3; }},
  };
  for (const Case& c : cases) {
    const XlsxRead first = read(package(c.inner));
    ASSERT_EQ(first.workbook.sheets.size(), 2u) << c.name;
    EXPECT_TRUE(first.warnings.empty()) << c.name << ": " << first.warnings[0];
    const model::Sheet& a = *first.workbook.sheets[0];
    EXPECT_TRUE(c.read_something(a)) << c.name;

    const std::string bytes = written(first.workbook);
    const std::string sheet_xml = part_text(bytes, "xl/worksheets/sheet1.xml");
    for (const std::string& text : c.written) EXPECT_NE(sheet_xml.find(text), std::string::npos) << c.name << ": " << text;

    const XlsxRead second = read(bytes);
    EXPECT_TRUE(second.warnings.empty()) << c.name << ": " << second.warnings[0];
    ASSERT_EQ(second.workbook.sheets.size(), 2u) << c.name;
    expect_same_rules(a, *second.workbook.sheets[0], c.name);
  }
}

TEST(SheetRulesRoundTrip, ElementOrderWithEverything) {
  const std::string ext_lst = std::string(kCondFormatExt).substr(0, std::string(kCondFormatExt).size() - 9) +
                              std::string(kSparklines).substr(8);
  const std::string inner = std::string(kData) + std::string(kProtectionAndFilter) +
                            R"(<mergeCells count="1"><mergeCell ref="M1:N2"/></mergeCells>)" + std::string(kCondFormats) +
                            std::string(kValidations) + R"(<hyperlinks><hyperlink ref="A1" location="Lists!A1"/></hyperlinks>)" +
                            ext_lst;
  const XlsxRead first = read(package(inner));
  const model::Sheet& a = *first.workbook.sheets[0];
  EXPECT_EQ(a.cond_formats.size(), 10u);
  EXPECT_FALSE(std::get<CfRule::DataBar>(a.cond_formats[3].rule.kind).gradient);
  EXPECT_EQ(a.sparklines.size(), 3u);

  const std::string bytes = written(first.workbook);
  const std::string xml = part_text(bytes, "xl/worksheets/sheet1.xml");
  const char* order[] = {"</sheetData>",   "<sheetProtection", "<protectedRanges", "<autoFilter",
                         "<mergeCells",    "<conditionalFormatting", "<dataValidations", "<hyperlinks",
                         "<pageMargins",   "<extLst>", "{78C0D931-6437-407d-A8A1-0F90B4350D7D}",
                         "{05C60535-1F16-4fd2-B633-F4F36F0B64E0}", "</extLst></worksheet>"};
  std::size_t at = 0;
  for (const char* piece : order) {
    const std::size_t found = xml.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece;
    at = found;
  }
  expect_same_rules(a, *read(bytes).workbook.sheets[0], "everything");

  // The filtered range is also named, as other readers expect; the name is not read back.
  EXPECT_NE(part_text(bytes, "xl/workbook.xml")
                .find(R"(<definedName name="_xlnm._FilterDatabase" localSheetId="0" hidden="1">Data!$A$1:$F$20</definedName>)"),
            std::string::npos);
  EXPECT_TRUE(read(bytes).workbook.names.empty());
}

TEST(SheetRulesLibreOfficeFixture, ReadsWhatLibreOfficeWrote) {
  const XlsxRead r = read(fixture("lo_rules.xlsx"));
  const model::Workbook& wb = r.workbook;
  ASSERT_EQ(wb.sheets.size(), 2u);
  // LibreOffice's data bar extension carries lengths and colours the model has no place for.
  EXPECT_TRUE(has_warning(r.warnings, "some Excel 2010 conditional format extensions were skipped"));

  const model::Sheet& rules = *wb.sheets[0];
  ASSERT_EQ(rules.cond_formats.size(), 6u);
  const auto& cf = rules.cond_formats;
  const auto& greater = std::get<CfRule::CellIs>(cf[0].rule.kind);
  EXPECT_EQ(cf[0].ranges, std::vector<core::RangeRef>{range("A1:A6")});
  EXPECT_EQ(greater.op, model::CompareOp::Greater);
  EXPECT_EQ(greater.a, "3");
  EXPECT_FALSE(greater.b);
  EXPECT_TRUE(greater.style.font.bold);
  EXPECT_EQ(greater.style.font.color, model::Color::from_rgb(0x9C0006));
  EXPECT_EQ(greater.style.fill.pattern, model::PatternType::Solid);
  const auto& between = std::get<CfRule::CellIs>(cf[1].rule.kind);
  EXPECT_EQ(between.op, model::CompareOp::Between);
  EXPECT_EQ(between.a, "1");
  EXPECT_EQ(between.b, "2");
  EXPECT_TRUE(between.style.font.italic);
  EXPECT_LT(cf[0].priority, cf[1].priority);

  const auto& scale = std::get<CfRule::ColorScale>(cf[2].rule.kind);
  EXPECT_EQ(scale.stops, (std::vector<model::CfColorStop>{{CfValueKind::min(), model::Color::from_rgb(0xF8696B)},
                                                          {CfValueKind::percentile(50), model::Color::from_rgb(0xFFEB84)},
                                                          {CfValueKind::max(), model::Color::from_rgb(0x63BE7B)}}));
  const auto& bar = std::get<CfRule::DataBar>(cf[3].rule.kind);
  EXPECT_EQ(cf[3].ranges, std::vector<core::RangeRef>{range("C1:C6")});
  EXPECT_EQ(bar.min, CfValueKind::min());
  EXPECT_EQ(bar.max, CfValueKind::max());
  EXPECT_EQ(bar.color, model::Color::from_rgb(0x638EC6));
  EXPECT_FALSE(bar.gradient);
  EXPECT_TRUE(bar.show_value);
  const auto& icons = std::get<CfRule::IconSet>(cf[4].rule.kind);
  EXPECT_EQ(icons.set, "3Arrows");
  EXPECT_EQ(icons.thresholds,
            (std::vector<CfValueKind>{CfValueKind::percent(0), CfValueKind::percent(33), CfValueKind::percent(67)}));
  EXPECT_EQ(std::get<CfRule::BeginsWith>(cf[5].rule.kind).text, "ab");

  ASSERT_EQ(rules.validations.size(), 3u);
  const model::Validation& yes_no = rules.validations[0];
  EXPECT_EQ(yes_no.ranges, std::vector<core::RangeRef>{range("F1:F3")});
  EXPECT_EQ(yes_no.kind, model::ValidationKind::List);
  EXPECT_EQ(yes_no.f1, "\"Yes,No\"");
  EXPECT_TRUE(yes_no.allow_blank && yes_no.in_cell_dropdown && yes_no.show_input && yes_no.show_error);
  EXPECT_EQ(yes_no.input_title, "Pick");
  EXPECT_EQ(yes_no.input_message, "Yes or no");
  EXPECT_EQ(yes_no.error_title, "Wrong");
  EXPECT_EQ(yes_no.error_message, "Only yes or no");
  EXPECT_EQ(yes_no.error_style, model::ValidationErrorStyle::Stop);
  const model::Validation& whole = rules.validations[1];
  EXPECT_EQ(whole.kind, model::ValidationKind::Whole);
  EXPECT_EQ(whole.op, model::CompareOp::Between);
  EXPECT_EQ(whole.f1, "1");
  EXPECT_EQ(whole.f2, "10");
  EXPECT_FALSE(whole.allow_blank);
  EXPECT_EQ(whole.error_style, model::ValidationErrorStyle::Warning);
  EXPECT_EQ(whole.error_message, "From 1 to 10");
  EXPECT_EQ(rules.validations[2].kind, model::ValidationKind::List);
  EXPECT_EQ(rules.validations[2].f1, "=$A$1:$A$6");

  ASSERT_EQ(rules.sparklines.size(), 2u);
  EXPECT_EQ(rules.sparklines[0],
            (model::Sparkline{{0, 8}, "Rules!A1:D1", model::SparklineKind::Column, model::Color::from_rgb(0x00B050), true}));
  EXPECT_EQ(rules.sparklines[1].cell, (core::CellRef{1, 8}));
  EXPECT_EQ(rules.sparklines[1].source, "Rules!A2:D2");

  const model::Sheet& filter = *wb.sheets[1];
  ASSERT_TRUE(filter.protection);
  EXPECT_EQ(*filter.protection, model::SheetProtection{});
  ASSERT_TRUE(filter.autofilter);
  EXPECT_EQ(filter.autofilter->range, range("A1:C4"));
  EXPECT_EQ(filter.autofilter->criteria,
            (std::vector<model::FilterColumn>{
                {1, {model::FilterValues{{"x"}, false}}},
                {2, {model::FilterCustom{{">=", "100"}, std::nullopt, true}}},
            }));
  EXPECT_FALSE(rules.protection);
  EXPECT_FALSE(rules.autofilter);
}

TEST(SheetRulesLibreOfficeFixture, RoundTrip) {
  const XlsxRead first = read(fixture("lo_rules.xlsx"));
  const XlsxRead second = read(written(first.workbook));
  ASSERT_EQ(second.workbook.sheets.size(), 2u);
  EXPECT_FALSE(has_warning(second.warnings, "some Excel 2010 conditional format extensions were skipped"));
  for (std::size_t i = 0; i < 2; ++i) {
    model::Sheet a = *first.workbook.sheets[i];
    a.cond_formats = ranked(a.cond_formats);
    // Lists compare nothing, so their operator is not written.
    for (model::Validation& v : a.validations)
      if (v.kind == model::ValidationKind::List) v.op = model::CompareOp::Between;
    expect_same_rules(a, *second.workbook.sheets[i], a.name);
  }
}

TEST(SheetRulesLibreOffice, OpensWhatWeWrite) {
  if (!have_libreoffice()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string ext_lst = std::string(kCondFormatExt).substr(0, std::string(kCondFormatExt).size() - 9) +
                              std::string(kSparklines).substr(8);
  const XlsxRead ours = read(package(std::string(kData) + std::string(kProtectionAndFilter) + std::string(kCondFormats) +
                                     std::string(kValidations) + ext_lst));
  auto again = libreoffice_resave(libreoffice_work_dir(), "rules", written(ours.workbook));
  ASSERT_TRUE(again) << "LibreOffice did not convert the file";
  const XlsxRead theirs = read(*again);
  ASSERT_GE(theirs.workbook.sheets.size(), 1u);
  const model::Sheet& a = *ours.workbook.sheets[0];
  const model::Sheet& b = *theirs.workbook.sheets[0];

  ASSERT_EQ(b.cond_formats.size(), a.cond_formats.size());
  for (std::size_t i = 0; i < a.cond_formats.size(); ++i) {
    EXPECT_EQ(b.cond_formats[i].rule.kind.index(), a.cond_formats[i].rule.kind.index()) << i;
    EXPECT_EQ(b.cond_formats[i].ranges, a.cond_formats[i].ranges) << i;
  }
  EXPECT_EQ(std::get<CfRule::CellIs>(b.cond_formats[0].rule.kind).a, "3");
  EXPECT_FALSE(std::get<CfRule::DataBar>(b.cond_formats[3].rule.kind).gradient);
  EXPECT_EQ(std::get<CfRule::IconSet>(b.cond_formats[4].rule.kind).set, "3Arrows");

  ASSERT_EQ(b.validations.size(), a.validations.size());
  for (std::size_t i = 0; i < a.validations.size(); ++i) {
    EXPECT_EQ(b.validations[i].ranges, a.validations[i].ranges) << i;
    EXPECT_EQ(b.validations[i].kind, a.validations[i].kind) << i;
    EXPECT_EQ(b.validations[i].f1, a.validations[i].f1) << i;
  }

  ASSERT_TRUE(b.protection);
  EXPECT_TRUE(b.protection->format_cells);
  EXPECT_EQ(b.protection->password_hash, a.protection->password_hash);
  // LibreOffice keeps the filter and the value list of its first column.
  ASSERT_TRUE(b.autofilter);
  EXPECT_EQ(b.autofilter->range, a.autofilter->range);
  ASSERT_FALSE(b.autofilter->criteria.empty());
  EXPECT_EQ(b.autofilter->criteria[0], a.autofilter->criteria[0]);
  ASSERT_EQ(b.sparklines.size(), a.sparklines.size());
  for (std::size_t i = 0; i < a.sparklines.size(); ++i) {
    EXPECT_EQ(b.sparklines[i].cell, a.sparklines[i].cell) << i;
    EXPECT_EQ(b.sparklines[i].kind, a.sparklines[i].kind) << i;
    EXPECT_EQ(b.sparklines[i].markers, a.sparklines[i].markers) << i;
  }
}
