#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "vorlane/xlsx/detect.hpp"
#include "vorlane/xlsx/format_probes.hpp"
#include "zip_builder.hpp"

using namespace vorlane::xlsx;
using vorlane::xlsx::xtest::ZipBuilder;

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

constexpr std::string_view kOdsMime = "application/vnd.oasis.opendocument.spreadsheet";

std::string xlsb_like(std::string_view workbook_type, bool two_documents = false, bool external = false) {
  ZipBuilder z;
  z.add("[Content_Types].xml",
        std::string(R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                    R"(<Default Extension="RELS" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                    R"(<Override PartName="/XL/Workbook.bin" ContentType=")") +
            std::string(workbook_type) + R"("/></Types>)");
  std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  rels += std::string(R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                      R"(relationships/officeDocument" Target="xl/workbook.bin")") +
          (external ? R"( TargetMode="External")" : "") + "/>";
  if (two_documents)
    rels += R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
            R"(relationships/officeDocument" Target="xl/other.bin"/>)";
  rels += "</Relationships>";
  z.add("_rels/.rels", rels);
  z.add("xl/workbook.bin", std::string("\x83\x01\x00", 3));
  return z.finish();
}

}  // namespace

TEST(Detect, TextHeuristics) {
  struct Case {
    std::string name;
    std::string bytes;
    DetectedKind kind;
  };
  std::string late_control(10'000, 'a');
  late_control[5000] = '\x01';
  std::string escapes_204(4096, 'x'), escapes_205(4096, 'x');
  for (int i = 0; i < 204; ++i) escapes_204[std::size_t(i) * 20] = '\x1B';
  for (int i = 0; i < 205; ++i) escapes_205[std::size_t(i) * 19] = '\x1B';
  const Case cases[] = {
      {"empty", "", DetectedKind::NotSpreadsheet},
      {"one letter", "a", DetectedKind::Text},
      {"zero byte first", std::string("\0A", 2), DetectedKind::NotSpreadsheet},
      {"control beyond 4096", late_control, DetectedKind::Text},
      {"204 escapes", escapes_204, DetectedKind::Text},
      {"205 escapes", escapes_205, DetectedKind::NotSpreadsheet},
      {"utf-16le with bom", std::string("\xFF\xFEn\0a\0m\0e\0", 10), DetectedKind::Text},
      {"utf-16be with bom", std::string("\xFE\xFF\0n\0a", 6), DetectedKind::Text},
      {"utf-16 without bom", std::string("n\0a\0m\0e\0", 8), DetectedKind::NotSpreadsheet},
      {"utf-8 bom", "\xEF\xBB\xBFx", DetectedKind::Text},
      {"windows-1252 text", "caf\xE9;\x80\r\n", DetectedKind::Text},
      {"tabs and form feeds", "a\tb\x0B\x0C\r\n", DetectedKind::Text},
      {"short zip signature", "PK\x03", DetectedKind::NotSpreadsheet},
      {"damaged zip", "PK\x03\x04 not an archive at all", DetectedKind::XlsxPackage},
      {"spanning marker", "PK\x07\x08", DetectedKind::XlsxPackage},
      {"compound file garbage", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1garbage"),
       DetectedKind::OtherCompoundFile},
      {"seven compound bytes", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A"), DetectedKind::NotSpreadsheet},
  };
  for (const auto& c : cases) EXPECT_EQ(detect_file_kind(c.bytes), c.kind) << c.name;
}

TEST(Detect, Packages) {
  EXPECT_EQ(detect_file_kind(ZipBuilder().finish()), DetectedKind::XlsxPackage);

  ZipBuilder ods;
  ods.add("mimetype", kOdsMime, false);
  ods.add("content.xml", "<office:document-content/>");
  EXPECT_EQ(detect_file_kind(ods.finish()), DetectedKind::OdsPackage);

  ZipBuilder ods_deflated_late;  // neither the entry's place nor its compression matters
  ods_deflated_late.add("content.xml", "<x/>");
  ods_deflated_late.add("mimetype", kOdsMime, true);
  EXPECT_EQ(detect_file_kind(ods_deflated_late.finish()), DetectedKind::OdsPackage);

  ZipBuilder ods_newline;
  ods_newline.add("mimetype", std::string(kOdsMime) + "\n", false);
  EXPECT_EQ(detect_file_kind(ods_newline.finish()), DetectedKind::XlsxPackage);

  ZipBuilder ods_text;
  ods_text.add("mimetype", "application/vnd.oasis.opendocument.text", false);
  EXPECT_EQ(detect_file_kind(ods_text.finish()), DetectedKind::XlsxPackage);

  ZipBuilder ods_upper;
  ods_upper.add("MIMETYPE", kOdsMime, false);
  EXPECT_EQ(detect_file_kind(ods_upper.finish()), DetectedKind::XlsxPackage);

  EXPECT_EQ(detect_file_kind(xlsb_like("application/vnd.ms-excel.sheet.binary.macroEnabled.main")),
            DetectedKind::XlsbPackage);
  EXPECT_EQ(detect_file_kind(xlsb_like("application/vnd.ms-excel.main")), DetectedKind::XlsbPackage);
  EXPECT_EQ(detect_file_kind(xlsb_like(
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")),
            DetectedKind::XlsxPackage);
  EXPECT_EQ(detect_file_kind(xlsb_like("application/vnd.ms-excel.sheet.binary.macroEnabled.main", true)),
            DetectedKind::XlsxPackage);
  EXPECT_EQ(detect_file_kind(xlsb_like("application/vnd.ms-excel.sheet.binary.macroEnabled.main", false, true)),
            DetectedKind::XlsxPackage);
}

// Files written by LibreOffice (and an encrypted one), each a few kilobytes.
TEST(Detect, SampleFiles) {
  struct Case {
    const char* file;
    DetectedKind kind;
  } cases[] = {
      {"sample.xlsx", DetectedKind::XlsxPackage},
      {"sample.xlsm", DetectedKind::XlsxPackage},
      {"sample.ods", DetectedKind::OdsPackage},
      {"sample.csv", DetectedKind::Text},
      {"sample.tsv", DetectedKind::Text},
      {"sample.txt", DetectedKind::Text},
      {"sample.json", DetectedKind::Text},
      // Compound files stay OtherCompoundFile until the compound-file reader
      // answers the stream probes.
      {"sample.xls", DetectedKind::OtherCompoundFile},
      {"encrypted.xlsx", DetectedKind::OtherCompoundFile},
  };
  for (const auto& c : cases) {
    const std::string bytes = read_file(std::string(VORLANE_TEST_DATA) + "/detect/" + c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    EXPECT_EQ(detect_file_kind(bytes), c.kind) << c.file;
  }
}
