#include <gtest/gtest.h>

#include "vorlane/xlsx/cell_pictures.hpp"
#include "write_helpers.hpp"
#include "zip_builder.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

model::CellPictureRc picture(std::string bytes, std::string mime = "image/png", std::string alt = "") {
  return core::make_rc<model::CellPicture>(
      model::CellPicture{std::move(mime), std::move(alt), std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
}

// A minimal JPEG: start of image, one APP0 segment, a baseline frame header.
std::string fake_jpeg(std::uint16_t width, std::uint16_t height) {
  std::string b("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xFF\xC0\x00\x0B\x08", 14);
  for (std::uint16_t v : {height, width}) {
    b.push_back(char(v >> 8));
    b.push_back(char(v & 0xFF));
  }
  b.append("\x01\x01\x11\x00\xFF\xD9", 6);
  return b;
}

struct ReadBack {
  std::vector<model::CellPictureRc> pictures;
  std::vector<std::string> warnings;
};

ReadBack read_back(const std::string& archive) {
  ReadBack out;
  auto pkg = open_package(archive);
  EXPECT_TRUE(pkg);
  auto rels = read_part_relationships(*pkg, "xl/workbook.xml");
  EXPECT_TRUE(rels);
  ImportWarnings w;
  auto pics = read_cell_pictures(*pkg, w, *rels);
  EXPECT_TRUE(pics) << (pics ? "" : pics.error().text());
  if (pics) out.pictures = std::move(*pics);
  out.warnings = w.list();
  return out;
}

}  // namespace

TEST(CellPictures, Sniffing) {
  struct Case {
    std::string bytes;
    std::optional<std::string_view> mime;
  } cases[] = {
      {fake_png(1, 1), "image/png"},
      {fake_png(4000, 4000), "image/png"},
      {fake_png(8192, 1), "image/png"},
      {fake_png(8193, 10), std::nullopt},
      {fake_png(4001, 4000), std::nullopt},
      {fake_png(0, 5), std::nullopt},
      {fake_png(5, 5).substr(0, 32), std::nullopt},
      {fake_jpeg(640, 480), "image/jpeg"},
      {fake_jpeg(9000, 10), std::nullopt},
      {std::string("\xFF\xD8\xFF\xD9", 4), std::nullopt},
      {std::string("\xFF\xD8\xFF\xE0\x00\x40", 6), std::nullopt},  // segment past the end
      {"GIF89a" + std::string(40, '\0'), std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto s = sniff_cell_picture(c.bytes);
    ASSERT_EQ(s.has_value(), c.mime.has_value()) << c.bytes.size();
    if (s) {
      EXPECT_EQ(s->mime, *c.mime);
    }
  }
  auto jpeg = sniff_cell_picture(fake_jpeg(640, 480));
  EXPECT_EQ(jpeg->width, 640u);
  EXPECT_EQ(jpeg->height, 480u);
  EXPECT_EQ(jpeg->extension, "jpeg");
}

TEST(CellPictures, WrittenPartsAndReadBack) {
  model::Workbook wb = model::workbook_new();
  auto shared = picture(fake_png(10, 20), "image/png", "a <cat>");
  auto jpeg = picture(fake_jpeg(30, 40), "image/png");  // the bytes decide the type
  auto& s = sheet_at(wb, 0);
  s.cell_pictures[{0, 0}] = shared;
  s.cell_pictures[{1, 0}] = jpeg;
  s.cell_pictures[{2, 0}] = shared;
  const std::string bytes = written(wb);

  const std::string meta = part_text(bytes, "xl/metadata.xml");
  EXPECT_NE(meta.find("<metadataTypes count=\"1\"><metadataType name=\"XLRICHVALUE\""), std::string::npos);
  EXPECT_NE(meta.find("<valueMetadata count=\"2\"><bk><rc t=\"1\" v=\"0\"/></bk><bk><rc t=\"1\" v=\"1\"/></bk>"),
            std::string::npos);
  EXPECT_NE(meta.find("<rv:rvb i=\"1\"/>"), std::string::npos);
  EXPECT_EQ(part_text(bytes, "xl/richData/rdrichvalue.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<rvData xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2017/richdata\" count=\"2\">"
            "<rv s=\"0\"><v>0</v><v>5</v><v>a &lt;cat&gt;</v></rv><rv s=\"0\"><v>1</v><v>5</v><v></v></rv></rvData>");
  EXPECT_EQ(part_text(bytes, "xl/media/cellImage2.jpeg"), fake_jpeg(30, 40));
  const std::string types = part_text(bytes, "[Content_Types].xml");
  EXPECT_NE(types.find("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
                       "<Default Extension=\"png\" ContentType=\"image/png\"/>"),
            std::string::npos);
  const std::string rels = part_text(bytes, "xl/_rels/workbook.xml.rels");
  EXPECT_NE(rels.find("Id=\"rId5\" Type=\"http://schemas.microsoft.com/office/2017/06/relationships/rdRichValue\""),
            std::string::npos);
  EXPECT_NE(rels.find("Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                      "sheetMetadata\" Target=\"metadata.xml\""),
            std::string::npos);

  ReadBack back = read_back(bytes);
  EXPECT_TRUE(back.warnings.empty());
  ASSERT_EQ(back.pictures.size(), 2u);
  EXPECT_EQ(back.pictures[0]->alt, "a <cat>");
  EXPECT_EQ(back.pictures[0]->mime, "image/png");
  EXPECT_EQ(back.pictures[0]->data, shared->data);
  EXPECT_EQ(back.pictures[1]->mime, "image/jpeg");

  // With dynamic arrays also written, the rich-value type is the second one.
  put_formula(s, 5, 5, "SEQUENCE(3)");
  const std::string both = written(wb);
  EXPECT_NE(part_text(both, "xl/metadata.xml").find("<metadataTypes count=\"2\"><metadataType name=\"XLDAPR\""),
            std::string::npos);
  EXPECT_NE(part_text(both, "xl/metadata.xml").find("<bk><rc t=\"2\" v=\"0\"/></bk>"), std::string::npos);
  EXPECT_EQ(read_back(both).pictures.size(), 2u);
}

TEST(CellPictures, WriteFailures) {
  struct Case {
    std::string bytes;
    std::string error;
  } cases[] = {
      {"GIF89a" + std::string(40, '\0'),
       "the file is not a valid spreadsheet: cell pictures must be PNG/JPEG with at most 8192 pixels per side and "
       "16 million pixels"},
      {fake_png(9000, 9000), "the file is not a valid spreadsheet: cell pictures must be PNG/JPEG with at most 8192 "
                             "pixels per side and 16 million pixels"},
      {fake_png(10, 10) + std::string(std::size_t{16} << 20, '\0'),
       "the file is too large: cell pictures exceed the 16 MiB image or 128 MiB workbook limit"},
  };
  for (const auto& c : cases) {
    model::Workbook wb = model::workbook_new();
    sheet_at(wb, 0).cell_pictures[{0, 0}] = picture(c.bytes);
    auto out = write_xlsx(wb, XlsxPackageKind::Workbook);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().text(), c.error);
  }
}

TEST(CellPictures, ReadingWarnings) {
  // A package without cell metadata: no pictures and no warning.
  ReadBack none = read_back(written(model::workbook_new()));
  EXPECT_TRUE(none.pictures.empty());
  EXPECT_TRUE(none.warnings.empty());

  // Pictures whose image part was replaced by a GIF keep their fallbacks.
  model::Workbook wb = model::workbook_new();
  sheet_at(wb, 0).cell_pictures[{0, 0}] = picture(fake_png(3, 3));
  const std::string good = written(wb);
  auto pkg = open_package(good);
  ASSERT_TRUE(pkg);
  xtest::ZipBuilder z;
  for (const auto& name : zip_entry_names(good))
    z.add(name, name == "xl/media/cellImage1.png" ? "GIF89a" + std::string(40, '\0') : part_text(good, name));
  ReadBack gif = read_back(z.finish());
  ASSERT_EQ(gif.pictures.size(), 1u);
  EXPECT_FALSE(gif.pictures[0]);
  EXPECT_EQ(gif.warnings,
            (std::vector<std::string>{
                "a cell picture is not a supported PNG/JPEG or exceeds 8192 pixels per side / 16 million pixels; kept "
                "its scalar fallback",
                "some rich values are unsupported or malformed; their scalar fallbacks were retained (cell pictures may "
                "be missing)"}));
}
