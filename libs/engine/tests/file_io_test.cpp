#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "file_test_support.hpp"
#include "vorlane/engine/file_io.hpp"

namespace eng = vorlane::engine;
using enginetest::TempDir;
using eng::FileFormat;

TEST(FileFormatFromExtension, NamesEveryFormatIgnoringAsciiCase) {
  const struct {
    const char* path;
    std::optional<FileFormat> want;
  } cases[] = {
      {"a.xlsx", FileFormat::Xlsx},  {"a.XLSM", FileFormat::Xlsx},  {"a.xltx", FileFormat::Xlsx},
      {"a.xltm", FileFormat::Xlsx},  {"a.xls", FileFormat::Xls},    {"a.Xlt", FileFormat::Xls},
      {"a.xlsb", FileFormat::Xlsb},  {"a.ods", FileFormat::Ods},    {"a.csv", FileFormat::Csv},
      {"a.tsv", FileFormat::Tsv},    {"Report.TXT", FileFormat::Tsv}, {"x.tab", FileFormat::Tsv},
      {"a.json", FileFormat::Json},  {"x.vxjson", FileFormat::Json}, {"a.htm", FileFormat::Html},
      {"a.HTML", FileFormat::Html},  {"dir.xlsx/notes", std::nullopt}, {"notes", std::nullopt},
      {"name.", std::nullopt},       {".csv", std::nullopt},        {"..", std::nullopt},
      {"a/..", std::nullopt},        {"a/", std::nullopt},          {"a.pdf", std::nullopt},
      {"a.tar.csv", FileFormat::Csv}, {"a.c\xffsv", std::nullopt},   {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::format_from_extension(c.path), c.want) << c.path;
}

TEST(FileFormatFromExtension, StemsFallBackToBook) {
  EXPECT_EQ(eng::file_stem_or_book("dir/report.xls"), "report");
  EXPECT_EQ(eng::file_stem_or_book("a.tar.gz"), "a.tar");
  EXPECT_EQ(eng::file_stem_or_book(".bashrc"), ".bashrc");
  EXPECT_EQ(eng::file_stem_or_book("dir/"), "Book");
  EXPECT_EQ(eng::file_stem_or_book("\xff.xls"), "Book");
}

TEST(AbsolutePath, ResolvesAgainstTheCurrentFolder) {
  EXPECT_EQ(eng::absolute_path(""), std::nullopt);
  const auto abs = eng::absolute_path("some/file.xlsx");
  ASSERT_TRUE(abs);
  EXPECT_EQ(*abs, (std::filesystem::current_path() / "some/file.xlsx").string());
  EXPECT_EQ(eng::absolute_path("/x/y.csv"), "/x/y.csv");
}

TEST(Base64Payload, DecodesLenientlyAndRefusesForeignCharacters) {
  const struct {
    const char* text;
    std::optional<std::string> want;
  } cases[] = {
      {"QUJD", "ABC"},
      {"QUJD\n", "ABC"},
      {"Q U J D", "ABC"},
      {"QUJD==", "ABC"},
      {"QQ", "A"},  // the leftover four bits are dropped
      {"QU-D", std::nullopt},
      {"data:application/vnd.ms-excel;base64,QUJD", "ABC"},
      {"Data:x,QUJD", std::nullopt},  // not a data header: fails at ":"
      {"data:no-comma", std::nullopt},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::decode_base64_payload(c.text), c.want) << c.text;
  EXPECT_EQ(eng::to_base64(""), "");
  EXPECT_EQ(eng::to_base64("A"), "QQ==");
  EXPECT_EQ(eng::to_base64("AB"), "QUI=");
  EXPECT_EQ(eng::to_base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(ReadFileLimited, ReadsUpToTheLimitAndRefusesMore) {
  TempDir dir;
  const std::string path = dir.file("ten.bin");
  enginetest::spit(path, "0123456789");
  auto exact = eng::read_file_limited(path, 10);
  ASSERT_TRUE(exact);
  EXPECT_EQ(*exact, "0123456789");
  auto over = eng::read_file_limited(path, 9);
  ASSERT_FALSE(over);
  EXPECT_EQ(eng::command_error_text(over.error()), "files larger than 2 GB aren't supported");
  enginetest::spit(dir.file("empty"), "");
  EXPECT_EQ(eng::read_file_limited(dir.file("empty")).value_or("x"), "");
}

TEST(ReadFileLimited, TrustsTheBytesNotTheSizeTheSystemReports) {
  // Files under /proc say they are empty and still hold text.
  const std::string path = "/proc/self/status";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no /proc";
  ASSERT_EQ(std::filesystem::file_size(path), 0u);
  auto whole = eng::read_file_limited(path);
  ASSERT_TRUE(whole);
  EXPECT_NE(whole->find("Name:"), std::string::npos);
  auto capped = eng::read_file_limited(path, 16);
  ASSERT_FALSE(capped);
  EXPECT_EQ(eng::command_error_text(capped.error()), "files larger than 2 GB aren't supported");
}

TEST(ReadFileLimited, ReadsRegularFilesOnly) {
  TempDir dir;
  auto missing = eng::read_file_limited(dir.file("nope.csv"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(eng::command_error_text(missing.error()), dir.file("nope.csv") + ": No such file or directory");

  auto folder = eng::read_file_limited(dir.path().string());
  ASSERT_FALSE(folder);
  EXPECT_EQ(eng::command_error_text(folder.error()), dir.path().string() + ": Is a directory");

  // A named pipe with no writer would block a plain read forever.
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto pipe = eng::read_file_limited(fifo);
  ASSERT_FALSE(pipe);
  EXPECT_EQ(eng::command_error_text(pipe.error()), fifo + ": not a regular file");

  // A link to a regular file reads the file.
  enginetest::spit(dir.file("real.csv"), "a,b\r\n");
  std::filesystem::create_symlink(dir.file("real.csv"), dir.file("link.csv"));
  EXPECT_EQ(eng::read_file_limited(dir.file("link.csv")).value_or(""), "a,b\r\n");
}

TEST(WriteFileViaTemp, ReplacesTheTargetAndLeavesNothingElse) {
  TempDir dir;
  const std::string target = dir.file("book.csv");
  ASSERT_TRUE(eng::write_file_via_temp(target, "first"));
  ASSERT_TRUE(eng::write_file_via_temp(target, "second, longer"));
  EXPECT_EQ(enginetest::slurp(target), "second, longer");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.csv"});
}

TEST(WriteFileViaTemp, KeepsThePermissionsOfTheFileItReplaces) {
  TempDir dir;
  const std::string target = dir.file("private.xlsx");
  enginetest::spit(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  ASSERT_TRUE(eng::write_file_via_temp(target, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(WriteFileViaTemp, AFailedWriteLeavesNoTemporaryFileAndTheOldTarget) {
  TempDir dir;
  // A folder in the target's place: everything is written, then the rename fails.
  const std::string target = dir.file("occupied.xlsx");
  std::filesystem::create_directory(target);
  enginetest::spit(target + "/keep.txt", "kept");
  auto r = eng::write_file_via_temp(target, "bytes");
  ASSERT_FALSE(r);
  EXPECT_TRUE(eng::command_error_text(r.error()).starts_with(target + ": ")) << eng::command_error_text(r.error());
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"occupied.xlsx"});
  EXPECT_EQ(enginetest::slurp(target + "/keep.txt"), "kept");

  // A folder that does not exist: the system's description, and no temporary file anywhere.
  const std::string lost = dir.file("missing/out.csv");
  auto m = eng::write_file_via_temp(lost, "x");
  ASSERT_FALSE(m);
  EXPECT_EQ(eng::command_error_text(m.error()), lost + ": No such file or directory");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"occupied.xlsx"});
}

TEST(WriteFileViaTemp, NeverWritesThroughALinkInTheFolder) {
  TempDir dir;
  // Whatever stands at a fixed temporary name is never used: the old ".vxtmp" name, even as a
  // link to a file elsewhere, stays as it was.
  enginetest::spit(dir.file("victim"), "precious");
  std::filesystem::create_symlink(dir.file("victim"), dir.file("out.csv.vxtmp"));
  ASSERT_TRUE(eng::write_file_via_temp(dir.file("out.csv"), "data"));
  EXPECT_EQ(enginetest::slurp(dir.file("victim")), "precious");
  EXPECT_EQ(enginetest::slurp(dir.file("out.csv")), "data");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"out.csv", "out.csv.vxtmp", "victim"}));
}
