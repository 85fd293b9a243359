#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vorlane/xlsx/xlsx_writer.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

constexpr std::uint32_t R = core::kMaxRow;
constexpr std::uint32_t C = core::kMaxCol;

std::string workbook_text(const model::Workbook& wb, bool full_calc = false) {
  return workbook_part_xml(wb, "", 0, "", full_calc);
}

std::string calc_pr(const model::Workbook& wb, bool full_calc = false) {
  const std::string xml = workbook_text(wb, full_calc);
  const auto at = xml.find("<calcPr");
  return xml.substr(at, xml.find("/>", at) + 2 - at);
}

}  // namespace

TEST(WorkbookPart, AbsoluteRangeText) {
  struct Case {
    core::RangeRef r;
    std::string_view text;
  } cases[] = {
      {{{0, 0}, {R, C}}, "$A$1:$XFD$1048576"},
      {{{0, 1}, {R, 3}}, "$B:$D"},
      {{{1, 0}, {2, C}}, "$2:$3"},
      {{{4, 2}, {4, 2}}, "$C$5"},
      {{{0, 0}, {19, 3}}, "$A$1:$D$20"},
      {{{0, 5}, {R, 5}}, "$F:$F"},
  };
  for (const auto& c : cases) EXPECT_EQ(absolute_range_text(c.r), c.text);
}

TEST(WorkbookPart, DefinedNames) {
  model::Workbook wb = model::workbook_new();
  sheet_at(wb, 0).name = "Q1 Data";
  add_sheet(wb, "S");
  add_sheet(wb, "T");
  wb.names = {
      {"Rate", std::nullopt, "=0.05", "", false},
      {"RATE", std::nullopt, "0.07", "", false},           // same key: left out
      {"Rate", 1, "S!$A$1", "per \"sheet\"", true},        // another scope: kept
      {"", std::nullopt, "1", "", false},                  // no name
      {"Far", 5, "1", "", false},                          // no such sheet
      {"Less", std::nullopt, "IF(A1<2,\"<\",\">\")", "", false},
      {"Broken", std::nullopt, "SUM(", "", false},
  };
  auto& q1 = sheet_at(wb, 0);
  q1.print.print_area = core::RangeRef{{0, 0}, {19, 3}};
  q1.print.title_rows = std::pair<std::uint32_t, std::uint32_t>{1, 0};
  auto& s = sheet_at(wb, 1);
  s.print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 1};
  s.print.title_cols = std::pair<std::uint32_t, std::uint32_t>{1, 0};
  sheet_at(wb, 2).print.print_area = core::RangeRef{{0, 0}, {R, C}};
  const std::vector<std::string> chart{"Sheet1!$A$1:$A$3"};
  EXPECT_EQ(defined_names_text(wb, chart),
            "<definedName name=\"Rate\">0.05</definedName>"
            "<definedName name=\"Rate\" localSheetId=\"1\" hidden=\"1\" comment=\"per &quot;sheet&quot;\">S!$A$1"
            "</definedName>"
            "<definedName name=\"Less\">IF(A1&lt;2,\"&lt;\",\"&gt;\")</definedName>"
            "<definedName name=\"Broken\">SUM(</definedName>"
            "<definedName name=\"_xlchart.v1.0\" hidden=\"1\">Sheet1!$A$1:$A$3</definedName>"
            "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'Q1 Data'!$A$1:$D$20</definedName>"
            "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'Q1 Data'!$1:$2</definedName>"
            "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">S!$A:$B,S!$1:$2</definedName>"
            "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"2\">T!$A$1:$XFD$1048576</definedName>");

  const std::string xml = part_text(written(wb), "xl/workbook.xml");
  EXPECT_NE(xml.find("</sheets><definedNames><definedName name=\"Rate\">"), std::string::npos);
  EXPECT_NE(xml.find("</definedNames><calcPr"), std::string::npos);
  EXPECT_EQ(part_text(written(model::workbook_new()), "xl/workbook.xml").find("definedNames"), std::string::npos);
}

TEST(WorkbookPart, WholeText) {
  model::Workbook wb = model::workbook_new();
  EXPECT_EQ(workbook_part_xml(wb, "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>", 0, "", false),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><workbookPr/>"
            "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets><sheet name=\"Sheet1\" sheetId=\"1\" "
            "r:id=\"rId1\"/></sheets><calcPr calcId=\"191029\"/></workbook>");
  wb.date_system = model::DateSystem::D1904;
  EXPECT_NE(workbook_text(wb).find("<workbookPr date1904=\"1\"/>"), std::string::npos);
}

TEST(WorkbookPart, StructureProtection) {
  model::Workbook wb = model::workbook_new();
  wb.structure_password = core::LegacyPasswordHash{0x4A1};
  EXPECT_EQ(workbook_text(wb).find("workbookProtection"), std::string::npos);  // stored, but not protected
  wb.protected_structure = true;
  EXPECT_NE(workbook_text(wb).find("<workbookPr/><workbookProtection workbookPassword=\"04A1\" lockStructure=\"1\"/>"
                                   "<bookViews>"),
            std::string::npos);
  wb.structure_password = core::IteratedPasswordHash{"SHA-512", "aGFzaA==", "c2FsdA==", 100000};
  EXPECT_NE(workbook_text(wb).find("<workbookProtection workbookAlgorithmName=\"SHA-512\" "
                                   "workbookHashValue=\"aGFzaA==\" workbookSaltValue=\"c2FsdA==\" "
                                   "workbookSpinCount=\"100000\" lockStructure=\"1\"/>"),
            std::string::npos);
  wb.structure_password.reset();
  EXPECT_NE(workbook_text(wb).find("<workbookProtection lockStructure=\"1\"/>"), std::string::npos);
}

TEST(WorkbookPart, CalculationSettings) {
  using M = model::CalcMode;
  struct Case {
    model::CalcSettings calc;
    bool full_calc;
    std::string_view text;
  } cases[] = {
      {{}, false, "<calcPr calcId=\"191029\"/>"},
      {{M::AutomaticExceptTables}, false, "<calcPr calcId=\"191029\" calcMode=\"autoNoTable\"/>"},
      {{M::Manual}, true, "<calcPr calcId=\"191029\" calcMode=\"manual\" fullCalcOnLoad=\"1\"/>"},
      {{M::Automatic, true}, false,
       "<calcPr calcId=\"191029\" iterate=\"1\" iterateCount=\"100\" iterateDelta=\"0.001\"/>"},
      {{M::Automatic, false, 50}, false, "<calcPr calcId=\"191029\" iterateCount=\"50\"/>"},
      {{M::Automatic, false, 100, 0.01}, false, "<calcPr calcId=\"191029\" iterateDelta=\"0.01\"/>"},
      {{M::Automatic, false, 100, std::numeric_limits<double>::quiet_NaN()}, false,
       "<calcPr calcId=\"191029\" iterateDelta=\"0\"/>"},
      {{M::Automatic, false, 100, 0.001, true}, false, "<calcPr calcId=\"191029\" fullPrecision=\"0\"/>"},
  };
  for (const auto& c : cases) {
    model::Workbook wb = model::workbook_new();
    wb.calc = c.calc;
    EXPECT_EQ(calc_pr(wb, c.full_calc), c.text);
  }
}
