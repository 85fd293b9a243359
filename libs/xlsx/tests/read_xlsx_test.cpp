// The read entry: which parts are read, the sheet list, fatal errors and warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "package_builder.hpp"
#include "vorlane/model/cell_store.hpp"
#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using xtest::PackageBuilder;
using xtest::ZipBuilder;

namespace {

XlsxRead read_ok(const std::string& bytes) {
  auto r = read_xlsx(bytes);
  EXPECT_TRUE(r) << (r ? "" : r.error().text());
  return r ? std::move(*r) : XlsxRead{};
}

std::string read_fail(const std::string& bytes) {
  auto r = read_xlsx(bytes);
  EXPECT_FALSE(r);
  return r ? "" : r.error().text();
}

bool has_warning(const ImportWarnings& w, std::string_view text) {
  return std::find(w.begin(), w.end(), text) != w.end();
}

std::vector<std::string> sheet_names(const model::Workbook& wb) {
  std::vector<std::string> out;
  for (const auto& s : wb.sheets) out.push_back(s->name);
  return out;
}

const std::string kOneCell = R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)";

}  // namespace

TEST(ReadXlsx, FatalPackageFaults) {
  {
    // An OpenDocument file under an .xlsx name.
    ZipBuilder z;
    z.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet", false);
    z.add("content.xml", "<office:document-content/>");
    EXPECT_EQ(read_fail(z.finish()), "the file is not a valid spreadsheet: this is an OpenDocument file, not XLSX");
  }
  {
    ZipBuilder z;
    z.add("readme.txt", "hello");
    EXPECT_EQ(read_fail(z.finish()), "the file is not a valid spreadsheet: no workbook part");
  }
  {
    ZipBuilder z;
    z.add("xl/workbook.xml", xtest::worksheet_xml(kOneCell));
    EXPECT_EQ(read_fail(z.finish()),
              "the file is not a valid spreadsheet: unexpected root element <worksheet> in workbook part");
  }
  EXPECT_TRUE(read_fail("not a zip at all").starts_with("the file is not a valid zip package: "));
}

TEST(ReadXlsx, WorkbookPartWithoutOfficeDocumentRelationship) {
  PackageBuilder b;
  b.add_sheet("Data", kOneCell);
  b.omit_workbook_rels_to_root();
  const XlsxRead r = read_ok(b.build());
  ASSERT_EQ(r.workbook.sheets.size(), 1u);
  EXPECT_EQ(r.workbook.sheets[0]->name, "Data");
  EXPECT_TRUE(has_warning(r.warnings, "no styles part"));
}

TEST(ReadXlsx, SheetNamesAreCleanedAndMadeUnique) {
  const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  PackageBuilder b;
  b.add_sheet("Data", kOneCell);
  b.add_sheet("data", kOneCell);
  b.add_sheet(forty, kOneCell);
  b.add_sheet(forty, kOneCell);
  b.add_sheet("Q1/Q2 [plan]", kOneCell);
  b.add_sheet("  ", kOneCell);
  const XlsxRead r = read_ok(b.build());
  EXPECT_EQ(sheet_names(r.workbook),
            (std::vector<std::string>{"Data", "data (2)", forty.substr(0, 31), forty.substr(0, 25) + " (2)",
                                      "Q1Q2 plan", "Sheet6"}));
}

TEST(ReadXlsx, SkippedEntriesKeepPositions) {
  // A chart sheet, a dialog sheet, an entry without a part, then a blank name
  // that counts the skipped entries in its number.
  PackageBuilder b;
  b.add_other_sheet("Chart1", "chartsheet");
  b.add_other_sheet("Dlg", "dialogsheet");
  b.add_raw_sheet_entry(R"(<sheet name="Lost" sheetId="9"/>)");
  b.add_sheet("", kOneCell);
  b.set_workbook_extra(R"(<bookViews><workbookView activeTab="0"/></bookViews>)",
                       R"(<definedNames><definedName name="OnChart" localSheetId="0">1</definedName>)"
                       R"(<definedName name="OnChart">2</definedName>)"
                       R"(<definedName name="Local" localSheetId="3">3</definedName></definedNames>)");
  const XlsxRead r = read_ok(b.build());
  EXPECT_EQ(sheet_names(r.workbook), (std::vector<std::string>{"Sheet4"}));
  EXPECT_TRUE(has_warning(r.warnings, "sheet \"Dlg\" is a dialogsheet and was skipped"));
  EXPECT_TRUE(has_warning(r.warnings, "sheet \"Lost\" has no part; skipped"));
  EXPECT_FALSE(has_warning(r.warnings, "sheet \"Chart1\" is a chartsheet and was skipped"));
  EXPECT_EQ(r.workbook.active_sheet, 0u);
  ASSERT_EQ(r.workbook.names.size(), 2u);
  EXPECT_EQ(r.workbook.names[0].formula, "2");
  EXPECT_FALSE(r.workbook.names[0].scope);
  EXPECT_EQ(r.workbook.names[1].scope, 0u);
}

TEST(ReadXlsx, NoWorksheetsGivesOneEmptySheet) {
  PackageBuilder b;
  b.add_other_sheet("Chart1", "chartsheet");
  b.add_other_sheet("Dialog", "dialogsheet");
  const XlsxRead r = read_ok(b.build());
  EXPECT_EQ(sheet_names(r.workbook), (std::vector<std::string>{"Sheet1"}));
  EXPECT_TRUE(has_warning(r.warnings, "sheet \"Dialog\" is a dialogsheet and was skipped"));
  EXPECT_TRUE(has_warning(r.warnings, "the workbook has no worksheets; added an empty sheet"));
}

TEST(ReadXlsx, ActiveTabOnSkippedEntryActivatesFirstSheet) {
  PackageBuilder b;
  b.add_sheet("A", kOneCell);
  b.add_other_sheet("Chart1", "chartsheet");
  b.add_sheet("B", kOneCell);
  b.set_workbook_extra(R"(<bookViews><workbookView activeTab="1"/></bookViews>)");
  EXPECT_EQ(read_ok(b.build()).workbook.active_sheet, 0u);
  PackageBuilder c;
  c.add_sheet("A", kOneCell);
  c.add_other_sheet("Chart1", "chartsheet");
  c.add_sheet("B", kOneCell);
  c.set_workbook_extra(R"(<bookViews><workbookView activeTab="2"/></bookViews>)");
  EXPECT_EQ(read_ok(c.build()).workbook.active_sheet, 1u);
}

TEST(ReadXlsx, UnreadableWorksheetBecomesEmptySheetInPlace) {
  PackageBuilder b;
  b.add_sheet("First", kOneCell);
  b.add_relationship_only("rIdGone", "worksheet", "worksheets/gone.xml");
  b.add_raw_sheet_entry(R"(<sheet name="Gone" sheetId="7" r:id="rIdGone"/>)");
  b.add_sheet("Third", kOneCell);
  b.set_workbook_extra({}, R"(<definedNames><definedName name="_xlnm.Print_Area" localSheetId="2">Third!$A$1:$B$2</definedName>)"
                           R"(<definedName name="Here" localSheetId="1">1</definedName></definedNames>)");
  const XlsxRead r = read_ok(b.build());
  EXPECT_EQ(sheet_names(r.workbook), (std::vector<std::string>{"First", "Gone", "Third"}));
  EXPECT_TRUE(has_warning(r.warnings,
                          "sheet \"Gone\" could not be read: the file is not a valid spreadsheet: missing part "
                          "xl/worksheets/gone.xml"));
  EXPECT_TRUE(r.workbook.sheets[1]->cells.empty());
  EXPECT_EQ(r.workbook.sheets[2]->print.print_area, core::parse_range_a1("A1:B2"));
  ASSERT_EQ(r.workbook.names.size(), 1u);
  EXPECT_EQ(r.workbook.names[0].scope, 1u);
}

TEST(ReadXlsx, TruncatedSheetKeepsItsRows) {
  // LibreOffice's workbook with its first sheet part cut inside the tag of row 6's first cell.
  std::ifstream in(std::string(VORLANE_TEST_DATA) + "/lo_basic.xlsx", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string original = ss.str();
  auto pkg = open_package(original);
  ASSERT_TRUE(pkg);
  ZipBuilder z;
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                           "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml",
                           "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"}) {
    auto part = read_package_part(*pkg, name);
    ASSERT_TRUE(part && *part) << name;
    std::string bytes = std::move(**part);
    if (std::string_view(name) == "xl/worksheets/sheet1.xml") bytes.resize(bytes.find("<c r=\"A6\"") + 5);
    z.add(name, bytes);
  }
  const XlsxRead r = read_ok(z.finish());
  ASSERT_EQ(r.workbook.sheets.size(), 3u);
  const model::Sheet& s = *r.workbook.sheets[0];
  EXPECT_EQ(s.name, "Values");
  ASSERT_FALSE(r.warnings.empty());
  const std::string& w = r.warnings[0];
  EXPECT_TRUE(w.starts_with("sheet \"Values\" is damaged (the file contains invalid XML: syntax error: tag not "
                            "closed: `>` not found before end of input at byte "))
      << w;
  EXPECT_TRUE(w.ends_with("); kept 5 rows")) << w;
  // The five complete rows are kept; nothing after the damage, and no other element of the part.
  EXPECT_EQ(model::cell_store_bounds(s.cells), core::parse_range_a1("A1:D5"));
  EXPECT_EQ(s.cells.len(), 19u);
  EXPECT_TRUE(s.merges.empty());
  EXPECT_TRUE(s.cols.empty());
  model::PrintSettings page = s.print;  // the print area and titles come from the workbook part
  EXPECT_TRUE(page.print_area);
  page.print_area.reset();
  page.title_rows.reset();
  EXPECT_EQ(page, model::sheet_new("x").print);
  EXPECT_EQ(s.default_row_height, float(12.8 * 4 / 3));  // its sheetFormatPr came before the rows
  EXPECT_EQ(r.workbook.sheets[1]->cells.len(), 3u);
}

TEST(ReadXlsx, SameWarningFromTwoSheetsAppearsOnce) {
  PackageBuilder b;
  b.add_sheet("A", R"(<sheetData><row r="1"><c r="A1"><v>x</v></c></row></sheetData>)");
  b.add_sheet("B", R"(<sheetData><row r="1"><c r="A1"><v>1,5</v></c></row></sheetData>)");
  const XlsxRead r = read_ok(b.build());
  EXPECT_EQ(std::count(r.warnings.begin(), r.warnings.end(), "some numeric cells could not be read"), 1);
}
