// convert to CSV against LibreOffice's CSV of the same workbooks, cells as shown
// (committed beside the cross-check workbooks, made by make_crosscheck.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "cli_test_support.hpp"

using namespace clitest;

namespace {

const fs::path kCsvDir = fs::path(VORLANE_SOURCE_ROOT) / "libs/engine/tests/data/crosscheck/csv";

// The workbook each LibreOffice file was made from: "<stem>-<sheet>.csv".
fs::path source_workbook(const std::string& stem) {
  const fs::path here = fs::path(VORLANE_SOURCE_ROOT) / "libs/engine/tests/data/crosscheck" / (stem + ".xlsx");
  if (fs::exists(here)) return here;
  return fs::path(VORLANE_SOURCE_ROOT) / "libs/xlsx/tests/data" / (stem + ".xlsx");
}

using Grid = std::vector<std::vector<std::string>>;

// Records of comma-separated text with double-quoted fields; CR LF or LF ends a record.
Grid parse_csv(const std::string& text) {
  Grid rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') field += c;
      else if (i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
      else quoted = false;
      continue;
    }
    any = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      any = false;
    } else {
      field += c;
    }
  }
  if (any) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string cell_name(std::size_t row, std::size_t col) {
  std::string letters;
  for (std::size_t n = col + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
  return letters + std::to_string(row + 1);
}

// Cells shown differently on purpose: the CSV file's stem, a block of cells, the reason.
struct ShownDifference {
  const char* csv;
  std::size_t r1, c1, r2, c2;  // 0-based, inclusive
  const char* reason;
};

const ShownDifference kDifferences[] = {
    {"shown-Shown", 9, 6, 10, 6, "LibreOffice cannot show a fraction of a number this large"},
    {"shown-Shown", 15, 1, 24, 8,
     "serial 0 is 1900-01-00, and a negative date or one past 9999 fills the cell with #; "
     "LibreOffice's calendar starts at 1899-12-30 and runs on"},
    {"shown-Shown", 25, 5, 25, 7, "a number under a text format shows as General does in a cell, in 11 characters"},
    {"shown-Shown", 31, 1, 31, 6, "the decimal point always shows"},
    {"edges-Data", 6, 1, 6, 1, "a General number is written out in full, without an exponent"},
};

}  // namespace

TEST(CliConvertCsv, CellsAsShownMatchLibreOffice) {
  ASSERT_TRUE(fs::is_directory(kCsvDir)) << kCsvDir;
  const fs::path out_dir = fs::temp_directory_path() / ("vorlane-cli-lo-csv-" + std::to_string(::getpid()));
  fs::create_directories(out_dir);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kCsvDir)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 10u);

  std::set<std::string> used;
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    const std::size_t dash = name.find('-');
    ASSERT_NE(dash, std::string::npos) << name;
    const std::string stem = name.substr(0, dash), sheet = name.substr(dash + 1);
    const fs::path out = out_dir / (name + ".csv");
    const Proc r = run_cli({"convert", source_workbook(stem).string(), out.string(), "--sheet", sheet});
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;

    const Grid want = parse_csv(slurp(file));
    const Grid got = parse_csv(slurp(out));
    // LibreOffice's block can reach further right or down than the used range here; missing cells are empty.
    const std::size_t rows = std::max(want.size(), got.size());
    for (std::size_t i = 0; i < rows; ++i) {
      const std::size_t cols = std::max(i < want.size() ? want[i].size() : 0, i < got.size() ? got[i].size() : 0);
      for (std::size_t j = 0; j < cols; ++j) {
        const std::string w = i < want.size() && j < want[i].size() ? want[i][j] : "";
        const std::string g = i < got.size() && j < got[i].size() ? got[i][j] : "";
        if (w == g) continue;
        const ShownDifference* d = nullptr;
        for (const auto& k : kDifferences)
          if (name == k.csv && i >= k.r1 && i <= k.r2 && j >= k.c1 && j <= k.c2) d = &k;
        if (d) {
          used.insert(std::string(d->csv) + " " + cell_name(d->r1, d->c1));
          continue;
        }
        ADD_FAILURE() << name << " " << cell_name(i, j) << ": LibreOffice \"" << w << "\", ours \"" << g << "\"";
      }
    }
  }
  for (const auto& k : kDifferences)
    EXPECT_TRUE(used.contains(std::string(k.csv) + " " + cell_name(k.r1, k.c1)))
        << k.csv << " " << cell_name(k.r1, k.c1) << " agrees now (" << k.reason << ")";
  fs::remove_all(out_dir);
}

// The workbooks saved by convert, read by LibreOffice: it shows the same cells as in the originals.
TEST(CliConvertCsv, LibreOfficeShowsTheSameCellsInTheSavedWorkbooks) {
  if (std::system("command -v libreoffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  const fs::path dir = fs::temp_directory_path() / ("vorlane-cli-lo-saved-" + std::to_string(::getpid()));
  fs::create_directories(dir / "xlsx");
  std::set<std::string> stems;
  for (const auto& e : fs::directory_iterator(kCsvDir)) {
    const std::string name = e.path().stem().string();
    stems.insert(name.substr(0, name.find('-')));
  }
  std::string inputs;
  for (const std::string& stem : stems) {
    const fs::path out = dir / "xlsx" / (stem + ".xlsx");
    ASSERT_EQ(run_cli({"convert", source_workbook(stem).string(), out.string()}).status, 0) << stem;
    inputs += " '" + out.string() + "'";
  }
  // Comma, double quote, UTF-8, English, cells as shown, every sheet into its own file.
  const std::string cmd = "timeout 300 libreoffice -env:UserInstallation=file://" + (dir / "profile").string() +
                          " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,"
                          "true,false,false,-1' --outdir '" + (dir / "csv").string() + "'" + inputs +
                          " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int compared = 0;
  for (const auto& e : fs::directory_iterator(kCsvDir)) {
    const fs::path shown = dir / "csv" / e.path().filename();
    ASSERT_TRUE(fs::exists(shown)) << shown;
    EXPECT_EQ(slurp(shown), slurp(e.path())) << e.path().filename();
    ++compared;
  }
  EXPECT_GE(compared, 10);
  fs::remove_all(dir);
}
