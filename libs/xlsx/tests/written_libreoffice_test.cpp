// Workbooks this writer saved are opened by LibreOffice and converted to CSV;
// the values it shows must be the ones written. Skipped where LibreOffice is
// not installed. scripts/check-xlsx-with-libreoffice runs it by hand and keeps
// the files for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vorlane/xlsx/worksheet_writer.hpp"
#include "vorlane/xlsx/xml_tree.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;
namespace fs = std::filesystem;

namespace {

// LibreOffice's CSV of the first sheet, or none when the conversion failed.
std::optional<std::string> libreoffice_csv(const fs::path& dir, const std::string& name, const std::string& bytes) {
  const fs::path in = dir / (name + ".xlsx");
  std::ofstream(in, std::ios::binary) << bytes;
  const std::string cmd = "timeout 180 libreoffice -env:UserInstallation=file://" + (dir / "profile").string() +
                          " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir " + dir.string() + " " + in.string() +
                          " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  std::ifstream csv(dir / (name + ".csv"), std::ios::binary);
  if (!csv) return std::nullopt;
  std::stringstream ss;
  ss << csv.rdbuf();
  return ss.str();
}

const XmlElement* find_element(const XmlElement& e, std::string_view name) {
  if (e.name == name) return &e;
  for (const auto& c : e.children)
    if (const XmlElement* hit = find_element(c, name)) return hit;
  return nullptr;
}

double attr_number(const XmlElement* e, std::string_view name) {
  if (!e) return -1;
  return xml_attr_f64(*e, name).value_or(-1);
}

}  // namespace

TEST(LibreOfficeOpensWritten, SizesViewsAndPageSetup) {
  if (!have_libreoffice()) GTEST_SKIP() << "LibreOffice is not installed";
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  put(s, 0, 0, core::Value::number(1));
  s.cols[1].size = 150.0f;  // 150 pixels: 20.71 characters
  s.cols[2].hidden = true;
  s.rows[2].size = 40.0f;  // 40 pixels: 30 points
  s.rows[2].custom = true;
  s.rows[4].hidden = true;
  s.merges.push_back({{5, 0}, {6, 1}});
  s.print.orientation = model::Orientation::Landscape;
  s.print.paper = "A4";
  s.print.margins = {0.5f, 0.5f, 1.0f, 1.0f, 0.25f, 0.25f};

  // Views are not compared: a headless conversion keeps no view of the sheet.
  const fs::path dir = libreoffice_work_dir();
  auto again = libreoffice_resave(dir, "sizes", written(wb));
  ASSERT_TRUE(again) << "LibreOffice did not convert the file";
  auto pkg = open_package(*again);
  ASSERT_TRUE(pkg);
  auto sheet = read_part_xml(*pkg, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet && *sheet);
  const XmlElement& root = **sheet;

  const XmlElement* cols = find_element(root, "cols");
  ASSERT_NE(cols, nullptr);
  bool saw_wide = false, saw_hidden = false;
  for (const auto& col : cols->children) {
    const auto min = xml_attr_u32(col, "min"), max = xml_attr_u32(col, "max");
    if (!min || !max) continue;
    if (*min <= 2 && *max >= 2) {
      saw_wide = true;
      EXPECT_NEAR(attr_number(&col, "width"), column_width_chars(150), 0.02);
    }
    if (*min <= 3 && *max >= 3) saw_hidden = xml_attr_bool(col, "hidden").value_or(false);
  }
  EXPECT_TRUE(saw_wide);
  EXPECT_TRUE(saw_hidden);
  bool saw_tall = false, saw_hidden_row = false;
  for (const auto& row : find_element(root, "sheetData")->children) {
    if (xml_attr_u32(row, "r") == 3u) {
      saw_tall = true;
      EXPECT_NEAR(attr_number(&row, "ht"), 30, 0.01);
    }
    if (xml_attr_u32(row, "r") == 5u) saw_hidden_row = xml_attr_bool(row, "hidden").value_or(false);
  }
  EXPECT_TRUE(saw_tall);
  EXPECT_TRUE(saw_hidden_row);
  const XmlElement* merge = find_element(root, "mergeCell");
  ASSERT_NE(merge, nullptr);
  EXPECT_EQ(xml_attr(*merge, "ref"), "A6:B7");
  const XmlElement* setup = find_element(root, "pageSetup");
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(xml_attr(*setup, "orientation"), "landscape");
  EXPECT_EQ(xml_attr(*setup, "paperSize"), "9");
  const XmlElement* margins = find_element(root, "pageMargins");
  ASSERT_NE(margins, nullptr);
  EXPECT_NEAR(attr_number(margins, "left"), 0.5, 1e-6);
  EXPECT_NEAR(attr_number(margins, "top"), 1, 1e-6);
  EXPECT_NEAR(attr_number(margins, "bottom"), 1, 1e-6);
  // LibreOffice writes its own header and footer distances when a sheet has no header.
  if (!std::getenv("VORLANE_KEEP_LIBREOFFICE_FILES")) fs::remove_all(dir);
}

TEST(LibreOfficeOpensWritten, ValuesAndFormulas) {
  if (!have_libreoffice()) GTEST_SKIP() << "LibreOffice is not installed";
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  s.name = "Data & more";
  put(s, 0, 0, core::Value::text("Name"));
  put(s, 0, 1, core::Value::text("Qty"));
  put(s, 0, 2, core::Value::text("Price"));
  put(s, 0, 3, core::Value::text("Total"));
  const char* names[] = {"apple", " padded ", "a<b>&\"c\"", "\xC3\xA4pfel"};
  for (std::uint32_t r = 1; r <= 4; ++r) {
    put(s, r, 0, core::Value::text(names[r - 1]));
    put(s, r, 1, core::Value::number(r * 3));
    put(s, r, 2, core::Value::number(r + 0.25));
    put_formula(s, r, 3, "B" + std::to_string(r + 1) + "*C" + std::to_string(r + 1),
                core::Value::number(r * 3 * (r + 0.25)));
  }
  put_formula(s, 5, 3, "SUM(D2:D5)", core::Value::number(97.5));
  put(s, 6, 0, core::Value::boolean(true));
  put(s, 6, 1, core::Value::error(core::CellError::NA));
  put(s, 6, 2, core::Value::number(-1e-7));
  put_formula(s, 6, 3, "IF(A7,\"yes\",\"no\")", core::Value::text("yes"));
  s.rows[2].size = 40.0f;
  s.cols[0].size = 150.0f;
  s.merges.push_back({{8, 0}, {8, 1}});
  s.freeze = std::pair<std::uint32_t, std::uint32_t>{1, 0};
  add_sheet(wb, "Second");
  put(sheet_at(wb, 1), 0, 0, core::Value::text("apple"));

  const fs::path dir = libreoffice_work_dir();
  auto csv = libreoffice_csv(dir, "values", written(wb));
  ASSERT_TRUE(csv) << "LibreOffice did not convert the file";
  EXPECT_EQ(*csv,
            "Name,Qty,Price,Total\n"
            "apple,3,1.25,3.75\n"
            " padded ,6,2.25,13.5\n"
            "\"a<b>&\"\"c\"\"\",9,3.25,29.25\n"
            "\xC3\xA4pfel,12,4.25,51\n"
            ",,,97.5\n"
            "TRUE,#N/A,-0.0000001,yes\n");
  if (!std::getenv("VORLANE_KEEP_LIBREOFFICE_FILES")) fs::remove_all(dir);
}
