#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/xlsx/cell_metadata.hpp"
#include "vorlane/xlsx/formula_marks.hpp"
#include "vorlane/xlsx/number_formats.hpp"
#include "vorlane/xlsx/pivot_support.hpp"
#include "vorlane/xlsx/sheet_references.hpp"
#include "vorlane/xlsx/style_ids.hpp"
#include "vorlane/xlsx/text_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

namespace {

XmlElement parse(std::string_view xml) {
  auto e = parse_xml_tree(xml);
  EXPECT_TRUE(e) << xml;
  return e ? *e : XmlElement{};
}

model::Style filled(std::uint32_t rgb) {
  model::Style s;
  s.fill = {model::PatternType::Solid, model::Color::from_rgb(rgb), {}};
  return s;
}

}  // namespace

TEST(StyleIds, CellFormats) {
  // The reader's table: the default style with the first format's font.
  model::Style a = filled(0xFF0000);
  a.font.name = "Aptos";
  model::Style base = model::default_style();
  base.font = a.font;
  model::StyleTable table = model::style_table_with_base(base);

  model::Style b = a;
  b.font.bold = true;
  // A, B, A, then a format equal to style 0 of the table.
  EXPECT_EQ(style_ids_for_cell_formats({a, b, a, base}, table), (std::vector<model::StyleId>{0, 1, 2, 0}));
  ASSERT_EQ(table.styles.size(), 3u);
  EXPECT_EQ(table.styles[1], b);
  EXPECT_EQ(table.styles[2], a);  // the repeated first format differs from style 0
  EXPECT_TRUE(style_ids_for_cell_formats({}, table).empty());
  EXPECT_EQ(table.styles.size(), 3u);
}

TEST(StyleIds, XlsFormats) {
  model::StyleTable table = model::style_table_default();
  const XlsNumberFormatMap formats{{164, "0.000"}, {165, "GENERAL"}, {166, "0.000"}};
  const std::vector<std::uint16_t> indexes{0, 14, 164, 165, 300, 166, 14, 5};
  const auto ids = style_ids_for_xls_formats(indexes, formats, table);
  EXPECT_EQ(ids, (std::vector<model::StyleId>{0, 1, 2, 0, 0, 2, 1, 3}));
  ASSERT_EQ(table.styles.size(), 4u);
  EXPECT_EQ(table.styles[1].num_fmt.view(), "m/d/yyyy");
  EXPECT_EQ(table.styles[2].num_fmt.view(), "0.000");
  EXPECT_EQ(table.styles[3].num_fmt.view(), *builtin_number_format(5));
  model::Style expected = model::default_style();
  expected.num_fmt = core::SharedText("0.000");
  EXPECT_EQ(table.styles[2], expected);

  // A FORMAT record for a built-in index overrides the built-in code.
  model::StyleTable other = model::style_table_default();
  const XlsNumberFormatMap overridden{{14, "dd.mm.yyyy"}};
  const std::vector<std::uint16_t> just14{14};
  EXPECT_EQ(style_ids_for_xls_formats(just14, overridden, other), (std::vector<model::StyleId>{1}));
  EXPECT_EQ(other.styles[1].num_fmt.view(), "dd.mm.yyyy");
}

TEST(SharedTextOps, Windows1252) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"\x80", "\u20AC"},
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
      {"\xE9t\xE9", "\u00E9t\u00E9"},
      {"\x9F\xA0\xFF", "\u0178\u00A0\u00FF"},
      {"\x93q\x94", "\u201Cq\u201D"},
  };
  for (const auto& c : cases) {
    std::string out = "<";
    decode_windows_1252(c.in, out);
    EXPECT_EQ(out, "<" + c.out) << c.in;
  }
}

TEST(SharedTextOps, PathSegments) {
  EXPECT_EQ(escape_path_segment("My Book.xlsx"), "My%20Book.xlsx");
  EXPECT_EQ(escape_path_segment("a/b\\c#d%e?f"), "a%2Fb%5Cc%23d%25e%3Ff");
  EXPECT_EQ(escape_path_segment("!$&'()+,-.;=@_~"), "!$&'()+,-.;=@_~");
  EXPECT_EQ(escape_path_segment("Bücher"), "Bücher");
  EXPECT_EQ(escape_path_segment(std::string("\x01\x7F", 2)), "%01%7F");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(path_segments_with_escapes({"Q1 data", "v2.0"}), (Pairs{{"Q1 data", "Q1%20data"}, {"v2.0", "v2.0"}}));
  EXPECT_TRUE(path_segments_with_escapes({}).empty());
}

TEST(CellMetadata, RichValueIndexes) {
  const auto future = parse(
      R"(<futureMetadata name="XLRICHVALUE">)"
      // The identifier in lower case after an extension of another kind.
      R"(<bk><extLst><ext uri="{other}"><rvb i="9"/></ext>)"
      R"(<ext uri="{3e2802c4-a4d2-4d8b-9148-e3be6c30e623}"><rvb i="4"/></ext></extLst></bk>)"
      // A matching extension without a reference decides: nothing, even before a good one.
      R"(<bk><extLst><ext uri="{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}"/>)"
      R"(<ext uri="{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}"><rvb i="1"/></ext></extLst></bk>)"
      R"(<bk><extLst><ext uri="{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}"><rvb i=" 7 "/></ext></extLst></bk>)"
      R"(<bk/>)"
      R"(<bk><extLst><ext><rvb i="2"/></ext><ext uri="{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}x"/></extLst></bk>)"
      R"(<bk><extLst><ext uri="{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}"><rvb i="-1"/></ext></extLst></bk>)"
      R"(</futureMetadata>)");
  using Idx = std::vector<std::optional<std::uint32_t>>;
  EXPECT_EQ(rich_value_indexes_of_future_metadata(future.children),
            (Idx{4u, std::nullopt, 7u, std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_TRUE(rich_value_indexes_of_future_metadata({}).empty());
}

TEST(CellMetadata, PicturesOfValueMetadata) {
  const auto p0 = core::make_rc<model::CellPicture>(model::CellPicture{"image/png", "zero", {1}});
  const auto p2 = core::make_rc<model::CellPicture>(model::CellPicture{"image/png", "two", {2}});
  const std::vector<model::CellPictureRc> pictures{p0, {}, p2};
  const std::vector<std::optional<std::uint32_t>> indexes{2u, std::nullopt, 0u, 1u, 9u};
  const auto value = parse(
      R"(<valueMetadata>)"
      R"(<bk><rc t="1" v="0"/><rc t="2" v="0"/></bk>)"  // another type first, then ours
      R"(<bk><rc t="2" v="5"/><rc t="2" v="0"/></bk>)"  // beyond the index list: the first decides
      R"(<bk><rc t="2" v="1"/></bk>)"                   // an empty index entry
      R"(<bk><rc t="2" v="3"/></bk>)"                   // a slot without a picture
      R"(<bk><rc t="2" v="4"/></bk>)"                   // an index beyond the picture list
      R"(<bk><rc t=" +2 " v="0"/></bk>)"
      R"(<bk><rc t="x" v="2"/><rc v="2"/><rc t="2" v="2"/></bk>)"
      R"(<bk><rc t="2"/></bk>)"
      R"(<bk/>)"
      R"(</valueMetadata>)");
  const auto got = pictures_of_value_metadata(value.children, 2, indexes, pictures);
  ASSERT_EQ(got.size(), 9u);
  EXPECT_TRUE(got[0].ptr_eq(p2));
  for (int i : {1, 2, 3, 4, 7, 8}) EXPECT_FALSE(got[std::size_t(i)]) << i;
  EXPECT_TRUE(got[5].ptr_eq(p2));
  EXPECT_TRUE(got[6].ptr_eq(p0));
  // Shared, not copied.
  EXPECT_EQ(p2.use_count(), 4u);
}

TEST(FormulaMarks, ImplicitIntersection) {
  struct Case {
    const char* formula;
    bool marked;
  } cases[] = {
      {"@A1:A10", true},
      {"SUM(1,@B:B)", true},
      {"A1#", false},
      {"-A1", false},
      {"+A1%", false},
      {"SUM(A1.:.B9)", false},
      {"A1:A10", false},
  };
  for (const auto& c : cases) {
    auto tree = formula::parse_formula(c.formula);
    ASSERT_TRUE(tree) << c.formula;
    bool flag = false;
    formula::walk_expr(*tree, [&](const formula::Expr& e) { is_implicit_intersection_node(flag, e); });
    EXPECT_EQ(flag, c.marked) << c.formula;
  }
  // Once set, later nodes never clear it.
  bool flag = true;
  is_implicit_intersection_node(flag, formula::Expr::number(1));
  EXPECT_TRUE(flag);
}

TEST(PivotSupport, ShowAsFromExtensions) {
  EXPECT_EQ(pivot_show_as_from_ext(nullptr), std::nullopt);
  const auto ext = parse(
      R"(<extLst><ext uri="a"/><ext uri="b"><dataField/><dataField pivotShowAs="percentOfParent"/></ext>)"
      R"(<ext uri="c"><dataField pivotShowAs="rankDescending"/></ext>)"
      R"(<ext uri="d"><dataField pivotShowAs="later"/></ext></extLst>)");
  EXPECT_EQ(pivot_show_as_from_ext(&ext), "rankDescending");
  const auto none = parse(R"(<extLst><ext><dataField/></ext></extLst>)");
  EXPECT_EQ(pivot_show_as_from_ext(&none), std::nullopt);
}

TEST(PivotSupport, HiddenItemMarks) {
  const std::vector<std::string> items{"Apple", "Pear", "ΣΟΦΟΣ", "straße"};
  EXPECT_EQ(pivot_hidden_item_marks(items, std::vector<std::string>{"APPLE"}),
            (std::vector<bool>{false, true, true, true}));
  // Final sigma and full lower-casing on both sides.
  EXPECT_EQ(pivot_hidden_item_marks(items, std::vector<std::string>{"σοφος", "pear", "pear", "STRASSE"}),
            (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(pivot_hidden_item_marks(items, std::vector<std::string>{"sophos"}),
            (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(pivot_hidden_item_marks(items, {}), (std::vector<bool>{true, true, true, true}));
}

TEST(SheetReferences, NamesInFormulaText) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* text;
    Names names;
  } cases[] = {
      {"'Q1 Data'!$A$1:$A$4", {"Q1 Data"}},
      {"Sheet1!$B$2", {"Sheet1"}},
      {"[1]Sheet1!A1", {}},
      {"'[Book.xlsx]Sheet1'!A1", {}},
      {"'It''s'!A1,Other!B2", {"It's", "Other"}},
      {"(Sheet2!A1,'Sheet 3'!B1)", {"Sheet2", "Sheet 3"}},
      {"A1:B2", {}},
      {"'unclosed!A1", {}},
      {"''!A1", {}},
      {"Data !A1", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(sheet_names_in_formula_text(c.text), c.names) << c.text;
}

TEST(SheetReferences, MissingSheets) {
  std::vector<model::SheetRc> sheets{core::make_rc<model::Sheet>(model::sheet_new("q1 data")),
                                     core::make_rc<model::Sheet>(model::sheet_new(std::string(31, 'x') + "A"))};
  using Texts = std::vector<std::string>;
  EXPECT_FALSE(references_missing_sheet(Texts{"'Q1 Data'!$A$1:$A$4"}, sheets));
  EXPECT_FALSE(references_missing_sheet(Texts{"[1]Gone!A1"}, sheets));
  EXPECT_TRUE(references_missing_sheet(Texts{"'Q1 Data'!A1", "Gone!B2"}, sheets));
  EXPECT_FALSE(references_missing_sheet(Texts{}, sheets));
  // Names compare on their first 31 characters.
  EXPECT_FALSE(sheet_name_missing(std::string(31, 'X') + "B", sheets));
  EXPECT_TRUE(sheet_name_missing(std::string(30, 'x'), sheets));
}
