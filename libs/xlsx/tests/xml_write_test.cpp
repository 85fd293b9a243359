#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vorlane/xlsx/package_writer.hpp"
#include "vorlane/xlsx/xml_tree.hpp"
#include "vorlane/xlsx/xml_write.hpp"

using namespace vorlane::xlsx;

TEST(XmlWrite, Escaping) {
  EXPECT_EQ(xml_escape_text("a<b&c>d"), "a&lt;b&amp;c&gt;d");
  EXPECT_EQ(xml_escape_attr("a<b&c>d"), "a&lt;b&amp;c&gt;d");
  EXPECT_EQ(xml_escape_text("say \"hi\" 'x'"), "say \"hi\" 'x'");
  EXPECT_EQ(xml_escape_attr("say \"hi\" 'x'"), "say &quot;hi&quot; 'x'");
  EXPECT_EQ(xml_escape_attr("x\ny\tz\rw"), "x&#10;y&#9;z&#13;w");
  EXPECT_EQ(xml_escape_text("x\ny\tz\rw"), "x\ny\tz\rw");
  // U+0001, U+FFFE and U+FFFF dropped; U+0085, U+007F and U+1F600 kept.
  const std::string mixed = "a\x01" "b\xC2\x85" "c\xF0\x9F\x98\x80\x7F\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD";
  const std::string kept = "ab\xC2\x85" "c\xF0\x9F\x98\x80\x7F\xEF\xBF\xBD";
  EXPECT_EQ(xml_escape_text(mixed), kept);
  EXPECT_EQ(xml_escape_attr(mixed), kept);
  EXPECT_EQ(xml_escape_text(std::string_view("\0x\x0B\x0C", 4)), "x");
}

TEST(XmlWrite, AttributeEscapingRoundTrips) {
  const std::string value = "tab\there\nline\r\nend \"q\" <&>";
  auto e = parse_xml_tree("<a v=\"" + xml_escape_attr(value) + "\"/>");
  ASSERT_TRUE(e);
  EXPECT_EQ(xml_attr(*e, "v"), value);
}

TEST(XmlWrite, OoxmlEscape) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {std::string("A\x01" "B"), "A_x0001_B"},
      {"_x00zz_", "_x00zz_"},
      {"x_x1234_", "x_x005F_x1234_"},
      {"_x0041_", "_x005F_x0041_"},
      {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
      {"\x1F\x7F\xC2\x85\xC2\x9F\xC2\xA0", "_x001F__x007F__x0085__x009F_\xC2\xA0"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "_xFFFE__xFFFF_"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ooxml_escape_xstring(c.in), c.out) << c.in;
    EXPECT_EQ(ooxml_unescape_xstring(c.out), c.in) << c.out;
  }
}

TEST(XmlWrite, NumberText) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {3.0, "3"},
      {-0.25, "-0.25"},
      {1e15, "1000000000000000.0"},
      {999999999999999.0, "999999999999999"},
      {1e16, "1E16"},
      {1.5e-5, "1.5E-5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::nan(""), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
      {-0.0, "0"},
      {42, "42"},
      {-7, "-7"},
      {0.5, "0.5"},
      {0.0001, "0.0001"},
      {0.00009, "9E-5"},
      {-2.5e300, "-2.5E300"},
      {1234.5, "1234.5"},
      {1.5e15, "1500000000000000.0"},
      {2.5e-308, "2.5E-308"},
      {123456789012345.67, "123456789012345.67"},
  };
  for (const auto& c : cases) EXPECT_EQ(xml_number_text(c.x), c.text) << c.text;
}

TEST(XmlWrite, TextElement) {
  EXPECT_EQ(xml_text_element(" lead"), "<t xml:space=\"preserve\"> lead</t>");
  EXPECT_EQ(xml_text_element("trail\t"), "<t xml:space=\"preserve\">trail\t</t>");
  EXPECT_EQ(xml_text_element("two\nlines"), "<t xml:space=\"preserve\">two\nlines</t>");
  EXPECT_EQ(xml_text_element("a b"), "<t>a b</t>");
  EXPECT_EQ(xml_text_element(""), "<t></t>");
  EXPECT_EQ(xml_text_element("1<2 \x01"), "<t>1&lt;2 _x0001_</t>");
}

TEST(PackageWriter, Relationships) {
  std::vector<Relationship> rels;
  EXPECT_EQ(rels_add(rels, "http://x/a", "a.xml"), "rId1");
  EXPECT_EQ(rels_add_short_type(rels, "worksheet", "worksheets/sheet1.xml"), "rId2");
  EXPECT_EQ(rels_add_short_type(rels, "vbaProject", "vbaProject.bin"), "rId3");
  EXPECT_EQ(rels_add_short_type(rels, "core-properties", "docProps/core.xml"), "rId4");
  EXPECT_EQ(rels_add_external_short_type(rels, "hyperlink", "https://example.com/?a=1&b=2"), "rId5");
  EXPECT_EQ(rels_add_external(rels, "http://x/t?a&b", "kept.xml", false), "rId6");
  EXPECT_EQ(rels[1].type, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
  EXPECT_EQ(rels[2].type, "http://schemas.microsoft.com/office/2006/relationships/vbaProject");
  EXPECT_EQ(rels[3].type, "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties");
  EXPECT_EQ(rels[4], (Relationship{"rId5", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink",
                                   "https://example.com/?a=1&b=2", true}));
  EXPECT_EQ(rels[5].type, "http://x/t?a&amp;b");

  const std::string xml = relationships_xml(rels);
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                              "<Relationship Id=\"rId1\" Type=\"http://x/a\" Target=\"a.xml\"/>"));
  EXPECT_NE(xml.find("<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/hyperlink\" Target=\"https://example.com/?a=1&amp;b=2\" TargetMode=\"External\"/>"),
            std::string::npos);
  EXPECT_NE(xml.find("Type=\"http://x/t?a&amp;b\" Target=\"kept.xml\"/>"), std::string::npos);
  EXPECT_TRUE(xml.ends_with("</Relationships>"));
  EXPECT_EQ(relationships_xml({}),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>");

  // What is written reads back as the same relationships.
  auto tree = parse_xml_tree(xml);
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->children.size(), 6u);
  EXPECT_EQ(xml_attr(tree->children[4], "Target"), "https://example.com/?a=1&b=2");
}

TEST(PackageWriter, PartsAndContentTypes) {
  PackageWriter w;
  package_add_part(w, "xl/workbook.xml", "application/wb", "<workbook/>");
  package_add_part(w, "xl/media/image1.png", std::nullopt, "png");
  ASSERT_EQ(w.parts.size(), 2u);
  EXPECT_EQ(w.parts[1].path, "xl/media/image1.png");
  ASSERT_EQ(w.overrides.size(), 1u);
  EXPECT_EQ(w.overrides[0], (std::pair<std::string, std::string>{"/xl/workbook.xml", "application/wb"}));

  package_add_default(w, "png", "image/png");
  package_add_default(w, "png", "image/other");
  package_add_default(w, "PNG", "image/upper");
  package_add_default(w, "jpeg", "image/jpeg");
  ASSERT_EQ(w.defaults.size(), 3u);
  EXPECT_EQ(w.defaults["png"], "image/png");
  EXPECT_EQ(w.defaults.begin()->first, "PNG");  // byte order
}

TEST(PackageWriter, PackageKind) {
  struct Case {
    const char* path;
    XlsxPackageKind kind;
  } cases[] = {
      {"Book.XLSM", XlsxPackageKind::MacroEnabledWorkbook},
      {"a.b/book.xltx", XlsxPackageKind::Template},
      {"c:\\dir.x\\book.xltm", XlsxPackageKind::MacroEnabledTemplate},
      {"book", XlsxPackageKind::Workbook},
      {".xlsm", XlsxPackageKind::Workbook},
      {"dir/.xlsm", XlsxPackageKind::Workbook},
      {"..", XlsxPackageKind::Workbook},
      {"book.xlsx", XlsxPackageKind::Workbook},
      {"book.csv", XlsxPackageKind::Workbook},
      {"book.xls\xFF", XlsxPackageKind::Workbook},
      {"x.xlsm/book", XlsxPackageKind::Workbook},
  };
  for (const auto& c : cases) EXPECT_EQ(package_kind_from_path(c.path), c.kind) << c.path;
}

TEST(PackageWriter, SharedStrings) {
  PackageWriter w;
  EXPECT_EQ(shared_string_index(w, "a"), 0u);
  EXPECT_EQ(shared_string_index(w, "b"), 1u);
  EXPECT_EQ(shared_string_index(w, "a"), 0u);
  EXPECT_EQ(shared_string_index(w, "A"), 2u);
  EXPECT_EQ(w.shared_string_uses, 4u);
  ASSERT_EQ(w.shared_strings.size(), 3u);
  EXPECT_EQ(w.shared_strings[0], "a");
  EXPECT_EQ(w.shared_strings[2], "A");

  // The lookup survives growth of the table and a move of the writer.
  for (int i = 0; i < 5000; ++i) shared_string_index(w, "text " + std::to_string(i) + " of a longer kind");
  PackageWriter moved = std::move(w);
  EXPECT_EQ(shared_string_index(moved, "text 17 of a longer kind"), 20u);
  EXPECT_EQ(shared_string_index(moved, "b"), 1u);
}
