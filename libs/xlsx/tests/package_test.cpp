#include <gtest/gtest.h>

#include <string>

#include "alloc_probe.hpp"
#include "vorlane/xlsx/package.hpp"
#include "zip_builder.hpp"

using namespace vorlane::xlsx;
using vorlane::xlsx::xtest::AllocationWatch;
using vorlane::xlsx::xtest::ZipBuilder;

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

std::string read_text(Package& pkg, std::string_view name) {
  auto r = read_package_part(pkg, name);
  EXPECT_TRUE(r) << name << ": " << (r ? "" : r.error().text());
  if (!r || !*r) return "<none>";
  return **r;
}

std::string many_entries(std::uint32_t n) {
  ZipBuilder z;
  z.reserve(std::size_t{n} * 40, std::size_t{n} * 56);
  char name[16];
  for (std::uint32_t i = 0; i < n; ++i) {
    int len = std::snprintf(name, sizeof name, "e%07u", i);
    z.add_raw(std::string_view(name, static_cast<std::size_t>(len)), {}, 0, 0, 0);
  }
  return z.finish();
}

}  // namespace

TEST(Package, OpenFailures) {
  for (std::string bytes : {std::string(), std::string("PK\x03\x04 not really"), std::string(100, 'x')}) {
    auto p = open_package(bytes);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error().kind, XlsxErrorKind::Zip);
    EXPECT_TRUE(p.error().text().starts_with("the file is not a valid zip package: invalid Zip archive: "))
        << p.error().text();
  }
  auto empty = open_package(ZipBuilder().finish());
  ASSERT_TRUE(empty) << empty.error().text();
  EXPECT_EQ(empty->entry_count(), 0u);
}

TEST(Package, EntryCountLimit) {
  const std::string at_limit = many_entries(200'000);
  auto ok = open_package(at_limit);
  ASSERT_TRUE(ok) << ok.error().text();
  EXPECT_EQ(ok->entry_count(), 200'000u);
  EXPECT_TRUE(package_has_part(*ok, "E0199999"));

  const std::string over = many_entries(200'001);
  auto p = open_package(over);
  ASSERT_FALSE(p);
  EXPECT_EQ(p.error(), XlsxError::too_large("200001 zip entries"));
  EXPECT_EQ(p.error().text(), "the file is too large: 200001 zip entries");
}

TEST(Package, PartLookupIsNormalised) {
  ZipBuilder z;
  z.add("xl/Workbook.xml", "first");
  z.add("xl/workbook.xml", "second");
  z.add("xl/styles.xml", "styles", false);
  const std::string bytes = z.finish();
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);
  EXPECT_EQ(read_text(*pkg, "xl/workbook.xml"), "first");
  EXPECT_EQ(read_text(*pkg, "xl/Workbook.xml"), "first");
  for (auto name : {"\\xl\\styles.xml", "/xl/styles.xml", "XL/STYLES.XML", "//xl/styles.xml"}) {
    EXPECT_TRUE(package_has_part(*pkg, name)) << name;
    EXPECT_EQ(read_text(*pkg, name), "styles") << name;
  }
  EXPECT_FALSE(package_has_part(*pkg, "xl/missing.xml"));
  auto missing = read_package_part(*pkg, "xl/missing.xml", kMaxPartBytes);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
  EXPECT_EQ(pkg->expanded_total(), 5u + 5u + 4u * 6u);
}

TEST(Package, DeclaredSizeOverLimitFailsBeforeExpanding) {
  ZipBuilder z;
  z.add_raw("xl/worksheets/sheet1.xml", xtest::raw_deflate("<x/>"), 8, xtest::crc_of("<x/>"), 600 * MiB);
  z.add("xl/small.xml", "0123456789");
  const std::string bytes = z.finish();
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);
  auto r = read_package_part(*pkg, "xl/worksheets/sheet1.xml", kMaxPartBytes);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), XlsxError::too_large("xl/worksheets/sheet1.xml expands to 629145600 bytes"));

  // A caller's smaller limit applies the same way; the package stays usable.
  auto small = read_package_part(*pkg, "xl/small.xml", 9);
  ASSERT_FALSE(small);
  EXPECT_EQ(small.error(), XlsxError::too_large("xl/small.xml expands to 10 bytes"));
  EXPECT_EQ(read_text(*pkg, "xl/small.xml"), "0123456789");
  EXPECT_EQ(pkg->expanded_total(), 10u);
}

TEST(Package, LyingHeaderBombIsRefusedWithoutLargeAllocations) {
  const auto zeros = xtest::zero_deflate_mib(513);
  ZipBuilder z;
  z.add_raw("xl/worksheets/sheet1.xml", zeros.compressed, 8, zeros.crc, 1024);
  const std::string bytes = z.finish();
  ASSERT_LT(bytes.size(), 4 * MiB);
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);

  AllocationWatch watch;
  auto r = read_package_part(*pkg, "xl/worksheets/sheet1.xml", kMaxPartBytes);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), XlsxError::too_large("xl/worksheets/sheet1.xml expands to more than 536870912 bytes"));
  EXPECT_LT(watch.largest(), 4 * MiB);
  EXPECT_EQ(pkg->expanded_total(), 0u);

  // An honest header for the same bomb is refused before anything expands.
  ZipBuilder honest;
  honest.add_raw("big.bin", zeros.compressed, 8, zeros.crc, zeros.size);
  const std::string honest_bytes = honest.finish();
  auto pkg2 = open_package(honest_bytes);
  ASSERT_TRUE(pkg2);
  auto r2 = read_package_part(*pkg2, "big.bin", kMaxPartBytes);
  ASSERT_FALSE(r2);
  EXPECT_EQ(r2.error(), XlsxError::too_large("big.bin expands to 537919488 bytes"));
}

TEST(Package, SmallPartLimitCountsRealBytes) {
  // A header that declares 10 bytes for a 3 MiB entry, read with a 1 MiB limit.
  const auto zeros = xtest::zero_deflate_mib(3);
  ZipBuilder z;
  z.add_raw("a.bin", zeros.compressed, 8, zeros.crc, 10);
  const std::string bytes = z.finish();
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);
  AllocationWatch watch;
  auto r = read_package_part(*pkg, "a.bin", MiB);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), XlsxError::too_large("a.bin expands to more than 1048576 bytes"));
  EXPECT_LT(watch.largest(), MiB);
}

TEST(Package, PackageBudget) {
  const auto zeros = xtest::zero_deflate_mib(400);
  ZipBuilder z;
  for (auto name : {"p1.bin", "p2.bin", "p3.bin"}) z.add_raw(name, zeros.compressed, 8, zeros.crc, zeros.size);
  const std::string bytes = z.finish();
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);
  for (auto name : {"p1.bin", "p2.bin"}) {
    auto r = read_package_part(*pkg, name, kMaxPartBytes);
    ASSERT_TRUE(r) << r.error().text();
    ASSERT_TRUE(*r);
    EXPECT_EQ((*r)->size(), 400 * MiB);
  }
  EXPECT_EQ(pkg->expanded_total(), 800 * MiB);
  AllocationWatch watch;
  auto third = read_package_part(*pkg, "p3.bin", kMaxPartBytes);
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error(), XlsxError::too_large("package expands to more than 1 GB"));
  EXPECT_EQ(third.error().text(), "the file is too large: package expands to more than 1 GB");
  EXPECT_LT(watch.largest(), 4 * MiB);
  EXPECT_EQ(pkg->expanded_total(), 800 * MiB);
}

TEST(Package, HeaderDeclaringTooMuchStillReadsTheRealBytes) {
  ZipBuilder z;
  z.add_raw("a.xml", xtest::raw_deflate("<a/>"), 8, xtest::crc_of("<a/>"), 500 * MiB);
  const std::string bytes = z.finish();
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);
  AllocationWatch watch;
  auto r = read_package_part(*pkg, "a.xml", kMaxPartBytes);
  // Whatever the archive reader says about the mismatch, nothing large is reserved.
  EXPECT_LT(watch.largest(), 32 * MiB);
  if (r) {
    ASSERT_TRUE(*r);
    EXPECT_EQ(**r, "<a/>");
  } else {
    EXPECT_EQ(r.error().kind, XlsxErrorKind::Zip);
  }
}

TEST(Package, DamagedEntryData) {
  std::string packed = xtest::raw_deflate("hello, hello, hello");
  ZipBuilder z;
  z.add_raw("bad_crc.txt", packed, 8, 12345, 19);
  z.add_raw("bad_data.txt", "\xFF\xFF\xFF\xFF", 8, 0, 19);
  z.add("good.txt", "fine");
  const std::string bytes = z.finish();
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);
  for (auto name : {"bad_crc.txt", "bad_data.txt"}) {
    auto r = read_package_part(*pkg, name, kMaxPartBytes);
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error().kind, XlsxErrorKind::Zip);
    EXPECT_TRUE(r.error().detail.starts_with(std::string(name) + ": ")) << r.error().detail;
  }
  EXPECT_EQ(read_text(*pkg, "good.txt"), "fine");
  EXPECT_EQ(pkg->expanded_total(), 4u);
}

TEST(Package, XmlParts) {
  ZipBuilder z;
  z.add("xl/styles.xml", "<!-- nothing -->");
  z.add("xl/workbook.xml", "<workbook><sheets/></workbook>");
  const std::string bytes = z.finish();
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);
  auto bad = read_part_xml(*pkg, "xl/styles.xml");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text(), "the file contains invalid XML: xl/styles.xml: no root element");
  auto good = read_part_xml(*pkg, "/xl/workbook.xml");
  ASSERT_TRUE(good && *good);
  EXPECT_EQ((*good)->name, "workbook");
  auto none = read_part_xml(*pkg, "xl/none.xml");
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

TEST(Package, Relationships) {
  EXPECT_EQ(relationships_part_name(""), "_rels/.rels");
  EXPECT_EQ(relationships_part_name("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(relationships_part_name("/xl/worksheets/sheet1.xml"), "xl/worksheets/_rels/sheet1.xml.rels");

  ZipBuilder z;
  z.add("_rels/.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
        R"(</Relationships>)");
  z.add("xl/_rels/workbook.xml.rels",
        R"(<Relationships>)"
        R"(<Relationship Id="rId1" Type="http://x/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="styles" Target="/xl/styles.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://x/hyperlink" Target="https://example.com/?a=1&amp;b=2" TargetMode="external"/>)"
        R"(<Relationship Id="rId4" Type="http://x/image" Target="../media/image1.png#frag" TargetMode="Internal"/>)"
        R"(<Relationship Type="http://x/dropped" Target="no-id.xml"/>)"
        R"(<Relationship Id="rId5" Type="http://x/noTarget"/>)"
        R"(<Relationship Id="rId6" Target=""/>)"
        R"(<Other Id="rId7" Type="t" Target="x"/>)"
        R"(</Relationships>)");
  z.add("xl/worksheets/_rels/sheet1.xml.rels", "this is not XML");
  const std::string bytes = z.finish();
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);

  auto root = read_part_relationships(*pkg, "");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->size(), 1u);
  EXPECT_EQ((*root)[0], (Relationship{"rId1", "officeDocument", "xl/workbook.xml", false}));

  auto wb = read_part_relationships(*pkg, "xl/workbook.xml");
  ASSERT_TRUE(wb);
  ASSERT_EQ(wb->size(), 5u);
  EXPECT_EQ((*wb)[0], (Relationship{"rId1", "worksheet", "xl/worksheets/sheet1.xml", false}));
  EXPECT_EQ((*wb)[1], (Relationship{"rId2", "styles", "xl/styles.xml", false}));
  EXPECT_EQ((*wb)[2], (Relationship{"rId3", "hyperlink", "https://example.com/?a=1&b=2", true}));
  EXPECT_EQ((*wb)[3], (Relationship{"rId4", "image", "media/image1.png", false}));
  EXPECT_EQ((*wb)[4], (Relationship{"rId6", "", "xl", false}));

  auto sheet = read_part_relationships(*pkg, "/xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->empty());
  auto none = read_part_relationships(*pkg, "xl/styles.xml");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}
