#include <gtest/gtest.h>

#include <algorithm>

#include "vorlane/xlsx/xlsx_writer.hpp"
#include "vorlane/xlsx/zip_writer.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

model::Workbook two_sheets() {
  model::Workbook wb = model::workbook_new();
  put(sheet_at(wb, 0), 0, 0, core::Value::text("a"));
  add_sheet(wb, "Sheet2");
  return wb;
}

std::string error_text(const model::Workbook& wb) {
  auto r = write_xlsx(wb, XlsxPackageKind::Workbook);
  return r ? std::string("<written>") : r.error().text();
}

}  // namespace

TEST(XlsxWriter, EntryOrderOfAFullPackage) {
  model::Workbook wb = two_sheets();
  model::Style box = model::default_style();
  box.num_fmt = core::SharedText("checkbox");
  model::style_table_intern(wb.styles, box);
  put_formula(sheet_at(wb, 1), 0, 0, "SEQUENCE(3)", core::Value::number(1));
  wb.vba_project = std::vector<std::uint8_t>{1, 2, 3};
  const std::string bytes = written(wb, XlsxPackageKind::MacroEnabledWorkbook);
  EXPECT_EQ(zip_entry_names(bytes),
            (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "docProps/core.xml", "docProps/app.xml",
                                      "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                                      "xl/worksheets/sheet2.xml", "xl/styles.xml",
                                      "xl/featurePropertyBag/featurePropertyBag.xml", "xl/theme/theme1.xml",
                                      "xl/sharedStrings.xml", "xl/metadata.xml", "xl/vbaProject.bin"}));
  EXPECT_EQ(part_text(bytes, "xl/vbaProject.bin"), std::string("\x01\x02\x03"));
  EXPECT_EQ(part_text(bytes, "xl/metadata.xml"), dynamic_array_metadata_xml());
  EXPECT_EQ(dynamic_array_metadata_xml().size(), 732u);

  // Every entry: Deflate, 1980-01-01 00:00:00, a Unix regular file with mode 0644.
  for (const ZipRecord& r : zip_central_directory(bytes)) {
    EXPECT_EQ(r.method, 8) << r.name;
    EXPECT_EQ(r.date, 0x21) << r.name;
    EXPECT_EQ(r.time, 0) << r.name;
    EXPECT_EQ(r.made_by >> 8, 3) << r.name;
    EXPECT_EQ(r.external_attributes >> 16, 0100644u) << r.name;
    EXPECT_FALSE(r.zip64_extra) << r.name;
  }
}

TEST(XlsxWriter, RelationshipIdsOfATwoSheetWorkbook) {
  const std::string bytes = written(two_sheets());
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  EXPECT_EQ(part_text(bytes, "xl/_rels/workbook.xml.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + ns + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"" + ns + "worksheet\" Target=\"worksheets/sheet2.xml\"/>"
            "<Relationship Id=\"rId3\" Type=\"" + ns + "styles\" Target=\"styles.xml\"/>"
            "<Relationship Id=\"rId4\" Type=\"" + ns + "theme\" Target=\"theme/theme1.xml\"/>"
            "<Relationship Id=\"rId5\" Type=\"" + ns + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
            "</Relationships>");
  EXPECT_EQ(part_text(bytes, "_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + ns + "officeDocument\" Target=\"xl/workbook.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
            "core-properties\" Target=\"docProps/core.xml\"/>"
            "<Relationship Id=\"rId3\" Type=\"" + ns + "extended-properties\" Target=\"docProps/app.xml\"/>"
            "</Relationships>");
  const std::string wbxml = part_text(bytes, "xl/workbook.xml");
  EXPECT_NE(wbxml.find("<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
                       "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"),
            std::string::npos);
  EXPECT_EQ(part_text(bytes, "[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet2.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
            "<Override PartName=\"/xl/theme/theme1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
            "<Override PartName=\"/xl/sharedStrings.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/docProps/core.xml\" "
            "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
            "<Override PartName=\"/docProps/app.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
            "</Types>");
}

TEST(XlsxWriter, ChecksBeforeWriting) {
  const std::string ok = "<written>";
  const std::string prefix = "the file is not a valid spreadsheet: ";
  auto named = [](std::initializer_list<std::string> names) {
    model::Workbook wb;
    for (const auto& n : names) add_sheet(wb, n);
    return wb;
  };
  auto msg = [&](std::string_view name, std::string_view reason) {
    return prefix + "sheet name \"" + std::string(name) + "\" " + std::string(reason) +
           "; rename the sheet before saving as XLSX";
  };
  const std::string thirty_one_umlauts = [] {
    std::string s;
    for (int i = 0; i < 31; ++i) s += "\xC3\xA4";  // ä
    return s;
  }();
  struct Case {
    model::Workbook wb;
    std::string expected;
  } cases[] = {
      {model::Workbook{}, prefix + "a workbook needs at least one sheet"},
      {named({""}), msg("", "is blank")},
      {named({std::string(31, 'x')}), ok},
      {named({thirty_one_umlauts}), ok},
      {named({std::string(31, 'x') + "?"}), msg(std::string(31, 'x') + "?", "is longer than 31 characters")},
      {named({"a:b"}), msg("a:b", "contains one of : \\ / ? * [ ]")},
      {named({"a\\b"}), msg("a\\b", "contains one of : \\ / ? * [ ]")},
      {named({"a/b"}), msg("a/b", "contains one of : \\ / ? * [ ]")},
      {named({"a*b"}), msg("a*b", "contains one of : \\ / ? * [ ]")},
      {named({"[a"}), msg("[a", "contains one of : \\ / ? * [ ]")},
      {named({"a]"}), msg("a]", "contains one of : \\ / ? * [ ]")},
      {named({"Data", "Other", "DATA"}), msg("DATA", "is used by another sheet")},
      {named({"\xC3\xA4", "\xC3\x84"}), ok},  // ä and Ä: only ASCII letters fold
      {named({"It's", "a\"b<c>&"}), ok},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(c.wb), c.expected);

  // A picture cell holding a formula is reported before any bad name.
  model::Workbook wb = named({"ok", "bad?"});
  auto& s = sheet_at(wb, 0);
  put_formula(s, 1, 1, "1+1");
  s.cell_pictures[{1, 1}] = core::make_rc<model::CellPicture>();
  EXPECT_EQ(error_text(wb), prefix + "a static cell picture cannot also contain a formula");
}

TEST(XlsxWriter, ActiveTabAndHiddenSheets) {
  using V = model::SheetVisibility;
  struct Case {
    std::vector<V> visibility;
    std::uint64_t active;
    std::string sheets;
    std::size_t tab;
  } cases[] = {
      {{V::Hidden}, 0, "<sheet name=\"S0\" sheetId=\"1\" r:id=\"rId1\"/>", 0},
      {{V::Hidden, V::Hidden, V::VeryHidden},
       2,
       "<sheet name=\"S0\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"S1\" sheetId=\"2\" state=\"hidden\" "
       "r:id=\"rId2\"/><sheet name=\"S2\" sheetId=\"3\" state=\"veryHidden\" r:id=\"rId3\"/>",
       0},
      {{V::Hidden, V::Visible, V::Visible},
       0,
       "<sheet name=\"S0\" sheetId=\"1\" state=\"hidden\" r:id=\"rId1\"/><sheet name=\"S1\" sheetId=\"2\" "
       "r:id=\"rId2\"/><sheet name=\"S2\" sheetId=\"3\" r:id=\"rId3\"/>",
       1},
      {{V::Visible, V::Visible}, 7, "", 0},
      {{V::Visible, V::Visible}, 1, "", 1},
  };
  for (const auto& c : cases) {
    model::Workbook wb;
    for (std::size_t i = 0; i < c.visibility.size(); ++i) add_sheet(wb, "S" + std::to_string(i)).visibility = c.visibility[i];
    wb.active_sheet = c.active;
    const std::string bytes = written(wb);
    const std::string xml = part_text(bytes, "xl/workbook.xml");
    EXPECT_NE(xml.find("<workbookView activeTab=\"" + std::to_string(c.tab) + "\"/>"), std::string::npos) << xml;
    if (!c.sheets.empty()) {
      EXPECT_NE(xml.find("<sheets>" + c.sheets + "</sheets>"), std::string::npos) << xml;
    }
    for (std::size_t i = 0; i < c.visibility.size(); ++i) {
      const std::string sheet = part_text(bytes, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml");
      EXPECT_EQ(sheet.find("tabSelected") != std::string::npos, i == c.tab) << i;
    }
  }
}

TEST(XlsxWriter, VbaProjectOnlyInMacroEnabledKinds) {
  model::Workbook wb = model::workbook_new();
  wb.vba_project = std::vector<std::uint8_t>{0xD0, 0xCF, 0x11, 0xE0, 0x00, 0xFF};
  struct Case {
    XlsxPackageKind kind;
    bool kept;
    std::string_view type;
  } cases[] = {
      {XlsxPackageKind::Workbook, false, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
      {XlsxPackageKind::MacroEnabledWorkbook, true, "application/vnd.ms-excel.sheet.macroEnabled.main+xml"},
      {XlsxPackageKind::Template, false,
       "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"},
      {XlsxPackageKind::MacroEnabledTemplate, true, "application/vnd.ms-excel.template.macroEnabled.main+xml"},
  };
  for (const auto& c : cases) {
    const std::string bytes = written(wb, c.kind);
    const std::string types = part_text(bytes, "[Content_Types].xml");
    const std::string rels = part_text(bytes, "xl/_rels/workbook.xml.rels");
    EXPECT_NE(types.find("<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + std::string(c.type) + "\"/>"),
              std::string::npos);
    EXPECT_EQ(types.find("vbaProject") != std::string::npos, c.kept);
    EXPECT_EQ(rels.find("vbaProject") != std::string::npos, c.kept);
    const auto names = zip_entry_names(bytes);
    const bool has_part = std::find(names.begin(), names.end(), "xl/vbaProject.bin") != names.end();
    EXPECT_EQ(has_part, c.kept);
    if (c.kept) {
      EXPECT_EQ(part_text(bytes, "xl/vbaProject.bin"), std::string("\xD0\xCF\x11\xE0\x00\xFF", 6));
      EXPECT_NE(rels.find("<Relationship Id=\"rId5\" Type=\"http://schemas.microsoft.com/office/2006/relationships/"
                          "vbaProject\" Target=\"vbaProject.bin\"/>"),
                std::string::npos);
    }
  }
}

TEST(XlsxWriter, SharedStringsCountEveryUse) {
  model::Workbook wb = model::workbook_new();
  EXPECT_NE(part_text(written(wb), "xl/sharedStrings.xml").find("count=\"0\" uniqueCount=\"0\"></sst>"),
            std::string::npos);

  put(sheet_at(wb, 0), 0, 0, core::Value::text("same"));
  put(sheet_at(wb, 0), 4, 2, core::Value::text("same"));
  put(add_sheet(wb, "B"), 0, 0, core::Value::text("same"));
  put(sheet_at(wb, 1), 1, 0, core::Value::text("Same"));
  put(sheet_at(wb, 1), 2, 0, core::Value::text(" lead\x01"));
  EXPECT_EQ(part_text(written(wb), "xl/sharedStrings.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"5\" uniqueCount=\"3\">"
            "<si><t>same</t></si><si><t>Same</t></si><si><t xml:space=\"preserve\"> lead_x0001_</t></si></sst>");
}

TEST(XlsxWriter, DocumentProperties) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string core_open =
      "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  const std::string app_open =
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
      "<Application>Vorlane Redive</Application>";
  model::DocProps p;
  p.author = "Ann";
  EXPECT_EQ(core_properties_xml(p), head + core_open + "<dc:creator>Ann</dc:creator></cp:coreProperties>");
  p = {};
  p.company = "A & B";
  EXPECT_EQ(core_properties_xml(p), head + core_open + "</cp:coreProperties>");
  EXPECT_EQ(app_properties_xml(p), head + app_open + "<Company>A &amp; B</Company></Properties>");
  p = {"1<2", "s", "a", "c", "k", "d"};
  EXPECT_EQ(core_properties_xml(p), head + core_open +
                                        "<dc:title>1&lt;2</dc:title><dc:subject>s</dc:subject><dc:creator>a</dc:creator>"
                                        "<cp:keywords>k</cp:keywords><dc:description>d</dc:description>"
                                        "</cp:coreProperties>");
}

TEST(XlsxWriter, PersonsAndFixedParts) {
  EXPECT_EQ(person_id(0), "{00000000-0000-4000-8002-000000000000}");
  EXPECT_EQ(person_id(1), "{00000000-0000-4000-8002-000000000001}");
  EXPECT_EQ(person_id(10), "{00000000-0000-4000-8002-00000000000A}");
  const std::vector<std::string> persons{"Ann \"A\"", "Bob"};
  EXPECT_EQ(persons_xml(persons),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<personList xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments\" "
            "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<person displayName=\"Ann &quot;A&quot;\" id=\"{00000000-0000-4000-8002-000000000000}\" "
            "userId=\"Ann &quot;A&quot;\" providerId=\"None\"/>"
            "<person displayName=\"Bob\" id=\"{00000000-0000-4000-8002-000000000001}\" userId=\"Bob\" "
            "providerId=\"None\"/></personList>");

  // A check-box format in the style table brings the property bag part, used or not.
  model::Workbook wb = model::workbook_new();
  EXPECT_EQ(part_text(written(wb), "xl/featurePropertyBag/featurePropertyBag.xml"), "<none>");
  model::Style box = model::default_style();
  box.num_fmt = core::SharedText("checkbox");
  model::style_table_intern(wb.styles, box);
  const std::string bytes = written(wb);
  EXPECT_EQ(part_text(bytes, "xl/featurePropertyBag/featurePropertyBag.xml"), feature_property_bag_xml());
  EXPECT_NE(part_text(bytes, "xl/_rels/workbook.xml.rels")
                .find("<Relationship Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2022/11/relationships/"
                      "FeaturePropertyBag\" Target=\"featurePropertyBag/featurePropertyBag.xml\"/>"),
            std::string::npos);
}

TEST(XlsxWriter, MetadataAndFullCalculationFollowTheCells) {
  model::Workbook wb = model::workbook_new();
  put_formula(sheet_at(wb, 0), 0, 0, "1+1", core::Value::number(2));
  std::string bytes = written(wb);
  EXPECT_EQ(part_text(bytes, "xl/metadata.xml"), "<none>");
  EXPECT_NE(part_text(bytes, "xl/workbook.xml").find("<calcPr calcId=\"191029\"/>"), std::string::npos);

  put_formula(sheet_at(wb, 0), 1, 0, "A1:A3");  // an array result, and no cached value
  bytes = written(wb);
  EXPECT_EQ(part_text(bytes, "xl/metadata.xml"), dynamic_array_metadata_xml());
  EXPECT_NE(part_text(bytes, "xl/_rels/workbook.xml.rels")
                .find("<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/sheetMetadata\" Target=\"metadata.xml\"/>"),
            std::string::npos);
  EXPECT_NE(part_text(bytes, "xl/workbook.xml").find("<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/>"),
            std::string::npos);
}

TEST(XlsxWriter, SameWorkbookSameBytes) {
  model::Workbook wb = two_sheets();
  put_formula(sheet_at(wb, 1), 3, 3, "SUM(A1:A3)", core::Value::number(0));
  EXPECT_EQ(written(wb), written(wb));
}

TEST(PackageOrder, RanksAndStability) {
  struct Case {
    std::string_view a, b;
    bool less;
  } cases[] = {
      {"_rels/.rels", "docProps/core.xml", true},
      {"docProps/custom.xml", "docProps/core.xml", false},  // equal rank
      {"docProps/core.xml", "xl/workbook.xml", true},
      {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", true},
      {"xl/_rels/workbook.xml.rels", "xl/styles.xml", true},
      {"docprops/core.xml", "xl/workbook.xml", false},  // lower case: an ordinary part
      {"docPropsX/a.xml", "xl/workbook.xml", false},
      {"docProps/", "xl/workbook.xml", true},
      {"docProps", "xl/workbook.xml", false},
      {"xl/styles.xml", "_rels/.rels", false},
  };
  for (const auto& c : cases) EXPECT_EQ(part_write_order_less(c.a, c.b), c.less) << c.a << " < " << c.b;

  std::vector<std::string> paths;
  for (int i = 0; i < 25; ++i) paths.push_back("xl/part" + std::to_string((i * 7) % 25) + ".xml");
  paths.insert(paths.begin() + 10, "_rels/.rels");
  paths.insert(paths.begin() + 3, "docProps/app.xml");
  std::vector<std::string> sorted = paths;
  std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return part_write_order_less(a, b);
  });
  std::vector<std::string> rest;
  for (const auto& p : paths)
    if (p.starts_with("xl/")) rest.push_back(p);
  EXPECT_EQ(sorted[0], "_rels/.rels");
  EXPECT_EQ(sorted[1], "docProps/app.xml");
  EXPECT_EQ(std::vector<std::string>(sorted.begin() + 2, sorted.end()), rest);
}

TEST(PackageOrder, ContentTypeDefaults) {
  PackageWriter w;
  package_add_default(w, "rels", "application/vnd.openxmlformats-package.relationships+xml");
  package_add_default(w, "xml", "application/xml");
  package_add_default(w, "png", "image/png");
  package_add_default(w, "png", "image/other");
  package_add_part(w, "xl/a&b.xml", "type/a&b", "x");
  EXPECT_EQ(content_types_xml(w),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"png\" ContentType=\"image/png\"/>"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/a&amp;b.xml\" ContentType=\"type/a&amp;b\"/></Types>");
}
