// One tiny workbook per sheet object: written, read, written and read again,
// the two readings agree with each other and with what was written first.
#include <gtest/gtest.h>

#include <functional>

#include "vorlane/xlsx/read_xlsx.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

core::CellRef at(std::string_view a1) { return *core::parse_cell_a1(a1); }

model::Table sales_table() {
  using TF = model::TotalsFunction;
  model::Table t;
  t.name = "Q1 Sales";  // written and read back as "Q1_Sales"
  t.range = *core::parse_range_a1("B2:D6");
  t.header_row = true;
  t.totals_row = true;
  t.style = "TableStyleLight9";
  t.banded_rows = true;
  t.last_col = true;
  t.filter_button = true;
  t.filter = {{1, {model::FilterTop10{true, false, 3}}}, {0, {model::FilterValues{{"pen", "ink"}, true}}}};
  t.columns = {{"Item", "Total"},
               {"Amount", {}, {}, "u2", {}, TF::Sum},
               {"Double", "SUBTOTAL(109,[Double])", "[@Amount]*2", {}, {}, TF::Custom}};
  return t;
}

model::Table xml_table() {
  model::Table t;
  t.name = "2024";  // not a usable name: "Table{id}"
  t.range = *core::parse_range_a1("F1:F3");
  t.header_row = true;
  t.table_type = "xml";
  t.connection_id = 3;
  t.columns = {{"Code", {}, {}, {}, model::TableXmlColumn{1, "/rows/row/code", "integer", true}}};
  return t;
}

model::Comment comment(std::string author, std::string text) {
  model::Comment c;
  c.author = std::move(author);
  c.text = std::move(text);
  return c;
}

struct Case {
  std::string name;
  std::function<void(model::Workbook&)> build;
  std::function<void(const model::Workbook& written, const model::Workbook& read)> check;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"tables",
       [](model::Workbook& wb) {
         model::Sheet& s = sheet_at(wb, 0);
         put(s, 2, 1, core::Value::text("pen"));
         put(s, 2, 2, core::Value::number(3));
         s.tables = {sales_table(), xml_table()};
         add_sheet(wb, "More").tables = {sales_table()};
       },
       [](const model::Workbook&, const model::Workbook& r) {
         const auto& t = r.sheets[0]->tables;
         ASSERT_EQ(t.size(), 2u);
         EXPECT_EQ(t[0].name, "Q1_Sales");
         EXPECT_EQ(t[0].id, 1u);
         EXPECT_EQ(t[1].name, "Table2");
         EXPECT_EQ(t[1].id, 2u);
         EXPECT_EQ(t[1].table_type, "xml");
         EXPECT_EQ(t[1].connection_id, 3u);
         EXPECT_EQ(t[1].columns[0].xml, (model::TableXmlColumn{1, "/rows/row/code", "integer", true}));
         EXPECT_TRUE(t[0].totals_row && t[0].banded_rows && t[0].last_col && t[0].filter_button);
         EXPECT_EQ(t[0].style, "TableStyleLight9");
         EXPECT_EQ(t[0].filter, sales_table().filter);
         EXPECT_EQ(t[0].columns[0].totals_label, "Total");
         EXPECT_EQ(t[0].columns[1].totals, model::TotalsFunction::Sum);
         EXPECT_EQ(t[0].columns[1].unique_name, "u2");
         EXPECT_EQ(t[0].columns[2].totals, model::TotalsFunction::Custom);
         EXPECT_TRUE(t[0].columns[2].totals_label.has_value());
         EXPECT_TRUE(t[0].columns[2].formula.has_value());
         ASSERT_EQ(r.sheets[1]->tables.size(), 1u);
         EXPECT_EQ(r.sheets[1]->tables[0].id, 3u);
         EXPECT_EQ(r.sheets[1]->tables[0].name, "Q1_Sales");
         // The header row shows the column names.
         EXPECT_EQ(model::cell_store_get(r.sheets[0]->cells, 1, 3)->value, core::Value::text("Double"));
       }},
      {"notes",
       [](model::Workbook& wb) {
         model::Comment shown = comment("Ann", "Ann: looks like an author line");
         shown.visible = true;
         sheet_at(wb, 0).comments = {{at("A1"), shown}, {at("C3"), comment("Bob", "two\nlines")},
                                     {at("XFD1048576"), comment("", "corner")}};
       },
       [](const model::Workbook& w, const model::Workbook& r) { EXPECT_EQ(r.sheets[0]->comments, w.sheets[0]->comments); }},
      {"threads",
       [](model::Workbook& wb) {
         model::Comment t = comment("Ann Lee", "Start");
         t.threaded = true;
         t.resolved = true;
         t.replies = {{"Bob Roe", "one"}, {"Ann Lee", "two"}};
         t.dates = {"", "2024-03-01T10:15:00.00", "2024-03-02T11:00:00"};
         sheet_at(wb, 0).comments = {{at("B2"), t}, {at("D4"), comment("Cy", "plain note")}};
         model::Comment other = comment("Bob Roe", "second sheet");
         other.threaded = true;
         add_sheet(wb, "Two").comments = {{at("A1"), other}};
       },
       [](const model::Workbook& w, const model::Workbook& r) {
         EXPECT_EQ(r.sheets[0]->comments, w.sheets[0]->comments);
         EXPECT_EQ(r.sheets[1]->comments, w.sheets[1]->comments);
       }},
      {"pictures",
       [](model::Workbook& wb) {
         model::Image i;
         i.alt = "logo";
         i.mime = "image/png";
         const std::string png = fake_png(4, 2);
         i.data.assign(png.begin(), png.end());
         i.anchor = {at("C3"), 5, 7, 96, 48, model::AnchorMode::MoveOnly};
         sheet_at(wb, 0).images = {i};
         i.anchor.mode = model::AnchorMode::MoveAndSize;
         i.anchor.cell = at("A1");
         add_sheet(wb, "Two").images = {i};
       },
       [](const model::Workbook& w, const model::Workbook& r) {
         for (std::size_t s = 0; s < 2; ++s) {
           ASSERT_EQ(r.sheets[s]->images.size(), 1u);
           const model::Image& a = w.sheets[s]->images[0];
           const model::Image& b = r.sheets[s]->images[0];
           EXPECT_EQ(b.id, s + 1);
           EXPECT_EQ(b.alt, a.alt);
           EXPECT_EQ(b.mime, a.mime);
           EXPECT_EQ(b.data, a.data);
           EXPECT_EQ(b.anchor.cell, a.anchor.cell);
           EXPECT_EQ(b.anchor.dx, a.anchor.dx);
           EXPECT_EQ(b.anchor.dy, a.anchor.dy);
           EXPECT_EQ(b.anchor.width, a.anchor.width);
           EXPECT_EQ(b.anchor.height, a.anchor.height);
           EXPECT_EQ(b.anchor.mode, a.anchor.mode);
         }
       }},
  };
  return all;
}

bool same_tables(const std::vector<model::Table>& a, const std::vector<model::Table>& b) { return a == b; }

}  // namespace

TEST(SheetObjectsRoundTrip, EachFeature) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    model::Workbook wb = model::workbook_new();
    c.build(wb);
    auto first = read_xlsx(written(wb));
    ASSERT_TRUE(first) << first.error().text();
    EXPECT_TRUE(first->warnings.empty()) << first->warnings[0];
    auto second = read_xlsx(written(first->workbook));
    ASSERT_TRUE(second) << second.error().text();
    ASSERT_EQ(first->workbook.sheets.size(), second->workbook.sheets.size());
    for (std::size_t s = 0; s < first->workbook.sheets.size(); ++s) {
      const model::Sheet& a = *first->workbook.sheets[s];
      const model::Sheet& b = *second->workbook.sheets[s];
      EXPECT_TRUE(same_tables(a.tables, b.tables)) << "sheet " << s;
      EXPECT_EQ(a.comments, b.comments) << "sheet " << s;
      ASSERT_EQ(a.images.size(), b.images.size());
      for (std::size_t i = 0; i < a.images.size(); ++i) {
        EXPECT_EQ(a.images[i].data, b.images[i].data);
        EXPECT_EQ(a.images[i].anchor.cell, b.images[i].anchor.cell);
        EXPECT_EQ(a.images[i].anchor.width, b.images[i].anchor.width);
      }
    }
    c.check(wb, first->workbook);
  }
}
