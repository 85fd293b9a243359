// Workbooks read from XLSX and written back: through the file commands, and
// checked against LibreOffice where it is installed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine_test_support.hpp"
#include "file_test_support.hpp"
#include "vorlane/engine/file_io.hpp"
#include "vorlane/xlsx/detect.hpp"

using namespace enginetest;
using eng::Json;
namespace fs = std::filesystem;

namespace {

const std::string kFixture = std::string(VORLANE_TEST_DATA) + "/roundtrip.xlsx";

Json ok(eng::Session& s, std::string_view id, const Json& p = Json::object()) {
  register_test_commands();
  auto r = eng::execute(s, id, p);
  EXPECT_TRUE(r) << id << ": " << (r ? "" : eng::command_error_text(r.error()));
  return r ? *r : Json();
}

bool have_libreoffice() { return std::system("command -v libreoffice >/dev/null 2>&1") == 0; }

// Every sheet of a workbook as LibreOffice shows it, as CSV text; empty when the conversion failed.
std::vector<std::string> libreoffice_sheets_as_csv(const TempDir& dir, const std::string& in, const std::string& tag) {
  const std::string out = dir.file("csv-" + tag);
  fs::create_directories(out);
  // Comma, double quote, UTF-8, texts as shown, every sheet into its own file.
  const std::string cmd = "timeout 180 libreoffice -env:UserInstallation=file://" + dir.file("profile") +
                          " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,"
                          "false,false,-1' --outdir '" + out + "' '" + in + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return {};
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> sheets;
  for (const std::string& n : names) sheets.push_back(fs::path(n).filename().string() + "\n" + slurp(n));
  return sheets;
}

}  // namespace

TEST(XlsxRoundTrip, OpensSavesAndReopensThroughTheCommands) {
  TempDir dir;
  eng::Session s;
  const Json opened = ok(s, "file.open", Json{{"path", kFixture}});
  EXPECT_EQ(opened["sheets"], Json::array({"Data", "Notes"}));
  EXPECT_EQ(doc(s).path->native(), kFixture);
  EXPECT_EQ(ok(s, "cell.get", Json{{"cell", "Data!B4"}})["value"], 1234.4);
  EXPECT_EQ(ok(s, "cell.get", Json{{"cell", "Data!C2"}})["text"], "2024-02-29");

  const std::string out = dir.file("copy.xlsx");
  ok(s, "file.saveAs", Json{{"path", out}});
  EXPECT_EQ(doc(s).path->native(), out);
  EXPECT_FALSE(doc(s).modified());

  eng::Session again;
  EXPECT_EQ(ok(again, "file.open", Json{{"path", out}})["sheets"], Json::array({"Data", "Notes"}));
  for (const char* cell : {"Data!A2", "Data!B2", "Data!C2", "Data!D2", "Data!D3", "Data!B4", "Data!D4", "Notes!C1"}) {
    const Json p{{"cell", cell}};
    EXPECT_EQ(ok(again, "cell.get", p)["value"], ok(s, "cell.get", p)["value"]) << cell;
    EXPECT_EQ(ok(again, "cell.get", p)["text"], ok(s, "cell.get", p)["text"]) << cell;
    EXPECT_EQ(ok(again, "cell.get", p)["formula"], ok(s, "cell.get", p)["formula"]) << cell;
  }
  EXPECT_EQ(again.documents[0].current->sheets[1]->merges, doc(s).current->sheets[1]->merges);
}

TEST(XlsxRoundTrip, LibreOfficeShowsTheSameValuesInTheSavedFile) {
  if (!have_libreoffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  eng::Session s;
  ok(s, "file.open", Json{{"path", kFixture}});
  const std::string out = dir.file("roundtrip.xlsx");  // the same stem, so the sheet files pair up by name
  ok(s, "file.save", Json{{"path", out}});

  const auto before = libreoffice_sheets_as_csv(dir, kFixture, "before");
  const auto after = libreoffice_sheets_as_csv(dir, out, "after");
  ASSERT_EQ(before.size(), 2u) << "LibreOffice did not convert the fixture";
  EXPECT_EQ(after, before);
}

TEST(XlsxRoundTrip, ContentWinsOverTheNameAndAnUnnamedPackageSavesBackAsXlsx) {
  TempDir dir;
  const std::string bytes = slurp(kFixture);
  // A package named as JSON still opens as a workbook package.
  spit(dir.file("book.json"), bytes);
  eng::Session s;
  EXPECT_EQ(ok(s, "file.open", Json{{"path", dir.file("book.json")}})["sheets"], Json::array({"Data", "Notes"}));
  EXPECT_FALSE(doc(s).saved_format);  // the name names a format: saves follow it

  // Without an extension the package remembers its format, and a save writes it back as XLSX.
  spit(dir.file("notes"), bytes);
  eng::Session n;
  ok(n, "file.open", Json{{"path", dir.file("notes")}});
  EXPECT_EQ(doc(n).saved_format, eng::FileFormat::Xlsx);
  ok(n, "test.setCell", set_cell("A1", "changed"));
  ok(n, "file.save");
  EXPECT_FALSE(doc(n).modified());
  EXPECT_EQ(vorlane::xlsx::detect_file_kind(slurp(dir.file("notes"))), vorlane::xlsx::DetectedKind::XlsxPackage);
  eng::Session back;
  ok(back, "file.open", Json{{"path", dir.file("notes")}});
  EXPECT_EQ(ok(back, "cell.get", Json{{"cell", "A1"}})["value"], "changed");

  // Encoded and decoded again through Base64, as callers without files do.
  const Json enc = ok(n, "file.saveBytes");
  EXPECT_EQ(enc["name"], "notes.xlsx");
  eng::Session b64;
  EXPECT_EQ(ok(b64, "file.open", Json{{"base64", enc["base64"]}})["title"], "Book.xlsx");
  EXPECT_EQ(ok(b64, "cell.get", Json{{"cell", "A1"}})["value"], "changed");
  EXPECT_FALSE(doc(b64).saved_format);  // "Book.xlsx" names its format
}

TEST(XlsxRoundTrip, ABrokenPackageNamesTheFile) {
  TempDir dir;
  std::string bytes = slurp(kFixture);
  bytes.resize(bytes.size() / 2);
  spit(dir.file("cut.xlsx"), bytes);
  eng::Session s;
  auto r = eng::execute(s, "file.open", Json{{"path", dir.file("cut.xlsx")}});
  ASSERT_FALSE(r);
  EXPECT_TRUE(eng::command_error_text(r.error()).starts_with("We can't open '" + dir.file("cut.xlsx") + "': "))
      << eng::command_error_text(r.error());
  EXPECT_TRUE(s.documents.empty());
}
