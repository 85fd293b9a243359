// Tables and notes against LibreOffice: a workbook LibreOffice wrote reads as it
// should, and what this writer saves LibreOffice opens and saves again with the
// tables and notes intact. The second check is skipped where LibreOffice is not
// installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vorlane/xlsx/read_xlsx.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;
namespace fs = std::filesystem;

namespace {

core::CellRef at(std::string_view a1) { return *core::parse_cell_a1(a1); }

std::string file_bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The package LibreOffice writes after opening `bytes` as an XLSX file, or none.
std::optional<std::string> libreoffice_resave(const std::string& bytes) {
  const fs::path dir = fs::temp_directory_path() / ("vorlane-objects-lo-" + std::to_string(::getpid()));
  fs::create_directories(dir / "in");
  fs::create_directories(dir / "out");
  std::ofstream(dir / "in" / "book.xlsx", std::ios::binary) << bytes;
  const std::string cmd = "timeout 180 libreoffice -env:UserInstallation=file://" + (dir / "profile").string() +
                          " --headless --convert-to xlsx --outdir " + (dir / "out").string() + " " +
                          (dir / "in" / "book.xlsx").string() + " >/dev/null 2>&1";
  std::optional<std::string> out;
  if (std::system(cmd.c_str()) == 0 && fs::exists(dir / "out" / "book.xlsx")) out = file_bytes(dir / "out" / "book.xlsx");
  std::error_code ec;
  fs::remove_all(dir, ec);
  return out;
}

std::vector<std::string> column_names(const model::Table& t) {
  std::vector<std::string> out;
  for (const auto& c : t.columns) out.push_back(c.name);
  return out;
}

model::Comment note(std::string author, std::string text, bool visible = false) {
  model::Comment c;
  c.author = std::move(author);
  c.text = std::move(text);
  c.visible = visible;
  return c;
}

// A 2 × 1 picture: one red pixel, one blue.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B, 0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0x00, 0x04, 0xFF, 0x01, 0x07, 0x00, 0x01, 0xFF,
    0xE2, 0x23, 0x9E, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

}  // namespace

TEST(ObjectsFromLibreOffice, TablesAndNotes) {
  auto r = read_xlsx(file_bytes(fs::path(VORLANE_TEST_DATA) / "lo_objects.xlsx"));
  ASSERT_TRUE(r) << r.error().text();
  const model::Workbook& wb = r->workbook;
  ASSERT_EQ(wb.sheets.size(), 2u);

  ASSERT_EQ(wb.sheets[0]->tables.size(), 1u);
  const model::Table& sales = wb.sheets[0]->tables[0];
  EXPECT_EQ(sales.name, "Sales");
  EXPECT_EQ(sales.range, *core::parse_range_a1("A1:C3"));
  EXPECT_TRUE(sales.header_row);
  EXPECT_FALSE(sales.totals_row);
  EXPECT_TRUE(sales.filter_button);
  EXPECT_EQ(sales.style, "");
  ASSERT_EQ(sales.filter.size(), 1u);
  EXPECT_EQ(sales.filter[0], (model::FilterColumn{0, {model::FilterValues{{"pen"}, false}}}));
  EXPECT_EQ(column_names(sales), (std::vector<std::string>{"Item", "Amount", "Price"}));
  // Ids follow the reading order, not the numbers in the parts.
  EXPECT_EQ(sales.id, 1u);

  ASSERT_EQ(wb.sheets[1]->tables.size(), 1u);
  const model::Table& codes = wb.sheets[1]->tables[0];
  EXPECT_EQ(codes.name, "Codes");
  EXPECT_FALSE(codes.header_row);
  EXPECT_FALSE(codes.filter_button);
  EXPECT_EQ(codes.id, 2u);
  EXPECT_EQ(column_names(codes), (std::vector<std::string>{"Column1", "Column2"}));

  const std::map<core::CellRef, model::Comment> notes = {
      {at("A1"), note("Ann", "Shown note", true)}, {at("B3"), note("Bob", "Check this\nsecond line")}};
  EXPECT_EQ(wb.sheets[0]->comments, notes);
  EXPECT_TRUE(wb.sheets[1]->comments.empty());
}

TEST(ObjectsThroughLibreOffice, OpensAndKeepsTablesAndNotes) {
  if (!have_libreoffice()) GTEST_SKIP() << "LibreOffice is not installed";
  model::Workbook wb = model::workbook_new();
  model::Sheet& s = sheet_at(wb, 0);
  put(s, 1, 1, core::Value::text("pen"));
  put(s, 1, 2, core::Value::number(3));
  put(s, 2, 1, core::Value::text("ink"));
  put(s, 2, 2, core::Value::number(5));
  model::Table t;
  t.name = "Q1 Sales";
  t.range = *core::parse_range_a1("B1:C3");
  t.header_row = true;
  t.filter_button = true;
  t.columns = {{"Item"}, {"Amount"}};
  s.tables = {t};
  model::Comment thread = note("Ann Lee", "Start");
  thread.threaded = true;
  thread.replies = {{"Bob Roe", "one"}};
  s.comments = {{at("A1"), note("Ann", "Ann: keep me", true)}, {at("E5"), note("Bob", "two\nlines")},
                {at("F6"), thread}};

  model::Image picture;
  picture.mime = "image/png";
  picture.data = kPng;
  picture.anchor = {at("E2"), 0, 0, 96, 48, model::AnchorMode::MoveOnly};
  s.images = {picture};
  model::Chart chart;
  chart.series = {model::Series{.name = "Amount", .categories = "Sheet1!$B$2:$B$3", .values = "Sheet1!$C$2:$C$3"}};
  chart.anchor = {at("H2"), 0, 0, 300, 200, model::AnchorMode::MoveAndSize};
  s.charts = {chart};
  s.shapes = {model::Shape{7, {at("H20"), 0, 0, 80, 40, model::AnchorMode::MoveAndSize}}};

  auto resaved = libreoffice_resave(written(wb));
  ASSERT_TRUE(resaved) << "LibreOffice did not convert the workbook";
  auto r = read_xlsx(*resaved);
  ASSERT_TRUE(r) << r.error().text();
  const model::Sheet& back = *r->workbook.sheets[0];
  ASSERT_EQ(back.tables.size(), 1u);
  EXPECT_EQ(back.tables[0].name, "Q1_Sales");
  EXPECT_EQ(back.tables[0].range, t.range);
  EXPECT_EQ(column_names(back.tables[0]), (std::vector<std::string>{"Item", "Amount"}));
  EXPECT_EQ(model::cell_store_get(back.cells, 0, 1)->value, core::Value::text("Item"));
  ASSERT_EQ(back.comments.size(), 3u);
  EXPECT_EQ(back.comments.at(at("E5")).text, "two\nlines");
  // LibreOffice drops note authors when it reads XLSX (its own files too), so they are not compared.
  EXPECT_TRUE(back.comments.at(at("A1")).visible);
  EXPECT_FALSE(back.comments.at(at("E5")).visible);
  // LibreOffice keeps the note form of a thread: its text with the replies folded in.
  EXPECT_EQ(back.comments.at(at("F6")).text, "Start\nBob Roe: one");
  ASSERT_EQ(back.images.size(), 1u);
  EXPECT_EQ(back.images[0].data, kPng);
  EXPECT_EQ(back.images[0].anchor.cell, at("E2"));
  const auto names = zip_entry_names(*resaved);
  EXPECT_NE(std::find(names.begin(), names.end(), "xl/charts/chart1.xml"), names.end());
}
