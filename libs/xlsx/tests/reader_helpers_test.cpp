// Small readers: check-box bags and print names, and the
// workbook-level records read beside the sheets.
#include <gtest/gtest.h>

#include <algorithm>

#include "package_builder.hpp"
#include "vorlane/model/cell_store.hpp"
#include "vorlane/xlsx/style_read.hpp"
#include "vorlane/xlsx/read_context.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using xtest::PackageBuilder;

namespace {

XmlElement xml(std::string_view text) {
  auto r = parse_xml_tree(text);
  EXPECT_TRUE(r) << text;
  return r ? std::move(*r) : XmlElement{};
}

XlsxRead read_ok(const std::string& bytes) {
  auto r = read_xlsx(bytes);
  EXPECT_TRUE(r) << (r ? "" : r.error().text());
  return r ? std::move(*r) : XlsxRead{};
}

bool has_warning(const ImportWarnings& w, std::string_view text) {
  return std::find(w.begin(), w.end(), text) != w.end();
}

const std::string kOneCell = R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)";

}  // namespace

TEST(StyleRead, CheckBoxBags) {
  const XmlElement root = xml(R"(<FeaturePropertyBags>
    <bag type="Checkbox"/>
    <bag type="XFControls"><bagId k="CellControl">0</bagId></bag>
    <bag type="XFComplement"><bagId k="XFControls">1</bagId></bag>
    <bag type="XFComplement"><bagId k="Other">1</bagId></bag>
    <bag type="XFComplements" extRef="XFComplementsMapperExtRef"><a k="MappedFeaturePropertyBags">
      <bagId>2</bagId><bagId> +2 </bagId><bagId>3</bagId><bagId>-1</bagId><bagId>+</bagId><bagId>3x</bagId>
      <bagId></bagId><bagId>99</bagId><bagId>0</bagId></a></bag></FeaturePropertyBags>)");
  EXPECT_EQ(read_feature_property_bags(root),
            (std::vector<bool>{true, true, false, false, false, false, false, false, false}));
  EXPECT_TRUE(read_feature_property_bags(xml("<FeaturePropertyBags/>")).empty());
}

TEST(PrintNames, AreasAndTitles) {
  EXPECT_EQ(parse_print_area("Sheet1!$A$1:$D$20,Sheet1!$F$1:$G$5"), core::parse_range_a1("A1:D20"));
  EXPECT_EQ(parse_print_area(" 'My Sheet'!$B:$C "), core::parse_range_a1("B:C"));
  EXPECT_EQ(parse_print_area("Sheet1!$3:$4"), core::parse_range_a1("3:4"));
  EXPECT_EQ(parse_print_area("#REF!"), std::nullopt);
  using LP = std::optional<LinePair>;
  auto titles = parse_print_titles("'My Sheet'!$1:$2,'My Sheet'!$A:$B");
  EXPECT_EQ(titles.first, LP(LinePair{0, 1}));
  EXPECT_EQ(titles.second, LP(LinePair{0, 1}));
  titles = parse_print_titles("Sheet1!$3:$3");
  EXPECT_EQ(titles.first, LP(LinePair{2, 2}));
  EXPECT_EQ(titles.second, LP());
  titles = parse_print_titles("S!$5:$1,S!$C:$B,S!$1048577:$1048577,S!A1,S!$XFD:$XFD,S!$2:$3");
  EXPECT_EQ(titles.first, LP(LinePair{1, 2}));
  EXPECT_EQ(titles.second, LP(LinePair{16383, 16383}));
}

TEST(PrintNames, ChartNameReferences) {
  const ChartNames names = {{"_xlchart.v1.0", "Data!$A$1:$A$5"}, {"_xlchart.v1.0", "Other!$B$1"},
                            {"_xlchart.v1.1", "Data!$B$1:$B$5"}};
  std::string ref = "_XLCHART.V1.0";
  replace_chart_name_ref(names, ref);
  EXPECT_EQ(ref, "Data!$A$1:$A$5");  // the first matching name wins
  std::string other = "Data!$C$1:$C$5";
  replace_chart_name_ref(names, other);
  EXPECT_EQ(other, "Data!$C$1:$C$5");
}

TEST(WorkbookRecords, CalculationSettingsAndProtection) {
  struct Case {
    std::string calc;
    model::CalcSettings want;
  };
  using M = model::CalcMode;
  const model::CalcSettings defaults;
  const Case cases[] = {
      {"", defaults},
      {R"(<calcPr/>)", defaults},
      {R"(<calcPr calcMode="manual" iterate="1" iterateCount="0" iterateDelta="-0.01" fullPrecision="0"/>)",
       {M::Manual, true, 1, 0.01, true}},
      {R"(<calcPr calcMode="autoNoTable" iterateCount="100000" fullPrecision="1"/>)",
       {M::AutomaticExceptTables, false, 32767, 0.001, false}},
      {R"(<calcPr calcMode="auto" iterateCount="7" iterateDelta="inf"/>)", {M::Automatic, false, 7, 0.001, false}},
  };
  for (const Case& c : cases) {
    PackageBuilder b;
    b.add_sheet("S", kOneCell);
    b.set_workbook_extra({}, c.calc);
    EXPECT_EQ(read_ok(b.build()).workbook.calc, c.want) << c.calc;
  }

  PackageBuilder b;
  b.add_sheet("S", kOneCell);
  b.set_workbook_extra(R"(<workbookPr date1904="true"/><workbookProtection lockStructure="1" workbookAlgorithmName="SHA-512")"
                       R"( workbookHashValue="aA==" workbookSaltValue="cw==" workbookSpinCount="100000"/>)");
  const XlsxRead r = read_ok(b.build());
  EXPECT_TRUE(r.workbook.date1904());
  EXPECT_TRUE(r.workbook.protected_structure);
  EXPECT_EQ(r.workbook.structure_password,
            core::PasswordHash(core::IteratedPasswordHash{"SHA-512", "aA==", "cw==", 100000}));

  PackageBuilder open;
  open.add_sheet("S", kOneCell);
  open.set_workbook_extra(R"(<workbookProtection workbookPassword="CC1A"/>)");
  const XlsxRead o = read_ok(open.build());
  EXPECT_FALSE(o.workbook.protected_structure);
  EXPECT_FALSE(o.workbook.structure_password);
}

TEST(WorkbookRecords, DefinedNames) {
  PackageBuilder b;
  b.add_sheet("First", kOneCell);
  b.add_sheet("My Sheet", kOneCell);
  b.set_workbook_extra({}, R"(<definedNames>
      <definedName name="_xlnm.Print_Area" localSheetId="0">First!$A$1:$D$20,First!$F$1:$G$5</definedName>
      <definedName name="_xlnm.Print_Titles" localSheetId="1">'My Sheet'!$1:$2,'My Sheet'!$A:$B</definedName>
      <definedName name="_xlnm.Print_Area">First!$A$1</definedName>
      <definedName name="_xlnm._FilterDatabase" localSheetId="0" hidden="1">First!$A$1:$B$9</definedName>
      <definedName name="_xlnm.Criteria" localSheetId="0">First!$H$1:$H$2</definedName>
      <definedName name="_xlchart.v1.0">First!$A$1:$A$5</definedName>
      <definedName name="Rate" comment="per year" hidden="1"> 0.07 </definedName>
      <definedName name="Twice">_xlfn.LAMBDA(_xlpm.x,_xlpm.x*2)</definedName>
      <definedName name="Local" localSheetId="1">First!$B$2</definedName>
      <definedName name="Nowhere" localSheetId="5">1</definedName>
      <definedName name="Bad" localSheetId="x">1</definedName>
      <definedName>1</definedName>
    </definedNames>)");
  const XlsxRead r = read_ok(b.build());
  const model::Workbook& wb = r.workbook;
  EXPECT_EQ(wb.sheets[0]->print.print_area, core::parse_range_a1("A1:D20"));
  EXPECT_EQ(wb.sheets[1]->print.title_rows, (std::optional<LinePair>{LinePair{0, 1}}));
  EXPECT_EQ(wb.sheets[1]->print.title_cols, (std::optional<LinePair>{LinePair{0, 1}}));
  EXPECT_FALSE(wb.sheets[1]->print.print_area);
  ASSERT_EQ(wb.names.size(), 4u);
  EXPECT_EQ(wb.names[0].name, "_xlnm.Criteria");
  EXPECT_EQ(wb.names[0].scope, 0u);
  EXPECT_EQ(wb.names[1], (model::DefinedName{"Rate", std::nullopt, "0.07", "per year", true}));
  EXPECT_EQ(wb.names[2].formula, "LAMBDA(x,x*2)");
  EXPECT_EQ(wb.names[3].name, "Local");
  EXPECT_EQ(wb.names[3].scope, 1u);
}

TEST(WorkbookRecords, SharedStrings) {
  PackageBuilder b;
  b.add_sheet("S", R"(<sheetData><row r="1"><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="s"><v>2</v></c>)"
                   R"(<c t="s"><v>3</v></c></row></sheetData>)");
  b.set_shared_strings(R"(<si><r><rPr><b/></rPr><t>Hel</t></r><r><t>lo</t></r><rPh sb="0" eb="1"><t>ha</t></rPh>)"
                       R"(<phoneticPr fontId="1"/></si><si><t>a_x000D_b</t></si><si/>)");
  const XlsxRead r = read_ok(b.build());
  const model::Sheet& s = *r.workbook.sheets[0];
  EXPECT_EQ(model::cell_store_get(s.cells, 0, 0)->value, core::Value::text("Hello"));
  EXPECT_EQ(model::cell_store_get(s.cells, 0, 1)->value, core::Value::text("a\rb"));
  EXPECT_EQ(model::cell_store_get(s.cells, 0, 2)->value, core::Value::text(""));
  EXPECT_EQ(model::cell_store_get(s.cells, 0, 3), nullptr);
  EXPECT_TRUE(has_warning(r.warnings, "some cells refer to missing shared strings"));
}

TEST(WorkbookRecords, DamagedSharedStringsKeepTheirStart) {
  std::string items;
  for (int i = 0; i < 3000; ++i) items += fmt::format("<si><t>s{}</t></si>", i);
  PackageBuilder b;
  b.add_sheet("S", R"(<sheetData><row r="1"><c t="s"><v>2999</v></c><c t="s"><v>3000</v></c></row></sheetData>)");
  b.add_workbook_part("sharedStrings", "xl/sharedStrings.xml", "<sst>" + items + "<si><t");
  const XlsxRead r = read_ok(b.build());
  auto damaged = std::find_if(r.warnings.begin(), r.warnings.end(),
                              [](const std::string& w) { return w.starts_with("shared strings are damaged"); });
  ASSERT_NE(damaged, r.warnings.end());
  const std::string& w = *damaged;
  EXPECT_TRUE(w.starts_with("shared strings are damaged (the file contains invalid XML: ")) << w;
  EXPECT_TRUE(w.ends_with("); kept 3000 strings")) << w;
  EXPECT_EQ(model::cell_store_get(r.workbook.sheets[0]->cells, 0, 0)->value, core::Value::text("s2999"));
  EXPECT_TRUE(has_warning(r.warnings, "some cells refer to missing shared strings"));
}

TEST(WorkbookRecords, MissingAndDamagedParts) {
  PackageBuilder b;
  b.add_sheet("S", kOneCell);
  b.add_relationship_only("rIdSS", "sharedStrings", "sharedStrings.xml");
  b.add_workbook_part("theme", "xl/theme/theme1.xml", "<a:theme><a:themeElements <");
  const XlsxRead r = read_ok(b.build());
  EXPECT_TRUE(has_warning(r.warnings, "missing part xl/sharedStrings.xml"));
  EXPECT_TRUE(has_warning(r.warnings, "no styles part"));
  bool skipped_theme = false;
  for (const std::string& w : r.warnings)
    if (w.starts_with("skipped xl/theme/theme1.xml: the file contains invalid XML: ")) skipped_theme = true;
  EXPECT_TRUE(skipped_theme);
  EXPECT_EQ(r.workbook.theme, model::default_theme());
  EXPECT_EQ(r.workbook.styles.styles.size(), 1u);
}

TEST(WorkbookRecords, StylesTableAndThemeFromParts) {
  PackageBuilder b;
  b.add_sheet("S", R"(<sheetData><row r="1"><c s="0"><v>1</v></c><c s="1"><v>2</v></c><c s="2"><v>3</v></c>)"
                   R"(<c s="3"><v>4</v></c></row></sheetData>)");
  b.set_styles(R"(<fonts><font><sz val="10"/><name val="Arial"/></font></fonts>)"
               R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="14"/><xf numFmtId="0" fontId="0"/></cellXfs>)");
  b.add_workbook_part("theme", "xl/theme/theme1.xml",
                      R"(<a:theme name="T"><a:themeElements><a:clrScheme><a:accent1><a:srgbClr val="123456"/></a:accent1>)"
                      R"(</a:clrScheme></a:themeElements></a:theme>)");
  const XlsxRead r = read_ok(b.build());
  const model::Workbook& wb = r.workbook;
  ASSERT_EQ(wb.styles.styles.size(), 2u);
  EXPECT_EQ(wb.styles.styles[0].font.name, "Arial");
  EXPECT_EQ(wb.styles.styles[0].font.size, 10.0f);
  EXPECT_EQ(wb.styles.styles[1].num_fmt, "m/d/yyyy");
  const model::Sheet& s = *wb.sheets[0];
  EXPECT_EQ(model::cell_store_get(s.cells, 0, 0)->style, 0u);
  EXPECT_EQ(model::cell_store_get(s.cells, 0, 1)->style, 1u);
  EXPECT_EQ(model::cell_store_get(s.cells, 0, 2)->style, 1u);
  EXPECT_EQ(model::cell_store_get(s.cells, 0, 3)->style, 0u);
  EXPECT_EQ(wb.theme.name, "T");
  EXPECT_EQ(wb.theme.colors[4], 0x123456u);
  EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
}

TEST(WorkbookRecords, PropertiesAndMacros) {
  PackageBuilder b;
  b.add_sheet("S", kOneCell);
  b.add_root_rel({"rIdC", "core-properties", "docProps/core.xml"});
  b.add_root_rel({"rIdA", "extended-properties", "docProps/app.xml"});
  b.add_part("docProps/core.xml",
             R"(<cp:coreProperties xmlns:cp="c" xmlns:dc="d"><dc:creator>Ann</dc:creator></cp:coreProperties>)");
  b.add_part("docProps/app.xml", R"(<Properties><Company>ACME</Company></Properties>)");
  b.add_workbook_part("vbaProject", "xl/vbaProject.bin", std::string("\xD0\xCF\x11\xE0\x00\x01", 6));
  const XlsxRead r = read_ok(b.build());
  EXPECT_EQ(r.workbook.props, (model::DocProps{"", "", "Ann", "ACME", "", ""}));
  ASSERT_TRUE(r.workbook.vba_project);
  EXPECT_EQ(*r.workbook.vba_project, (std::vector<std::uint8_t>{0xD0, 0xCF, 0x11, 0xE0, 0x00, 0x01}));
  EXPECT_TRUE(has_warning(r.warnings, "macros (VBA project) were kept but not executed"));

  PackageBuilder missing;
  missing.add_sheet("S", kOneCell);
  missing.add_relationship_only("rIdV", "vbaProject", "vbaProject.bin");
  missing.add_root_rel({"rIdC", "core-properties", "docProps/missing.xml"});
  const XlsxRead m = read_ok(missing.build());
  EXPECT_FALSE(m.workbook.vba_project);
  EXPECT_TRUE(has_warning(m.warnings, "macros (VBA project) reference a missing part and were dropped"));
  EXPECT_EQ(m.workbook.props, model::DocProps{});
}

TEST(ReadContext, RelationshipLookup) {
  const std::vector<Relationship> rels = {{"rId1", "styles", "xl/a.xml", false}, {"rId2", "styles", "xl/b.xml", false}};
  ASSERT_TRUE(find_relationship_by_type(rels, "styles"));
  EXPECT_EQ(find_relationship_by_type(rels, "styles")->target, "xl/a.xml");
  EXPECT_FALSE(find_relationship_by_type(rels, "Styles"));
  EXPECT_TRUE(find_relationship_by_id(rels, "rId2"));
  EXPECT_FALSE(find_relationship_by_id(rels, "RID2"));
  XlsxReadContext ctx;
  EXPECT_EQ(ctx.take_object_id(), 1u);
  ctx.object_counter = 0xFFFFFFFFu;
  EXPECT_EQ(ctx.take_object_id(), 0xFFFFFFFFu);
  EXPECT_EQ(ctx.take_object_id(), 0xFFFFFFFFu);
}
