#include <gtest/gtest.h>

#include "engine_test_support.hpp"
#include "file_test_support.hpp"
#include "vorlane/engine/file_open.hpp"
#include "vorlane/xlsx/detect.hpp"
#include "vorlane/xlsx/import_warnings.hpp"

using namespace enginetest;

namespace {

std::string detect_sample(std::string_view name) {
  return slurp(std::string(VORLANE_SOURCE_ROOT) + "/libs/xlsx/tests/data/detect/" + std::string(name));
}

std::string open_error(std::string_view name, const std::string& bytes) {
  auto r = eng::open_workbook_bytes(name, bytes, std::nullopt);
  return r ? std::string("opened") : eng::command_error_text(r.error());
}

}  // namespace

TEST(ReadWorkbookBytes, ContentChoosesTheReaderForPackagesAndCompoundFiles) {
  const std::string ods = detect_sample("sample.ods");
  const std::string xls = detect_sample("sample.xls");
  const std::string junk("\x01\x02\x03\x00\x05", 5);
  const struct {
    const char* name;
    const std::string* bytes;
    const char* prefix;
  } cases[] = {
      {"data.ods", &ods, "We can't import 'data.ods': "},
      {"data.json", &ods, "We can't import 'data.json': "},  // content wins over the name
      {"x.xlsx", &junk, "We can't open 'x.xlsx': "},        // neither text nor a package: the XLSX reader
      {"x.ods", &junk, "We can't import 'x.ods': "},
      {"x.xlsb", &junk, "We can't import 'x.xlsb': "},
      {"x.json", &junk, "not a Vorlane Redive JSON workbook: "},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(open_error(c.name, *c.bytes).starts_with(c.prefix)) << c.name << ": " << open_error(c.name, *c.bytes);

  // A compound file goes to the XLS reader when it holds a workbook stream, whatever its name.
  for (const char* name : {"old.xls", "old.csv"}) {
    const std::string msg = open_error(name, xls);
    if (vorlane::xlsx::detect_file_kind(xls) == vorlane::xlsx::DetectedKind::Xls)
      EXPECT_TRUE(msg == "opened" || msg.starts_with(fmt::format("We can't open '{}': ", name))) << msg;
    else
      EXPECT_EQ(msg, fmt::format("'{}' is a legacy binary file but not an Excel workbook (no workbook stream). "
                                 "Vorlane Redive can't open it.",
                                 name));
  }
}

TEST(OpenWorkbookBytes, AnEncryptedPackageNeedsItsPassword) {
  const std::string encrypted = detect_sample("encrypted.xlsx");
  // Without a password nothing is read; the message names the file first.
  const std::string msg = open_error("secret.xlsx", encrypted);
  EXPECT_TRUE(msg.starts_with("'secret.xlsx' ")) << msg;
}

TEST(ImportedSheetName, FollowsTheFileName) {
  const struct {
    const char* name;
    const char* want;
  } cases[] = {
      {"dir/budget 2024?.csv", "budget 2024"},
      {"'quoted'.csv", "quoted"},
      {"History.csv", "Sheet1"},  // reserved: the name stays
      {"''.csv", "Sheet1"},        // nothing left
      {"[*].txt", "Sheet1"},
      {"a.b.tsv", "a.b"},
      {"noext", "noext"},
      {"dir/", "Sheet1"},
      // The first 31 characters are taken before the forbidden ones are dropped.
      {"abcdefghij/klmnopqrst:uvwxyzABCDEFGHIJKLMN.csv", "klmnopqrstuvwxyzABCDEFGHIJKLMN"},
      {"0123456789012345678901234567890123456789.csv", "0123456789012345678901234567890"},
      {"\xC3\xA9t\xC3\xA9.csv", "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    mdl::Workbook wb = mdl::workbook_new();
    eng::name_imported_sheet(wb, c.name);
    EXPECT_EQ(wb.sheets[0]->name, c.want) << c.name;
  }
  mdl::Workbook none = mdl::workbook_new();
  none.sheets.clear();
  eng::name_imported_sheet(none, "x.csv");  // no sheet: nothing to rename
  EXPECT_TRUE(none.sheets.empty());
}

TEST(FitRowHeightsAfterOpen, RowsGrowButNeverShrinkBelowTheFile) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Style big = mdl::default_style();
  big.font.size = 20;
  const mdl::StyleId big_id = mdl::style_table_intern(wb.styles, big);
  mdl::Sheet& sh = mdl::sheet_make_mut(wb.sheets[0]);
  put(sh, "A1", txt("plain"));
  sh.rows[0].size = 30;  // taller than fitting would make it
  put(sh, "A2", txt("large"), big_id);
  sh.rows[1].size = 15;  // shorter than its font needs
  put(sh, "A3", txt("plain"));
  sh.rows[2].size = 19.8f;  // fitting alone would drop it: the file's height stays
  put(sh, "A4", txt("large"), big_id);
  put(sh, "A5", txt("plain"));
  eng::fit_row_heights_after_open(wb);
  const auto& rows = wb.sheets[0]->rows;
  EXPECT_EQ(rows.at(0).size, 30.0f);
  ASSERT_TRUE(rows.at(1).size);
  EXPECT_GT(*rows.at(1).size, 30.0f);
  EXPECT_EQ(rows.at(2).size, 19.8f);
  ASSERT_TRUE(rows.contains(3));
  EXPECT_EQ(rows.at(3).size, rows.at(1).size);
  EXPECT_FALSE(rows.contains(4));
}

TEST(ImportWarningsNotice, ShowsFiveAndCountsTheRest) {
  vorlane::xlsx::ImportWarnings w;
  EXPECT_EQ(eng::import_warnings_notice(w), std::nullopt);
  vorlane::xlsx::push_warning(w, eng::kPasswordWarning);
  EXPECT_EQ(eng::import_warnings_notice(w), std::nullopt);  // the password text is not shown
  for (int i = 1; i <= 5; ++i) vorlane::xlsx::push_warning(w, fmt::format("w{}", i));
  EXPECT_EQ(eng::import_warnings_notice(w), "w1\n\nw2\n\nw3\n\nw4\n\nw5");
  vorlane::xlsx::push_warning(w, "w6");
  EXPECT_EQ(eng::import_warnings_notice(w), "w1\n\nw2\n\nw3\n\nw4\n\nw5\n\n1 additional import warnings.");
  vorlane::xlsx::push_warning(w, "w7");
  EXPECT_EQ(eng::import_warnings_notice(w), "w1\n\nw2\n\nw3\n\nw4\n\nw5\n\n2 additional import warnings.");
}
