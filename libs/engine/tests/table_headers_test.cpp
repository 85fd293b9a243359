#include <gtest/gtest.h>

#include "engine_test_support.hpp"

using namespace enginetest;
using eng::Json;

namespace {

// Table1 over A1:C4 with headers "Column1", "Column2", "Amount"; =SUM(Table1[Column2]) in E1,
// [@Column2] inside the table at C2 and outside it at E2.
eng::Session table_book() {
  eng::Session s = session_with_book();
  mdl::Sheet& sh = fixture_sheet(s);
  mdl::Table t;
  t.name = "Table1";
  t.range = *cr::parse_range_a1("A1:C4");
  t.header_row = true;
  t.columns = {{"Column1"}, {"Column2"}, {"Amount"}};
  sh.tables.push_back(t);
  put(sh, "A1", txt("Column1"));
  put(sh, "B1", txt("Column2"));
  put(sh, "C1", txt("Amount"));
  put_formula(sh, "E1", "SUM(Table1[Column2])");
  put_formula(sh, "C2", "[@Column2]*2");
  put_formula(sh, "E2", "[@Column2]*2");
  return s;
}

struct Outcome {
  bool full_recalc = false;
};

Outcome edit_cells(eng::Session& s, std::vector<std::pair<const char*, eng::Json>> cells, bool structural = false) {
  Outcome out;
  auto r = eng::run_command_body(s, [&](eng::EditContext& ctx) -> eng::CommandResult {
    mdl::Sheet& sh = mdl::sheet_make_mut(ctx.workbook.sheets[0]);
    for (auto& [a1, v] : cells) {
      const auto c = *cr::parse_cell_a1(a1);
      mdl::sheet_set_cell(sh, c.row, c.col, cell_from_json(v));
      ctx.changed.push_back({0, c.row, c.col});
    }
    ctx.full_recalc = structural;
    eng::sync_tables_after_edit(ctx);  // run here to see the flag; the pipeline runs it again harmlessly
    out.full_recalc = ctx.full_recalc;
    return eng::Json(nullptr);
  });
  EXPECT_TRUE(r);
  return out;
}

std::vector<std::string> columns(eng::Session& s) {
  std::vector<std::string> out;
  for (const auto& c : doc(s).current->sheets[0]->tables[0].columns) out.push_back(c.name);
  return out;
}

cr::Value at(eng::Session& s, const char* a1) {
  const auto c = *cr::parse_cell_a1(a1);
  return mdl::sheet_value_at(*doc(s).current->sheets[0], c.row, c.col);
}

std::string formula_at(eng::Session& s, const char* a1) {
  const auto c = *cr::parse_cell_a1(a1);
  return mdl::cell_store_get(doc(s).current->sheets[0]->cells, c.row, c.col)->formula->text;
}

using V = std::vector<std::string>;

}  // namespace

TEST(TableHeaders, RenameRewritesFormulas) {
  eng::Session s = table_book();
  EXPECT_TRUE(edit_cells(s, {{"B1", "Region"}}).full_recalc);
  EXPECT_EQ(columns(s), (V{"Column1", "Region", "Amount"}));
  EXPECT_EQ(formula_at(s, "E1"), "SUM(Table1[Region])");
  EXPECT_EQ(formula_at(s, "C2"), "[@Region]*2");
  EXPECT_EQ(formula_at(s, "E2"), "[@Column2]*2");  // outside the table: not this table's column
}

TEST(TableHeaders, BlankDuplicateAndCase) {
  eng::Session s = table_book();
  edit_cells(s, {{"C1", eng::Json()}});
  EXPECT_EQ(columns(s), (V{"Column1", "Column2", "Column3"}));
  EXPECT_EQ(at(s, "C1"), txt("Column3"));

  eng::Session d = table_book();
  edit_cells(d, {{"A1", "Amount"}});
  EXPECT_EQ(columns(d), (V{"Amount2", "Column2", "Amount"}));
  EXPECT_EQ(at(d, "A1"), txt("Amount2"));
  edit_cells(d, {{"B1", "Amount"}});
  EXPECT_EQ(columns(d), (V{"Amount2", "Amount3", "Amount"}));

  eng::Session c = table_book();
  const Outcome o = edit_cells(c, {{"C1", "amount"}});
  EXPECT_EQ(columns(c), (V{"Column1", "Column2", "amount"}));
  EXPECT_FALSE(o.full_recalc);  // a change of case alone records no rename

  eng::Session sp = table_book();
  edit_cells(sp, {{"A1", " "}, {"B1", " Sales"}});
  EXPECT_EQ(columns(sp), (V{"Column1", " Sales", "Amount"}));
}

TEST(TableHeaders, NonTextHeaders) {
  eng::Session s = table_book();
  edit_cells(s, {{"A1", 2024}});
  EXPECT_EQ(columns(s)[0], "2024");
  EXPECT_EQ(at(s, "A1"), txt("2024"));

  // A formula header: its computed value is what counts (the cached one here).
  eng::Session f = table_book();
  auto r = eng::run_command_body(f, [&](eng::EditContext& ctx) -> eng::CommandResult {
    put_formula(mdl::sheet_make_mut(ctx.workbook.sheets[0]), "A1", "\"Q\"&1", txt("Q1"));
    ctx.changed.push_back({0, 0, 0});
    return eng::Json(nullptr);
  });
  ASSERT_TRUE(r);
  EXPECT_EQ(columns(f)[0], "Q1");
  EXPECT_FALSE(mdl::cell_store_get(doc(f).current->sheets[0]->cells, 0, 0)->formula);

  // Shown formulas give the formula text when it is not hidden.
  eng::Session g = table_book();
  fixture_sheet(g).show_formulas = true;
  r = eng::run_command_body(g, [&](eng::EditContext& ctx) -> eng::CommandResult {
    put_formula(mdl::sheet_make_mut(ctx.workbook.sheets[0]), "A1", "2023+1", num(2024));
    ctx.changed.push_back({0, 0, 0});
    return eng::Json(nullptr);
  });
  ASSERT_TRUE(r);
  EXPECT_EQ(columns(g)[0], "=2023+1");
}

TEST(TableHeaders, UntouchedCases) {
  // A hidden header row is not touched.
  eng::Session s = table_book();
  fixture_sheet(s).tables[0].header_row = false;
  edit_cells(s, {{"B1", "Region"}});
  EXPECT_EQ(columns(s), (V{"Column1", "Column2", "Amount"}));

  // Edits outside header rows leave everything alone; the same text keeps the name.
  eng::Session t = table_book();
  EXPECT_FALSE(edit_cells(t, {{"B2", "Region"}, {"B1", "Column2"}}).full_recalc);
  EXPECT_EQ(columns(t), (V{"Column1", "Column2", "Amount"}));
}

TEST(TableHeaders, StructuralEditsVisitEveryHeader) {
  eng::Session s = table_book();
  fixture_sheet(s).tables[0].columns[1].name = "Stale";
  edit_cells(s, {}, true);
  EXPECT_EQ(columns(s), (V{"Column1", "Column2", "Amount"}));
}
