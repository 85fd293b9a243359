#include <gtest/gtest.h>

#include <string>

#include "vorlane/xlsx/element_lists.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

namespace {

XmlElement tree(std::string_view xml) {
  auto r = parse_xml_tree(xml);
  EXPECT_TRUE(r) << xml;
  return r ? *r : XmlElement{};
}

std::vector<std::string> names(const std::vector<const XmlElement*>& v) {
  std::vector<std::string> out;
  for (auto* e : v) out.push_back(e->name + std::string(xml_attr(*e, "n").value_or("")));
  return out;
}

}  // namespace

TEST(ElementLists, GenericBuilders) {
  auto e = tree(R"(<p><a n="1" v="x"/><b/><a n="2"/><a n="3" v=""/><a n="4" v="y">t4</a></p>)");
  EXPECT_EQ(names(collect_children_named(e, "a")), (std::vector<std::string>{"a1", "a2", "a3", "a4"}));
  EXPECT_EQ(names(collect_children_named_capped(e, "a", 2)), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(collect_child_attr(e, "a", "v"), (std::vector<std::string_view>{"x", "", "y"}));
  EXPECT_EQ(collect_child_texts(e, "a"), (std::vector<std::string_view>{"", "", "", "t4"}));
  auto numbers = map_children_named(e, "a", [](const XmlElement& c) { return xml_attr_u32(c, "n"); });
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2, 3, 4}));
  auto even = map_children_named(e, "a", [](const XmlElement& c) -> std::optional<int> {
    auto n = xml_attr_u32(c, "n");
    if (!n || *n % 2) return std::nullopt;
    return int(*n);
  });
  EXPECT_EQ(even, (std::vector<int>{2, 4}));
  auto all = map_children_named(e, "b", [](const XmlElement& c) { return c.name.size(); });
  EXPECT_EQ(all, (std::vector<std::size_t>{1}));
}

TEST(ElementLists, RangeLists) {
  const core::RangeRef a1b2{{0, 0}, {1, 1}}, c3{{2, 2}, {2, 2}};
  struct Case {
    std::string text;
    std::vector<core::RangeRef> ranges;
  } cases[] = {
      {"A1:B2 C3", {a1b2, c3}},
      {"A1:B2\tnot-a-range\tC3", {a1b2, c3}},
      {"", {}},
      {"  \t ", {}},
      {"A1:B2\xC2\xA0" "C3", {a1b2, c3}},
      {"\xE3\x80\x80" "A1:B2\xE2\x80\xA8\xE2\x80\xA8" "C3 ", {a1b2, c3}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_range_list(c.text), c.ranges) << c.text;
}

TEST(ElementLists, AlternateContent) {
  auto anchor = tree(
      "<anchor><from/>"
      "<AlternateContent><Choice Requires='a14'><graphicFrame n='1'/><x n='2'/></Choice><Fallback><f/></Fallback>"
      "</AlternateContent>"
      "<AlternateContent><Choice><sp/></Choice><Fallback><pic n='3'/></Fallback></AlternateContent>"
      "<AlternateContent><Choice><sp/></Choice></AlternateContent>"
      "<AlternateContent><Choice/><Fallback><AlternateContent/></Fallback></AlternateContent>"
      "<clientData/></anchor>");
  EXPECT_EQ(names(flatten_alternate_content(anchor)),
            (std::vector<std::string>{"from", "graphicFrame1", "x2", "pic3", "AlternateContent", "clientData"}));
}

TEST(ElementLists, ChartTexts) {
  auto num = tree("<numLit><ptCount val='3'/><pt idx='0'><v> 4.5 </v></pt><pt idx='1'/><pt idx='5'><v>7</v></pt></numLit>");
  EXPECT_EQ(literal_point_texts(num, "numLit"), (std::vector<std::string>{"4.5", "7"}));
  auto str = tree("<strLit><pt><v>say \"hi\"</v></pt><pt><v> x </v></pt></strLit>");
  EXPECT_EQ(literal_point_texts(str, "strLit"), (std::vector<std::string>{"\"say \"\"hi\"\"\"", "\" x \""}));

  auto body = tree("<txPr><p><r><t>a</t><t>ignored</t></r><br/><r><rPr/></r><fld><t>f</t></fld><r><t>b</t></r></p>"
                   "<p><pPr/></p><q><r><t>no</t></r></q></txPr>");
  EXPECT_EQ(paragraph_texts(body), (std::vector<std::string>{"ab", ""}));
}

TEST(ElementLists, CheckboxBags) {
  auto part = tree(
      "<FeaturePropertyBags>"
      "<bag type='Checkbox'/>"                                                 // 0
      "<bag type='XFControls'><bagId k='CellControl'>0</bagId></bag>"          // 1
      "<bag type='XFComplement'><bagId k='XFControls'>1</bagId></bag>"         // 2
      "<bag type='XFComplement'><bagId k='Other'>1</bagId></bag>"              // 3
      "<bag type='XFControls'><bagId k='CellControl'>5</bagId></bag>"          // 4
      "<bag type='XFComplement'><bagId k='XFControls'> +4 </bagId></bag>"      // 5
      "<bag type='XFComplements'><a k='MappedFeaturePropertyBags'>"
      "<bagId>2</bagId><bagId>+2</bagId><bagId>-1</bagId><bagId>+</bagId><bagId>3x</bagId><bagId></bagId>"
      "<bagId>3</bagId><bagId>5</bagId><bagId>99</bagId><bagId>4294967296</bagId><bagId> 2 </bagId>"
      "</a></bag></FeaturePropertyBags>");
  auto bags = collect_children_named(part, "bag");
  auto ids = collect_children_named(*xml_child(*bags[6], "a"), "bagId");
  EXPECT_EQ(mapped_bag_checkbox_flags(ids, bags),
            (std::vector<bool>{true, true, false, false, false, false, false, false, false, false, true}));
}

TEST(ElementLists, Breaks) {
  auto rows = tree("<rowBreaks><brk id='0'/><brk id='1'/><brk id='1048575'/><brk id='1048576'/><brk/><x id='2'/></rowBreaks>");
  EXPECT_EQ(read_row_break_ids(rows), (std::vector<std::uint32_t>{1, 1048575}));
  auto cols = tree("<colBreaks><brk id='16383'/><brk id='16384'/><brk id=' 7 '/></colBreaks>");
  EXPECT_EQ(read_col_break_ids(cols), (std::vector<std::uint32_t>{16383, 7}));
  const std::uint32_t stored[] = {0, 5, 0, 3};
  EXPECT_EQ(breaks_to_write(stored), (std::vector<std::uint32_t>{5, 3}));

  const core::RangeRef merges[] = {{{0, 0}, {0, 0}}, {{0, 0}, {1, 0}}, {{4, 4}, {4, 4}}};
  auto kept = merges_to_write(merges);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], &merges[1]);
}

TEST(ElementLists, PivotItems) {
  auto items = tree("<items><item x='0'/><item x='1' h='1'/><item x='2' sd='0'/><item/><item x='9'/>"
                    "<item t='default'/><item t='data' x='0' sd='false'/><item sd='x' x='1'/></items>");
  const std::vector<std::string> texts{"a", "b", "c"};
  auto all = collect_children_named(items, "item");
  EXPECT_EQ(visible_item_names(all, texts), (std::vector<std::string>{"a", "c", "a", "b"}));
  EXPECT_EQ(collapsed_item_names(all, texts), (std::vector<std::string>{"c", "a"}));
  auto data = data_items(items);
  EXPECT_EQ(data.size(), 7u);
  EXPECT_EQ(xml_attr(*data[5], "t"), "data");

  auto fields = tree("<rowFields><field x='-2'/><other x='3'/><field/><field x='z'/></rowFields>");
  EXPECT_EQ(field_positions(fields), (std::vector<std::int64_t>{-2, 3}));
}

TEST(ElementLists, Relationships) {
  const std::vector<Relationship> rels{{"rId1", "officeDocument", "xl/workbook.xml", false},
                                       {"rId2", "hyperlink", "https://x", true},
                                       {"rId3", "sharedStrings", "xl/sharedStrings.xml", false},
                                       {"rId4", "officeDocument", "xl/other.xml", false}};
  auto internal = internal_relationships(rels);
  ASSERT_EQ(internal.size(), 3u);
  EXPECT_EQ(internal[1].id, "rId3");
  auto rest = relationships_not_kept(rels, {"rId1", "rId3"});
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[1].id, "rId4");
  auto docs = relationships_of_type(rels, "officeDocument");
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[1], &rels[3]);
  EXPECT_TRUE(relationships_of_type(rels, "OfficeDocument").empty());

  auto refs = tree("<externalReferences><externalReference id='rId7'/><externalReference/>"
                   "<externalReference r:id='rId9'/></externalReferences>");
  EXPECT_EQ(external_reference_ids(refs), (std::vector<std::string_view>{"rId7", "rId9"}));
}

TEST(ElementLists, CompoundFileHeaderSectors) {
  std::string header(512, '\0');
  auto put = [&](std::size_t k, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) header[76 + 4 * k + std::size_t(i)] = char(v >> (8 * i) & 0xFF);
  };
  for (std::size_t k = 0; k < 109; ++k) put(k, 0xFFFFFFFF);
  put(0, 7);
  put(1, 0xFFFFFFFA);
  put(2, 0xFFFFFFF9);
  put(108, 3);
  EXPECT_EQ(cfb_header_fat_sectors(header), (std::vector<std::uint32_t>{7, 0xFFFFFFF9, 3}));
  EXPECT_EQ(cfb_header_fat_sectors(header.substr(0, 86)), (std::vector<std::uint32_t>{7}));
}

TEST(ElementLists, TablesToWrite) {
  auto table = [](std::uint32_t rows, bool header, bool totals) {
    model::Table t;
    t.range = {{0, 0}, {rows - 1, 1}};
    t.header_row = header;
    t.totals_row = totals;
    return t;
  };
  const model::Table tables[] = {
      table(1, false, true),   // only a totals row: not written
      table(1, true, false),   // only a header row: written
      table(2, true, true),    // header and totals, no data: written
      table(1, false, false),  // one data row: written
      table(2, false, true),   // one data row and totals: written
  };
  auto kept = tables_to_write(tables);
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0].table, &tables[1]);
  EXPECT_EQ(kept[3].table, &tables[4]);
  EXPECT_EQ(kept[0].column_names, (std::vector<std::string>{"Column1", "Column2"}));
}
