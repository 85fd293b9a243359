// Rows and cells of a worksheet part: positions, row records, value types,
// formulas and the cells that array formulas cover.
#include <gtest/gtest.h>

#include <algorithm>

#include "vorlane/model/cell_store.hpp"
#include "vorlane/xlsx/worksheet_read.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using core::Value;

namespace {

// Reads a run of row elements as a worksheet part would hand them over.
struct RowHarness {
  XlsxReadContext ctx;
  model::Sheet sheet = model::sheet_new("S");
  RowReadState state;

  void rows(std::string_view xml) {
    const std::string doc = "<sheetData>" + std::string(xml) + "</sheetData>";
    static constexpr std::string_view kRow[] = {"row"};
    auto r = parse_xml_tree(doc, kRow, [&](XmlElement e) -> XlsxResult<void> {
      read_sheet_row(ctx, sheet, state, e);
      return {};
    });
    ASSERT_TRUE(r) << r.error().text();
  }
  const model::Cell* at(std::string_view a1) const {
    auto c = core::parse_cell_a1(a1);
    return c ? model::cell_store_get(sheet.cells, c->row, c->col) : nullptr;
  }
  Value value(std::string_view a1) const {
    const model::Cell* c = at(a1);
    return c ? c->value : Value();
  }
  std::string formula(std::string_view a1) const {
    const model::Cell* c = at(a1);
    return c && c->formula ? c->formula->text : "";
  }
  bool warned(std::string_view w) const {
    return std::find(ctx.warnings.begin(), ctx.warnings.end(), w) != ctx.warnings.end();
  }
};

}  // namespace

TEST(SheetRows, RowAndCellPositions) {
  RowHarness h;
  h.rows(R"(<row r="5"><c><v>1</v></c></row><row><c><v>2</v></c></row>)"
         R"(<row r="0"><c><v>3</v></c></row><row r="1048577"><c><v>4</v></c></row><row><c><v>5</v></c></row>)"
         R"(<row r="9"><c r="B7"><v>6</v></c><c><v>7</v></c><c r="$D$9"><v>8</v></c><c r="D"><v>9</v></c><c><v>10</v></c></row>)");
  EXPECT_EQ(h.value("A5"), Value::number(1));
  EXPECT_EQ(h.value("A6"), Value::number(2));
  EXPECT_EQ(h.value("A7"), Value::number(5));  // after the last row kept
  EXPECT_EQ(h.value("B7"), Value::number(6));  // its own reference, though inside row 9
  EXPECT_EQ(h.value("C9"), Value::number(7));  // the column after B, in the row element's row
  EXPECT_EQ(h.value("D9"), Value::number(8));
  EXPECT_EQ(h.value("E9"), Value::number(10));  // after the last cell kept
  EXPECT_EQ(h.state.dropped, 3u);                // two rows and one unreadable reference
  EXPECT_EQ(h.state.rows_seen, 6u);

  RowHarness first;
  first.rows(R"(<row><c><v>1</v></c></row>)");
  EXPECT_EQ(first.value("A1"), Value::number(1));

  RowHarness edge;
  edge.rows(R"(<row r="1"><c r="XFD1"><v>1</v></c><c><v>2</v></c><c r="XFE1"><v>3</v></c></row>)"
            R"(<row r="1048576"><c r="A1048576"><v>4</v></c></row><row><c><v>5</v></c></row>)");
  EXPECT_EQ(edge.value("XFD1"), Value::number(1));
  EXPECT_EQ(edge.value("A1048576"), Value::number(4));
  EXPECT_EQ(edge.state.dropped, 3u);
}

TEST(SheetRows, RowRecords) {
  RowHarness h;
  h.sheet.default_row_height = 20;  // 15 points
  h.ctx.style_ids = {0, 7};
  h.rows(R"(<row r="1" ht="15"/><row r="2" ht="30"/><row r="3" ht="0" customHeight="1"/>)"
         R"(<row r="4" ht="600" customHeight="true"/><row r="5" s="1"/><row r="6" s="1" customFormat="1"/>)"
         R"(<row r="7" s="9" customFormat="1"/><row r="8" outlineLevel="9" hidden="1" collapsed="1"/>)"
         R"(<row r="9" ht=" 15.3 "/><row r="10" ht="x" customHeight="1"/>)");
  const auto& rows = h.sheet.rows;
  EXPECT_FALSE(rows.contains(0));
  ASSERT_TRUE(rows.contains(1));
  EXPECT_EQ(rows.at(1).size, 40.0f);
  EXPECT_FALSE(rows.at(1).custom);
  EXPECT_EQ(rows.at(2).size, 0.0f);
  EXPECT_TRUE(rows.at(2).custom);
  EXPECT_EQ(rows.at(3).size, 546.0f);
  EXPECT_FALSE(rows.contains(4));  // a style without customFormat is ignored
  EXPECT_EQ(rows.at(5).style, 7u);
  EXPECT_EQ(rows.at(6).style, 0u);  // past the cell formats
  EXPECT_EQ(rows.at(7).outline, 7);
  EXPECT_TRUE(rows.at(7).hidden);
  EXPECT_TRUE(rows.at(7).collapsed);
  EXPECT_FALSE(rows.contains(8));  // within half a pixel of the default
  EXPECT_FALSE(rows.contains(9));
}

TEST(SheetRows, ValueTypes) {
  RowHarness h;
  h.ctx.shared_strings = {core::SharedText("zero"), core::SharedText("one")};
  struct Case {
    std::string cell;  // the inside of one c element after its reference
    Value want;
  };
  const Case cases[] = {
      {R"(t="s"><v>1</v>)", Value::text("one")},
      {R"(t="s"><v> +0 </v>)", Value::text("zero")},
      {R"(t="s"><v>-1</v>)", Value()},
      {R"(t="s"><v>x</v>)", Value()},
      {R"(t="s"><v></v>)", Value()},
      {R"(t="inlineStr"><is><r><t>Hel</t></r><r><t>lo</t></r><rPh><t>x</t></rPh></is>)", Value::text("Hello")},
      {R"(t="inlineStr"><v>a_x000D_b</v>)", Value::text("a\rb")},
      {R"(t="inlineStr">)", Value()},
      {R"(t="str"><v> padded </v>)", Value::text(" padded ")},
      {R"(t="str"><v></v>)", Value::text("")},
      {R"(t="b"><v>1</v>)", Value::boolean(true)},
      {R"(t="b"><v>TRUE</v>)", Value::boolean(true)},
      {R"(t="b"><v>True</v>)", Value::boolean(false)},
      {R"(t="b"><v>0</v>)", Value::boolean(false)},
      {R"(t="e"><v>#n/a</v>)", Value::error(core::CellError::NA)},
      {R"(t="e"><v>#WHAT</v>)", Value::error(core::CellError::Value)},
      {R"(t="d"><v>2024-02-29T12:00:00Z</v>)", Value::number(45351.5)},
      {R"(t="d"><v>12:30</v>)", Value::number((12 * 60 + 30) / 1440.0)},
      {R"(t="d"><v></v>)", Value::number(0)},
      {R"(><v> 1e3 </v>)", Value::number(1000)},
      {R"(t="n"><v>-0</v>)", Value::number(0)},
      {R"(t="n"><v>.5</v>)", Value::number(0.5)},
      {R"(t="n"><v></v>)", Value()},
      {R"(t="zz"><v>7</v>)", Value::number(7)},
      {R"(>)", Value()},
  };
  std::string xml = "<row r=\"1\">";
  for (const Case& c : cases) xml += "<c " + c.cell + "</c>";
  h.rows(xml + "</row>");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string a1 = core::write_cell_a1({0, std::uint32_t(i)});
    EXPECT_EQ(h.value(a1), cases[i].want) << cases[i].cell;
  }
  EXPECT_TRUE(std::signbit(h.value("U1").as_number()) == false);
  EXPECT_EQ(h.at("Y1"), nullptr);  // nothing to store
  EXPECT_TRUE(h.ctx.warnings.empty()) << h.ctx.warnings[0];
  // A shared-string cell holds the table's text itself.
  EXPECT_TRUE(h.value("A1").shared_text().ptr_eq(h.ctx.shared_strings[1]));
}

TEST(SheetRows, ValueWarnings) {
  struct Case {
    std::string cell;
    std::string warning;
  };
  const Case cases[] = {
      {R"(t="s"><v>2</v>)", "some cells refer to missing shared strings"},
      {R"(t="d"><v>2024-13-01</v>)", "some date cells could not be read"},
      {R"(><v>1,5</v>)", "some numeric cells could not be read"},
      {R"(><v>inf</v>)", "some numeric cells could not be read"},
      {R"(><v>1e999</v>)", "some numeric cells could not be read"},
      {R"( s="3"><f t="shared" si="4"/><v>5</v>)", "a shared formula refers to a missing master cell; kept the cached value"},
      {R"(><f t="dataTable" ref="A1:B2" dt2D="1">x</f><v>5</v>)", "what-if data tables are not supported; kept their values"},
      {R"( vm="2"><v>1</v>)",
       "some cells have unsupported or missing value metadata; kept their scalar fallback (cell pictures may be missing)"},
  };
  for (const Case& c : cases) {
    RowHarness h;
    h.ctx.shared_strings = {core::SharedText("a"), core::SharedText("b")};
    h.rows("<row r=\"1\"><c " + c.cell + "</c></row>");
    ASSERT_EQ(h.ctx.warnings.size(), 1u) << c.cell;
    EXPECT_EQ(h.ctx.warnings[0], c.warning);
    const model::Cell* cell = h.at("A1");
    if (cell) {
      EXPECT_FALSE(cell->formula) << c.cell;
    }
  }
}

TEST(SheetRows, StylesOfCells) {
  RowHarness h;
  h.ctx.style_ids = {0, 5, 5};
  h.rows(R"(<row r="1"><c s="1"/><c s="2"><v>1</v></c><c s="3"><v>2</v></c><c s="0"/></row>)");
  ASSERT_TRUE(h.at("A1"));
  EXPECT_EQ(h.at("A1")->style, 5u);  // a styled empty cell is kept
  EXPECT_EQ(h.at("B1")->style, 5u);
  EXPECT_EQ(h.at("C1")->style, 0u);  // past the list
  EXPECT_EQ(h.at("D1"), nullptr);
}

TEST(SheetRows, SharedFormulas) {
  // The same sheet read by LibreOffice 7.4 gives C2 =B1+$A$1, A4 =B3 and B4 =A3+$A$1.
  RowHarness h;
  h.rows(R"(<row r="2"><c r="B2"><f t="shared" si="0" ref="B2:C4">A1+$A$1</f><v>2</v></c>)"
         R"(<c r="C2"><f t="shared" si="0"/><v>12</v></c></row>)"
         R"(<row r="3"><c r="A3"><f t="shared" si="1" ref="A3:A4">B2</f><v>2</v></c>)"
         R"(<c r="C3"><f t="shared" si="0"/><v>3</v></c></row>)"
         R"(<row r="4"><c r="A4"><f t="shared" si="1"/><v>3</v></c><c r="B4"><f t="shared" si="0"/><v>4</v></c></row>)"
         R"(<row r="5"><c r="B5"><f t="shared" si="2">C$1+SUM(A:A)+1:1</f></c><c r="C6"><f t="shared" si="2"/></c></row>)"
         R"(<row r="7"><c r="B7"><f t="shared" si="3">A1</f></c><c r="A8"><f t="shared" si="3"/></c></row>)"
         R"(<row r="9"><c r="A9"><f t="shared" si="4">SUM(</f></c><c r="B10"><f t="shared" si="4"/></c></row>)");
  EXPECT_EQ(h.formula("B2"), "A1+$A$1");
  EXPECT_EQ(h.formula("C2"), "B1+$A$1");
  EXPECT_EQ(h.formula("C3"), "B2+$A$1");
  EXPECT_EQ(h.formula("A4"), "B3");
  EXPECT_EQ(h.formula("B4"), "A3+$A$1");
  EXPECT_EQ(h.value("A4"), Value::number(3));  // the cached value stays
  // Whole columns move only their columns, whole rows only their rows.
  EXPECT_EQ(h.formula("C6"), "D$1+SUM(B:B)+2:2");
  // Moved left of column A.
  EXPECT_EQ(h.formula("A8"), "#REF!");
  // A master that does not parse is copied as it is.
  EXPECT_EQ(h.formula("A9"), "SUM(");
  EXPECT_EQ(h.formula("B10"), "SUM(");
}

TEST(SheetRows, ArrayFormulasAndTheirCells) {
  RowHarness h;
  h.ctx.style_ids = {0, 4};
  h.rows(R"(<row r="1"><c r="A1"><f t="array" ref="A1:B2">{1,2;3,4}</f><v>1</v></c><c r="B1" s="1"><v>2</v></c></row>)"
         R"(<row r="2"><c r="A2"><v>3</v></c><c r="B2"><f>7</f><v>4</v></c><c r="C2"><v>5</v></c></row>)"
         R"(<row r="4"><c r="A4"><f t="array" ref="A4:A5" cm="1">SEQUENCE(2)</f><v>1</v></c></row>)"
         R"(<row r="5"><c r="A5"><v>2</v></c></row>)"
         R"(<row r="6"><c r="A6"><f t="array" ref="bad">1+1</f><v>2</v></c><c r="B6"><f t="array"></f><v>2</v></c></row>)"
         R"(<row r="8"><c r="A8" cm="1"><f t="array" ref="A8:A9">SEQUENCE(2)</f><v>1</v></c><c r="B8" cm="1">)"
         R"(<f t="array" ref="B8">SUM(A8:A9*2)</f><v>6</v></c></row><row r="9"><c r="A9"><v>2</v></c></row>)");
  ASSERT_TRUE(h.at("A1") && h.at("A1")->formula);
  EXPECT_EQ(h.at("A1")->formula->array, core::parse_range_a1("A1:B2"));
  EXPECT_EQ(h.value("A1"), Value::number(1));
  ASSERT_TRUE(h.at("B1"));
  EXPECT_EQ(h.value("B1"), Value());  // the cached result goes, the style stays
  EXPECT_EQ(h.at("B1")->style, 4u);
  EXPECT_EQ(h.at("A2"), nullptr);
  EXPECT_EQ(h.formula("B2"), "7");  // a cell with its own formula keeps its value
  EXPECT_EQ(h.value("B2"), Value::number(4));
  EXPECT_EQ(h.value("C2"), Value::number(5));
  // A dynamic-array formula has no array range; its spilled cells are emptied all the same.
  ASSERT_TRUE(h.at("A4") && h.at("A4")->formula);
  EXPECT_FALSE(h.at("A4")->formula->array);
  EXPECT_EQ(h.formula("A4"), "SEQUENCE(2)");
  EXPECT_EQ(h.at("A5"), nullptr);
  // An unreadable ref makes the array the cell itself; empty text makes no formula.
  EXPECT_EQ(h.at("A6")->formula->array, core::parse_range_a1("A6"));
  EXPECT_FALSE(h.at("B6")->formula);
  // The mark as other programs write it, on the cell: dynamic arrays, one cell or more.
  ASSERT_TRUE(h.at("A8") && h.at("A8")->formula && h.at("B8") && h.at("B8")->formula);
  EXPECT_FALSE(h.at("A8")->formula->array);
  EXPECT_FALSE(h.at("B8")->formula->array);
  EXPECT_EQ(h.at("A9"), nullptr);
  EXPECT_EQ(h.state.array_ranges.ranges().size(), 3u);
}

TEST(SheetRows, ArrayRangeIndex) {
  ArrayRangeIndex index;
  index.add(*core::parse_range_a1("B2:C3"));
  index.add(*core::parse_range_a1("E1:E100000"));      // tall and narrow
  index.add(*core::parse_range_a1("G100:XFD200000"));  // tall and wide
  struct Case {
    std::string cell;
    bool member;
  };
  const Case cases[] = {{"B2", false}, {"C2", true}, {"C3", true}, {"D3", false}, {"E1", false},
                        {"E50000", true}, {"E100001", false}, {"F50000", false}, {"G100", false},
                        {"H100", true}, {"XFD200000", true}, {"G99", false}, {"G200001", false}};
  for (const Case& c : cases) {
    const core::CellRef ref = *core::parse_cell_a1(c.cell);
    EXPECT_EQ(index.covers_member(ref.row, ref.col), c.member) << c.cell;
  }
}

TEST(SheetRows, FormulaTextFromFile) {
  RowHarness h;
  h.rows(R"(<row r="1"><c><f>_xlfn.XLOOKUP(A1,B:B,C:C)</f><v>0</v></c><c><f>_xlfn.LET(_xlpm.x,1,_xlpm.x+1)</f></c>)"
         R"(<c><f></f><v>3</v></c><c><f>=SUM(</f></c></row>)");
  EXPECT_EQ(h.formula("A1"), "XLOOKUP(A1,B:B,C:C)");
  EXPECT_EQ(h.formula("B1"), "LET(x,1,x+1)");
  EXPECT_EQ(h.formula("C1"), "");
  EXPECT_EQ(h.value("C1"), Value::number(3));
  EXPECT_EQ(h.formula("D1"), "SUM(");
}

TEST(SheetRows, PicturesInCells) {
  RowHarness h;
  h.ctx.style_ids = {0, 3};
  auto picture = core::make_rc<model::CellPicture>(model::CellPicture{"image/png", "logo", {1, 2, 3}});
  h.ctx.cell_pictures = {picture, {}};
  h.rows(R"(<row r="1"><c s="1" vm="1"><f>IMAGE("x")</f><v>#VALUE!</v></c><c vm="0"><v>5</v></c>)"
         R"(<c vm="2"><v>6</v></c><c vm="00"><v>7</v></c></row>)");
  ASSERT_TRUE(h.at("A1"));
  EXPECT_EQ(h.value("A1"), Value::error(core::CellError::Value));
  EXPECT_FALSE(h.at("A1")->formula);
  EXPECT_EQ(h.at("A1")->style, 3u);
  ASSERT_TRUE(h.sheet.cell_pictures.contains(core::CellRef{0, 0}));
  EXPECT_TRUE(h.sheet.cell_pictures.at(core::CellRef{0, 0}).ptr_eq(picture));
  EXPECT_EQ(h.value("B1"), Value::number(5));
  EXPECT_EQ(h.value("C1"), Value::number(6));  // an empty entry: the scalar stays
  EXPECT_EQ(h.value("D1"), Value::number(7));
  EXPECT_TRUE(h.warned("formula-generated cell pictures were imported as static pictures; their formulas were not "
                       "retained"));
  EXPECT_TRUE(h.warned("some cells have unsupported or missing value metadata; kept their scalar fallback (cell "
                       "pictures may be missing)"));
}
