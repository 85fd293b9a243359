#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/xlsx/xml_tree.hpp"

using namespace vorlane::xlsx;

namespace {

XmlElement parse_ok(std::string_view xml) {
  auto r = parse_xml_tree(xml);
  EXPECT_TRUE(r.has_value()) << xml << " -> " << (r ? "" : r.error().text());
  return r ? *r : XmlElement{};
}

std::string parse_err(std::string_view xml) {
  auto r = parse_xml_tree(xml);
  EXPECT_FALSE(r.has_value()) << xml;
  return r ? std::string() : r.error().text();
}

std::string utf16le(std::string_view ascii, bool bom) {
  std::string out;
  if (bom) out += "\xFF\xFE";
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

}  // namespace

TEST(XmlTree, NamesAreLocalAndNamespaceDeclarationsDropped) {
  for (auto xml : {R"(<a xmlns:x="u" x:b="1" b="2"/>)", R"(<a b="1" b="2"/>)"}) {
    auto e = parse_ok(xml);
    EXPECT_EQ(e.name, "a");
    ASSERT_EQ(e.attributes.size(), 2u) << xml;
    EXPECT_EQ(e.attributes[0], (XmlAttribute{"b", "1"}));
    EXPECT_EQ(e.attributes[1], (XmlAttribute{"b", "2"}));
    EXPECT_EQ(xml_attr(e, "b"), "1");
  }
  auto e = parse_ok(R"(<x:worksheet xmlns="m" xmlns:x="n"><x:c r:id="rId1" xml:space="preserve"/></x:worksheet>)");
  EXPECT_EQ(e.name, "worksheet");
  EXPECT_TRUE(e.attributes.empty());
  ASSERT_EQ(e.children.size(), 1u);
  EXPECT_EQ(e.children[0].name, "c");
  EXPECT_EQ(xml_attr(e.children[0], "id"), "rId1");
  EXPECT_EQ(xml_attr(e.children[0], "space"), "preserve");
}

TEST(XmlTree, TextAndReferences) {
  struct Case {
    const char* xml;
    const char* text;
  } cases[] = {
      {"<a>x<b/>y</a>", "xy"},
      {"<a>1 &lt; 2 &nbsp; &#65;</a>", "1 < 2 &nbsp; A"},
      {"<a>AT&T</a>", "AT&T"},
      {"<a>a & b</a>", "a & b"},
      {"<a>&#0;|&#xD800;|&#X41;|&#x41;|&#x1F600;</a>", "&#0;|&#xD800;|&#X41;|A|\xF0\x9F\x98\x80"},
      {"<a>&#1;</a>", "\x01"},
      {"<a>&quot;&apos;&gt;&amp;</a>", "\"'>&"},
      {"<a>one\r\ntwo\rthree</a>", "one\ntwo\nthree"},
      {"<a>x<![CDATA[<y>&amp;\r\n]]>z</a>", "x<y>&amp;\r\nz"},
      {"<a>  <b/>\n  </a>", "  \n  "},
      {"<a>]]></a>", "]]>"},
      {"<a><!-- a -- b -->t</a>", "t"},
      {"<a>\x01\x02</a>", "\x01\x02"},
      {"<a><?pi data?>x<?xml version=\"1.0\"?>y</a>", "xy"},
      {"<a>x<![CDATA[\xFFz]]></a>", "x\xEF\xBF\xBDz"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_ok(c.xml).text, c.text) << c.xml;
}

TEST(XmlTree, AttributeValues) {
  struct Case {
    const char* xml;
    const char* value;
  } cases[] = {
      {"<a v=\"a&#10;b\"/>", "a\nb"},
      {"<a v=\"a\nb\"/>", "a b"},
      {"<a v=\"a\r\nb\tc\"/>", "a b c"},
      {"<a v='&lt;&#x41;&quot;'/>", "<A\""},
      {"<a v=\"x &nbsp; y\"/>", "x &nbsp; y"},  // unresolvable: kept as written
      {"<a v=\"AT&T\n\"/>", "AT&T\n"},
      {"<a v=\"&#1;\"/>", "\x01"},
      {"<a v=\"\xFF\"/>", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(xml_attr(parse_ok(c.xml), "v"), c.value) << c.xml;

  // Malformed attributes are left out; reading goes on.
  auto e = parse_ok("<a b c=1 d=\"4\" e='5'/>");
  ASSERT_EQ(e.attributes.size(), 2u);
  EXPECT_EQ(xml_attr(e, "d"), "4");
  EXPECT_EQ(xml_attr(e, "e"), "5");
}

TEST(XmlTree, LenientStructure) {
  auto e = parse_ok("<a><b></c></a>");
  ASSERT_EQ(e.children.size(), 1u);
  EXPECT_EQ(e.children[0].name, "b");

  e = parse_ok("<a><b>");
  EXPECT_EQ(e.name, "a");
  ASSERT_EQ(e.children.size(), 1u);
  EXPECT_EQ(e.children[0].name, "b");

  e = parse_ok("<a/><b/>");
  EXPECT_EQ(e.name, "a");
  EXPECT_TRUE(e.children.empty());

  e = parse_ok("</x>junk<a><b>t</wrong><c/></a>trailing<d>");
  EXPECT_EQ(e.name, "a");
  ASSERT_EQ(e.children.size(), 2u);
  EXPECT_EQ(e.children[0].text, "t");
  EXPECT_EQ(e.children[1].name, "c");

  // A mismatched end deep inside a large part costs nothing later on.
  std::string big = "<root><p><q>&bogus;</q></p>";
  for (int i = 0; i < 1000; ++i) big += "<r><c>" + std::to_string(i) + "</c></r>";
  big += "</root>";
  e = parse_ok(big);
  ASSERT_EQ(e.children.size(), 1001u);
  EXPECT_EQ(e.children[0].children[0].text, "&bogus;");
  EXPECT_EQ(e.children[1000].children[0].text, "999");

  EXPECT_EQ(parse_ok("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\xC3\xA9</a>").text, "\xC3\xA9");
  EXPECT_EQ(parse_ok("<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a>&x;</a>").text, "&x;");
}

TEST(XmlTree, DepthLimit) {
  std::string ok;
  for (int i = 0; i < 256; ++i) ok += "<e>";
  ok += "<leaf/>";
  EXPECT_TRUE(parse_xml_tree(ok).has_value());
  EXPECT_EQ(parse_err(ok + "<e>"), "the file contains invalid XML: XML nested too deeply");
}

TEST(XmlTree, Failures) {
  struct Case {
    std::string xml;
    std::string message;
  } cases[] = {
      {"", "the file contains invalid XML: no root element"},
      {"<?xml version=\"1.0\"?><!-- only a comment -->", "the file contains invalid XML: no root element"},
      {"<a><b x='1", "the file contains invalid XML: syntax error: attribute value not closed: `'` not found "
                     "before end of input at byte 10"},
      {"<a><b", "the file contains invalid XML: syntax error: tag not closed: `>` not found before end of input "
                "at byte 5"},
      {"<a><!-- x", "the file contains invalid XML: syntax error: comment not closed: `-->` not found before end "
                    "of input at byte 9"},
      {"<a><![CDATA[x", "the file contains invalid XML: syntax error: CDATA not closed: `]]>` not found before end "
                        "of input at byte 13"},
      {"<a><?pi", "the file contains invalid XML: syntax error: processing instruction not closed: `?>` not found "
                  "before end of input at byte 7"},
      {"<a>ok\xFF</a>", "the file contains invalid XML: cannot decode input using UTF-8: invalid utf-8 sequence "
                        "of 1 bytes from index 2"},
      {"<a>\xE2\x82</a>", "the file contains invalid XML: cannot decode input using UTF-8: incomplete utf-8 byte "
                          "sequence from index 0"},
      {"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>",
       "the file contains invalid XML: ill-formed document: entity declarations are not allowed at byte 13"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_err(c.xml), c.message) << c.xml;
}

TEST(XmlTree, Streaming) {
  const std::string_view names[] = {"row"};
  std::vector<std::string> seen;
  XmlStreamHandler h = [&](XmlElement e) -> XlsxResult<void> {
    seen.push_back(std::string(xml_attr(e, "r").value_or("?")));
    return {};
  };
  auto r = parse_xml_tree(R"(<sheetData><row r="1"/><row r="2"/></sheetData>)", names, h);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name, "sheetData");
  EXPECT_TRUE(r->children.empty());
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));

  seen.clear();
  r = parse_xml_tree(R"(<row r="top"/>)", names, h);
  ASSERT_TRUE(r);
  EXPECT_TRUE(seen.empty());

  // An unfinished streamed element is still handed over.
  seen.clear();
  r = parse_xml_tree(R"(<d><row r="1"><c/></row><row r="2"><c>)", names, h);
  ASSERT_TRUE(r);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));

  // A failing handler ends parsing with its own error.
  int calls = 0;
  XmlStreamHandler stop = [&](XmlElement) -> XlsxResult<void> {
    ++calls;
    return xlsx_fail(XlsxError::too_large("too many rows"));
  };
  r = parse_xml_tree(R"(<d><row/><row/></d>)", names, stop);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), XlsxError::too_large("too many rows"));
  EXPECT_EQ(calls, 1);
}

namespace {

// Moves the elements named `name` below `e` into `out` in the order their ends
// are read (inner before outer), as a streaming parse hands them over.
void extract(XmlElement& e, std::string_view name, std::vector<XmlElement>& out) {
  std::vector<XmlElement> kept;
  for (XmlElement& c : e.children) {
    extract(c, name, out);
    if (c.name == name) out.push_back(std::move(c));
    else kept.push_back(std::move(c));
  }
  e.children = std::move(kept);
}

}  // namespace

TEST(XmlTree, StreamingGivesTheElementsOfTheFullTree) {
  // Rows of changing lengths (each list sized after the one before), a row inside
  // a row, other elements between rows, and damaged spots that restart the reader
  // with rows open.
  std::string xml = "<sheetData>";
  const int lengths[] = {20, 1, 0, 5, 20, 3, 40, 2};
  for (int r = 0; r < 64; ++r) {
    xml += "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 0; c < lengths[r % 8]; ++c) {
      xml += "<c r=\"" + std::to_string(c) + "\"><v>" + std::to_string(r * c) + "</v>";
      if (r % 7 == 3 && c == 0) xml += "<is><t>AT&T</t></is>";
      if (r % 11 == 5 && c == 0) xml += "<row r=\"inner\"><c/></row>";
      if (r % 13 == 6 && c == 1) xml += "<x></wrong>";
      xml += "</c>";
    }
    xml += "</row>";
    if (r % 9 == 0) xml += "<other a=\"1\"><x/><x/><x/></other>";
  }
  xml += "<row r=\"cut\"><c><v>1";

  XmlElement whole = parse_ok(xml);
  std::vector<XmlElement> expected;
  extract(whole, "row", expected);
  ASSERT_GT(expected.size(), 64u);

  const std::string_view names[] = {"row"};
  std::vector<XmlElement> streamed;
  auto root = parse_xml_tree(xml, names, [&](XmlElement e) -> XlsxResult<void> {
    streamed.push_back(std::move(e));
    return {};
  });
  ASSERT_TRUE(root);
  EXPECT_EQ(*root, whole);
  ASSERT_EQ(streamed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(streamed[i], expected[i]) << i;
}

TEST(XmlTree, InputDecoding) {
  const std::string utf8 = R"(<?xml version="1.0"?><a k="v">t</a>)";
  auto expected = parse_ok(utf8);
  EXPECT_EQ(parse_ok("\xEF\xBB\xBF" + utf8), expected);
  EXPECT_EQ(parse_ok(utf16le(utf8, true)), expected);
  EXPECT_EQ(parse_ok(utf16le(utf8, false)), expected);
  std::string be = "\xFE\xFF";
  for (char c : utf8) {
    be.push_back('\0');
    be.push_back(c);
  }
  EXPECT_EQ(parse_ok(be), expected);

  std::string storage;
  EXPECT_EQ(decode_xml_input(std::string_view("\xFF\xFE" "a\0\x3D\xD8" "b", 7), storage), "a\xEF\xBF\xBD");
  EXPECT_EQ(decode_xml_input(std::string_view("\xFF\xFE\x3D\xD8\x00\xDE", 6), storage), "\xF0\x9F\x98\x80");
  std::string_view plain = "<a/>";
  EXPECT_EQ(decode_xml_input(plain, storage).data(), plain.data());  // no copy
}

TEST(XmlTree, TypedAttributes) {
  auto e = parse_ok(R"(<a u1=" 12 " u2="+7" u3="-0" u4="4294967296" u5="4294967295" u6="1 2" u7=""
      b1="True" b2="on" b3="f" b4=" 1 " i1="-9223372036854775808" i2="9223372036854775808"
      f1="1e400" f2=".5" f3="inf" f4="-2.5E-3" f5="nan" f6="5." u1="99"/>)");
  EXPECT_EQ(xml_attr_u32(e, "u1"), 12u);
  EXPECT_EQ(xml_attr_u32(e, "u2"), 7u);
  EXPECT_EQ(xml_attr_u32(e, "u3"), std::nullopt);
  EXPECT_EQ(xml_attr_u32(e, "u4"), std::nullopt);
  EXPECT_EQ(xml_attr_u32(e, "u5"), 4294967295u);
  EXPECT_EQ(xml_attr_u32(e, "u6"), std::nullopt);
  EXPECT_EQ(xml_attr_u32(e, "u7"), std::nullopt);
  EXPECT_EQ(xml_attr_u32(e, "missing"), std::nullopt);
  EXPECT_EQ(xml_attr_bool(e, "b1"), std::nullopt);
  EXPECT_EQ(xml_attr_bool(e, "b2"), true);
  EXPECT_EQ(xml_attr_bool(e, "b3"), false);
  EXPECT_EQ(xml_attr_bool(e, "b4"), true);
  EXPECT_EQ(xml_attr_i64(e, "i1"), INT64_MIN);
  EXPECT_EQ(xml_attr_i64(e, "i2"), std::nullopt);
  EXPECT_EQ(xml_attr_f64(e, "f1"), std::nullopt);
  EXPECT_EQ(xml_attr_f64(e, "f2"), 0.5);
  EXPECT_EQ(xml_attr_f64(e, "f3"), std::nullopt);
  EXPECT_EQ(xml_attr_f64(e, "f4"), -0.0025);
  EXPECT_EQ(xml_attr_f64(e, "f5"), std::nullopt);
  EXPECT_EQ(xml_attr_f64(e, "f6"), 5.0);
}

TEST(XmlTree, ChildQueries) {
  auto e = parse_ok("<a><b><c>1</c></b><b><c>2</c></b></a>");
  ASSERT_NE(xml_child(e, "b"), nullptr);
  EXPECT_EQ(xml_child(e, "c"), nullptr);
  EXPECT_EQ(xml_child_path(e, {}), &e);
  ASSERT_NE(xml_child_path(e, {"b", "c"}), nullptr);
  EXPECT_EQ(xml_child_path(e, {"b", "c"})->text, "1");
  EXPECT_EQ(xml_child_path(e, {"b", "x", "c"}), nullptr);
}

TEST(XmlTree, OoxmlEscapes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a_x000D_b", "a\rb"},
      {"_x00e9_", "\xC3\xA9"},
      {"_xD800_", "_xD800_"},
      {"_x41_", "_x41_"},
      {"_x005F_x0041_", "_x0041_"},
      {"plain", "plain"},
      {"_x004", "_x004"},
  };
  for (const auto& c : cases) EXPECT_EQ(ooxml_unescape_xstring(c.in), c.out) << c.in;

  auto si = parse_ok("<si><t>a_x0009_</t><r><rPr><b/></rPr><t>b</t><t>c</t></r><rPh><t>ignored</t></rPh>"
                     "<phoneticPr/></si>");
  EXPECT_EQ(string_item_text(si), "a\tbc");
}
