// Table parts: reading them into the sheet's tables and writing them back
// with cleaned, unique names and the header cells the rows must show.
#include <gtest/gtest.h>

#include <algorithm>

#include "package_builder.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"
#include "vorlane/xlsx/sheet_objects_read.hpp"
#include "vorlane/xlsx/sheet_objects_write.hpp"
#include "vorlane/xlsx/worksheet_writer.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

constexpr std::string_view kData = R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)";

constexpr std::string_view kStyles = R"(<cellXfs count="1"><xf/></cellXfs>)";

std::string table_xml(std::string_view attrs, std::string_view inner) {
  return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><table xmlns="{}" {}>{}</table>)", kMainNs, attrs, inner);
}

// One sheet with one table part per entry, listed in `table_parts` elements as given.
XlsxRead read_tables(const std::vector<std::string>& tables, std::string_view parts_elements = {}) {
  PackageBuilder b;
  b.set_styles(kStyles);
  std::vector<Rel> rels;
  std::string list;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    rels.push_back({fmt::format("rIdT{}", i + 1), "table", fmt::format("../tables/table{}.xml", i + 1)});
    b.add_part(fmt::format("xl/tables/table{}.xml", i + 1), tables[i]);
    list += fmt::format(R"(<tablePart r:id="rIdT{}"/>)", i + 1);
  }
  b.add_sheet("S", std::string(kData) +
                       (parts_elements.empty() ? fmt::format("<tableParts>{}</tableParts>", list) : std::string(parts_elements)));
  b.add_part("xl/worksheets/_rels/sheet1.xml.rels", rels_xml(rels));
  auto r = read_xlsx(b.build());
  EXPECT_TRUE(r) << (r ? "" : r.error().text());
  return r ? std::move(*r) : XlsxRead{};
}

const std::vector<model::Table>& tables_of(const XlsxRead& r, std::size_t sheet = 0) { return r.workbook.sheets[sheet]->tables; }

XmlElement column_element(std::string_view xml) { return *parse_xml_tree(xml); }

model::Table table(std::string name, std::string_view range, bool header = true, bool totals = false) {
  model::Table t;
  t.name = std::move(name);
  t.range = *core::parse_range_a1(range);
  t.header_row = header;
  t.totals_row = totals;
  return t;
}

}  // namespace

TEST(TableRead, RootAttributes) {
  struct Case {
    std::string attrs;
    std::string name;
    bool header, totals;
    std::optional<std::string> type;
    std::optional<std::uint32_t> connection;
  };
  const std::vector<Case> cases = {
      {R"(ref="A1:B3" displayName="Sales" name="Other")", "Sales", true, false, {}, {}},
      {R"(ref="A1:B3" name="Plain")", "Plain", true, false, {}, {}},
      {R"(ref="A1:B3")", "Table", true, false, {}, {}},
      {R"(ref="A1:B3" headerRowCount="0")", "Table", false, false, {}, {}},
      {R"(ref="A1:B3" headerRowCount="x")", "Table", true, false, {}, {}},
      {R"(ref="A1:B3" totalsRowCount="1")", "Table", true, true, {}, {}},
      {R"(ref="A1:B3" totalsRowShown="1")", "Table", true, false, {}, {}},
      {R"(ref="A1:B3" tableType="queryTable" connectionId="4")", "Table", true, false, {}, {}},
      {R"(ref="A1:B3" tableType="xml" connectionId="4")", "Table", true, false, "xml", 4u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    auto r = read_tables({table_xml(c.attrs, "")});
    ASSERT_EQ(tables_of(r).size(), 1u);
    const model::Table& t = tables_of(r)[0];
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.range, *core::parse_range_a1("A1:B3"));
    EXPECT_EQ(t.header_row, c.header);
    EXPECT_EQ(t.totals_row, c.totals);
    EXPECT_EQ(t.table_type, c.type);
    EXPECT_EQ(t.connection_id, c.connection);
    EXPECT_TRUE(r.warnings.empty());
  }
}

TEST(TableRead, StyleFilterAndSkippedTables) {
  auto r = read_tables({
      table_xml(R"(ref="B2:C5" id="99")",
                R"(<autoFilter ref="Z1:Z9"><filterColumn colId="1"><customFilters and="1"><customFilter operator="greaterThan" val="5"/>)"
                R"(<customFilter operator="lessThan" val="9"/></customFilters></filterColumn></autoFilter>)"
                R"(<tableColumns count="2"><tableColumn id="1" name="A"/>)"
                R"(<tableColumn id="2" name="B"/></tableColumns>)"
                R"(<tableStyleInfo name="TableStyleLight9" showRowStripes="1" showColumnStripes="true" showFirstColumn="0"/>)"),
      table_xml(R"(displayName="NoRef")", ""),
      table_xml(R"(ref="nonsense")", ""),
      table_xml(R"(ref="E1:E2")", ""),
  });
  ASSERT_EQ(tables_of(r).size(), 2u);
  const model::Table& t = tables_of(r)[0];
  EXPECT_TRUE(t.filter_button);
  // The filter's own range is not kept: it follows the table's.
  ASSERT_EQ(t.filter.size(), 1u);
  EXPECT_EQ(t.filter[0].column, 1u);
  EXPECT_EQ(t.filter[0].criterion,
            (model::FilterCriterion{model::FilterCustom{{">", "5"}, model::FilterCondition{"<", "9"}, true}}));
  EXPECT_EQ(t.style, "TableStyleLight9");
  EXPECT_TRUE(t.banded_rows);
  EXPECT_TRUE(t.banded_cols);
  EXPECT_FALSE(t.first_col);
  EXPECT_FALSE(t.last_col);
  EXPECT_EQ(t.columns.size(), 2u);
  // The stored id is not read: ids come from the reader's counter.
  EXPECT_EQ(t.id, 1u);
  const model::Table& bare = tables_of(r)[1];
  EXPECT_FALSE(bare.filter_button);
  EXPECT_EQ(bare.style, "");
  EXPECT_FALSE(bare.banded_rows);
  EXPECT_EQ(bare.id, 2u);
  EXPECT_TRUE(r.warnings.empty());
}

TEST(TableRead, Columns) {
  struct Case {
    std::string xml;
    model::TableColumn want;
  };
  using TF = model::TotalsFunction;
  const std::vector<Case> cases = {
      {R"(<tableColumn id="7" name="Two_x000A_Lines"/>)", {"Two\nLines"}},
      {R"(<tableColumn id="1" name="Q" totalsRowFunction="sum" totalsRowLabel="ignored"/>)",
       {"Q", "ignored", {}, {}, {}, TF::Sum}},
      {R"(<tableColumn id="1" name="Q" totalsRowFunction="Sum"/>)", {"Q", {}, {}, {}, {}, TF::None}},
      {R"(<tableColumn id="1" name="Q" totalsRowLabel="Total"/>)", {"Q", "Total", {}, {}, {}, TF::None}},
      {R"(<tableColumn id="1" name="Q" totalsRowFunction="custom" totalsRowLabel="x">)"
       R"(<totalsRowFormula> _xlfn.STDEV.S(T[Q]) </totalsRowFormula></tableColumn>)",
       {"Q", "STDEV.S(T[Q])", {}, {}, {}, TF::Custom}},
      {R"(<tableColumn id="1" name="Q" totalsRowFunction="custom"/>)", {"Q", {}, {}, {}, {}, TF::Custom}},
      {R"(<tableColumn id="1" name="Q" uniqueName="u1"><calculatedColumnFormula>[@A]*2</calculatedColumnFormula>)"
       R"(</tableColumn>)",
       {"Q", {}, "[@A]*2", "u1", {}, TF::None}},
      {R"(<tableColumn id="1" name="Q"><xmlColumnPr mapId="3" xpath="/r/q" denormalized="1"/></tableColumn>)",
       {"Q", {}, {}, {}, model::TableXmlColumn{3, "/r/q", "string", true}, TF::None}},
      {R"(<tableColumn id="1" name="Q"><xmlColumnPr mapId="3" xpath="/r/q" xmlDataType="integer"/></tableColumn>)",
       {"Q", {}, {}, {}, model::TableXmlColumn{3, "/r/q", "integer", false}, TF::None}},
      {R"(<tableColumn id="1" name="Q"><xmlColumnPr xpath="/r/q"/></tableColumn>)", {"Q"}},
      {R"(<tableColumn id="1"/>)", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(read_table_column(column_element(c.xml)), c.want);
  }
}

TEST(TableRead, PartsInOrderAcrossElementsAndIdsAcrossSheets) {
  PackageBuilder b;
  b.set_styles(kStyles);
  b.add_sheet("One", std::string(kData) + R"(<tableParts><tablePart r:id="t2"/></tableParts>)"
                                          R"(<tableParts><tablePart r:id="t1"/><tablePart r:id="nope"/><tablePart/></tableParts>)");
  b.add_sheet("Two", std::string(kData) + R"(<tableParts><tablePart r:id="t1"/></tableParts>)");
  b.add_part("xl/worksheets/_rels/sheet1.xml.rels",
             rels_xml({{"t1", "table", "../tables/table1.xml"}, {"t2", "table", "../tables/table2.xml"}}));
  b.add_part("xl/worksheets/_rels/sheet2.xml.rels", rels_xml({{"t1", "table", "../tables/table3.xml"}}));
  b.add_part("xl/tables/table1.xml", table_xml(R"(ref="A1:A2" displayName="First" id="1")", ""));
  b.add_part("xl/tables/table2.xml", table_xml(R"(ref="A1:A2" displayName="Second" id="1")", ""));
  b.add_part("xl/tables/table3.xml", table_xml(R"(ref="A1:A2" displayName="Third" id="1")", ""));
  auto r = read_xlsx(b.build());
  ASSERT_TRUE(r);
  ASSERT_EQ(r->workbook.sheets[0]->tables.size(), 2u);
  EXPECT_EQ(r->workbook.sheets[0]->tables[0].name, "Second");
  EXPECT_EQ(r->workbook.sheets[0]->tables[1].name, "First");
  ASSERT_EQ(r->workbook.sheets[1]->tables.size(), 1u);
  EXPECT_EQ(r->workbook.sheets[1]->tables[0].id, 3u);
  EXPECT_TRUE(r->warnings.empty());
}

TEST(TableRead, MissingAndDamagedPartsWarn) {
  PackageBuilder b;
  b.set_styles(kStyles);
  b.add_sheet("S", std::string(kData) + R"(<tableParts><tablePart r:id="a"/><tablePart r:id="b"/></tableParts>)");
  b.add_part("xl/worksheets/_rels/sheet1.xml.rels",
             rels_xml({{"a", "table", "../tables/gone.xml"}, {"b", "table", "../tables/bad.xml"}}));
  b.add_part("xl/tables/bad.xml", "<table ref=\"A1:B2\"><tableColumns></table");
  auto r = read_xlsx(b.build());
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->workbook.sheets[0]->tables.empty());
  ASSERT_GE(r->warnings.size(), 1u);
  EXPECT_EQ(r->warnings[0], "missing part xl/tables/gone.xml");
}

TEST(TableWrite, WhichTablesAndTheirHeaderCells) {
  model::Sheet s = model::sheet_new("S");
  s.tables = {table("TotalsOnly", "A1:C1", true, true), table("HeaderOnly", "E1:F1"),
              table("Both", "H1:I2", true, true), table("NoHeader", "K1:L3", false)};
  s.tables[1].columns = {{"Left"}};
  const PreparedTables p = prepare_table_parts(s);
  ASSERT_EQ(p.tables.size(), 3u);
  EXPECT_EQ(p.tables[0].table->name, "HeaderOnly");
  EXPECT_EQ(p.tables[1].table->name, "Both");
  EXPECT_EQ(p.tables[2].table->name, "NoHeader");
  const std::map<core::CellRef, std::string> want = {
      {{0, 4}, "Left"}, {{0, 5}, "Column2"}, {{0, 7}, "Column1"}, {{0, 8}, "Column2"}};
  EXPECT_EQ(p.header_cells, want);
}

TEST(TableWrite, ColumnNames) {
  model::Table t = table("T", "A1:E3");
  t.columns = {{"Sales"}, {"sales"}, {""}, {"  "}};
  const std::vector<std::string> want = {"Sales", "sales2", "Column3", "Column4", "Column5"};
  EXPECT_EQ(prepare_table_parts([&] {
              model::Sheet s = model::sheet_new("S");
              s.tables = {t};
              return s;
            }())
                .tables[0]
                .column_names,
            want);
}

TEST(TableWrite, Names) {
  struct Case {
    std::string name;
    std::uint32_t id;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"Q1 Sales", 1, "Q1_Sales"}, {"2024", 5, "Table5"},     {"AB12", 2, "Table2"}, {"", 3, "Table3"},
      {"\\Back", 1, "\\Back"},     {"_under", 1, "_under"},   {"Ölpreis", 1, "Ölpreis"}, {".dot", 4, "Table4"},
      {"a-b", 1, "a_b"},           {"XFD1048576", 6, "Table6"}, {"XFE1", 1, "XFE1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(table_part_name(c.name, c.id), c.want);
  }
}

TEST(TableWrite, PartTextAndCounters) {
  model::Workbook wb = model::workbook_new();
  model::Sheet& first = sheet_at(wb, 0);
  first.tables = {table("Data", "A1:B3"), table("data", "D1:E3")};
  model::Sheet& second = add_sheet(wb, "Two");
  model::Table t = table("Data", "A:C", true, false);
  t.id = 42;
  t.filter_button = true;
  t.style = "";
  t.banded_rows = true;
  t.columns = {{"Item"}, {"Q", {}, "[@Item]*2", "u", model::TableXmlColumn{1, "/a/b", "string", true}},
               {"Total", "label"}};
  second.tables = {t};
  const std::string bytes = written(wb);
  EXPECT_NE(part_text(bytes, "xl/tables/table1.xml").find(R"(id="1" name="Data" displayName="Data")"), std::string::npos);
  EXPECT_NE(part_text(bytes, "xl/tables/table2.xml").find(R"(id="2" name="data2" displayName="data2")"),
            std::string::npos);
  EXPECT_EQ(part_text(bytes, "xl/tables/table3.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" id="3" name="Data" )"
            R"(displayName="Data" ref="A:C" totalsRowShown="0"><autoFilter ref="A:C"/><tableColumns count="3">)"
            R"(<tableColumn id="1" name="Item"/><tableColumn id="2" uniqueName="u" name="Q">)"
            R"(<calculatedColumnFormula>[[#This Row],[Item]]*2</calculatedColumnFormula>)"
            R"(<xmlColumnPr mapId="1" xpath="/a/b" denormalized="1" xmlDataType="string"/></tableColumn>)"
            R"(<tableColumn id="3" name="Total"/></tableColumns><tableStyleInfo name="TableStyleMedium2" )"
            R"(showFirstColumn="0" showLastColumn="0" showRowStripes="1" showColumnStripes="0"/></table>)");
  const std::string sheet2 = part_text(bytes, "xl/worksheets/sheet2.xml");
  EXPECT_NE(sheet2.find(R"(<tableParts count="1"><tablePart r:id="rId1"/></tableParts></worksheet>)"), std::string::npos);
  EXPECT_NE(part_text(bytes, "xl/worksheets/_rels/sheet2.xml.rels").find(R"(Target="../tables/table3.xml")"),
            std::string::npos);
  EXPECT_NE(part_text(bytes, "[Content_Types].xml")
                .find(R"(<Override PartName="/xl/tables/table3.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml"/>)"),
            std::string::npos);
  // The header row holds the names whatever the sheet stores there.
  EXPECT_NE(sheet2.find(R"(<c r="A1" t="s"><v>)"), std::string::npos);
}

TEST(TableWrite, TotalsAndFilters) {
  model::Workbook wb = model::workbook_new();
  model::Table t = table("T", "A1:C4", true, true);
  t.filter_button = true;
  using TF = model::TotalsFunction;
  t.columns = {{"L", "Total"}, {"S", "unused", {}, {}, {}, TF::Sum}, {"C", "SUBTOTAL(109,T[C])", {}, {}, {}, TF::Custom}};
  model::Table no_header = table("N", "E1:F3", false);
  no_header.filter_button = true;
  model::Table no_totals = table("U", "H1:H3");
  no_totals.columns = {{"C", "SUM(U[C])", {}, {}, {}, TF::Custom}};
  sheet_at(wb, 0).tables = {t, no_header, no_totals};
  const std::string bytes = written(wb);
  EXPECT_NE(part_text(bytes, "xl/tables/table1.xml")
                .find(R"(ref="A1:C4" totalsRowCount="1"><autoFilter ref="A1:C3"/><tableColumns count="3">)"
                      R"(<tableColumn id="1" name="L" totalsRowLabel="Total"/>)"
                      R"(<tableColumn id="2" name="S" totalsRowFunction="sum"/>)"
                      R"(<tableColumn id="3" name="C" totalsRowFunction="custom">)"
                      R"(<totalsRowFormula>SUBTOTAL(109,T[C])</totalsRowFormula></tableColumn>)"),
            std::string::npos)
      << part_text(bytes, "xl/tables/table1.xml");
  const std::string second = part_text(bytes, "xl/tables/table2.xml");
  EXPECT_NE(second.find(R"(headerRowCount="0" totalsRowShown="0"><tableColumns)"), std::string::npos) << second;
  EXPECT_NE(part_text(bytes, "xl/tables/table3.xml").find(R"(<tableColumn id="1" name="C"/>)"), std::string::npos);
}
