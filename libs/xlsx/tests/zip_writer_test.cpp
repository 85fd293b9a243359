#include <gtest/gtest.h>

#include <zip.h>

#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/zip_writer.hpp"
#include "write_helpers.hpp"

using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

TEST(ZipWriter, PartsReadBackInTheOrderGiven) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "<c r=\"A" + std::to_string(i) + "\"><v>" + std::to_string(i * 3) + "</v></c>";
  // Deflated in pieces or at once, a part is the same stream.
  PartDeflater d("b/big.xml");
  for (std::size_t at = 0; at < big.size(); at += 70001) d.append(std::string_view(big).substr(at, 70001));
  PackagePart pieces = d.finish();
  PackagePart whole = deflate_part("b/big.xml", big);
  EXPECT_EQ(pieces.deflated, whole.deflated);
  EXPECT_EQ(pieces.crc32, whole.crc32);
  EXPECT_EQ(pieces.size, big.size());
  EXPECT_LT(pieces.deflated.size(), big.size() / 4);

  std::vector<PackagePart> entries;
  entries.push_back(deflate_part("z.txt", "last letter first"));
  entries.push_back(std::move(pieces));
  entries.push_back(deflate_part("empty", ""));
  entries.push_back(deflate_part("d/\xC3\xA4.xml", "<a/>"));
  const std::string archive = write_zip_archive(entries);
  EXPECT_EQ(zip_entry_names(archive), (std::vector<std::string>{"z.txt", "b/big.xml", "empty", "d/\xC3\xA4.xml"}));
  auto pkg = open_package(archive);
  ASSERT_TRUE(pkg);
  EXPECT_EQ(read_package_part(*pkg, "b/big.xml").value().value(), big);
  EXPECT_EQ(read_package_part(*pkg, "empty").value().value(), "");
  EXPECT_EQ(read_package_part(*pkg, "z.txt").value().value(), "last letter first");
  const auto records = zip_central_directory(archive);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3].name, "d/\xC3\xA4.xml");
}

TEST(ZipWriter, LargeEntriesGetZip64Fields) {
  // A part that declares more than 4 GiB: the sizes move into the ZIP64 field.
  PackagePart huge = deflate_part("huge.bin", "x");
  huge.size = 5'000'000'000ull;
  std::vector<PackagePart> entries;
  entries.push_back(deflate_part("small.txt", "s"));
  entries.push_back(std::move(huge));
  const std::string archive = write_zip_archive(entries);
  const auto records = zip_central_directory(archive);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FALSE(records[0].zip64_extra);
  EXPECT_TRUE(records[1].zip64_extra);

  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &err);
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
  ASSERT_NE(z, nullptr) << zip_error_strerror(&err);
  zip_stat_t st;
  ASSERT_EQ(zip_stat_index(z, 1, 0, &st), 0);
  EXPECT_EQ(st.size, 5'000'000'000ull);
  EXPECT_EQ(st.comp_size, 3u);
  zip_close(z);
  zip_error_fini(&err);
}
