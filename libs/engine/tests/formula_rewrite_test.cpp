#include <gtest/gtest.h>

#include <string>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/formula_rewrite.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/model/cell.hpp"
#include "vorlane/model/style.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;
namespace fx = vorlane::formula;

namespace {

cr::CellRef at(std::string_view a1) { return *cr::parse_cell_a1(a1); }

std::string rename_table(std::string_view text, bool defined_name_exists) {
  const eng::TableRenameContext ctx{"Table1", "Sales", defined_name_exists};
  auto tree = fx::parse_formula(text);
  if (!tree) return "does not parse";
  return fx::formula_to_string(
      fx::rewrite_expr(std::move(*tree), [&](fx::Expr e) { return eng::rename_name_in_expression(std::move(e), ctx); }));
}

eng::PasteContext paste(std::string_view from, std::string_view to, bool move, std::uint64_t target_sheet = 0) {
  eng::PasteContext ctx;
  ctx.is_move = move;
  ctx.source_sheet = 0;
  ctx.target_sheet = target_sheet;
  ctx.source_sheet_name = "Sheet1";
  ctx.source = at(from);
  ctx.target = at(to);
  return ctx;
}

}  // namespace

TEST(FormulaRewrite, SheetRename) {
  struct Case {
    const char* old_name;
    const char* new_name;
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"Sheet1", "Data", "SUM(sheet1!A1:B2)", "SUM(Data!A1:B2)"},
      {"Sheet1", "Data", "Sheet1:Sheet3!A1", "Data:Sheet3!A1"},
      {"Sheet3", "Data", "Sheet1:SHEET3!A1", "Sheet1:Data!A1"},
      {"Sheet1", "My Data", "SUM(sheet1!A1:B2)", "SUM('My Data'!A1:B2)"},
      {"Sheet1", "Data", "Sheet1!Total*2", "Data!Total*2"},
      // Another sheet, and a sheet whose name merely starts like the old one.
      {"Sheet1", "Data", "Sheet2!A1+Sheet10!B1", "Sheet2!A1+Sheet10!B1"},
      // No mention of the sheet: still printed canonically.
      {"Sheet1", "Data", "sum( a1 , 2 )", "SUM(A1,2)"},
      // Text that does not parse survives as it is.
      {"Sheet1", "Data", "SUM((Sheet1!A1", "SUM((Sheet1!A1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::rename_sheet_in_formula(c.old_name, c.new_name, c.text), c.want) << c.text;
}

TEST(FormulaRewrite, TableRename) {
  // (A table name can't look like a cell, so "T1" can't name one.)
  EXPECT_EQ(rename_table("SUM(Table1[Amount])", false), "SUM(Sales[Amount])");
  EXPECT_EQ(rename_table("SUM(TABLE1[[#Headers],[Amount]])", true), "SUM(Sales[[#Headers],[Amount]])");
  EXPECT_EQ(rename_table("Table1", false), "Sales");
  EXPECT_EQ(rename_table("table1", true), "table1");
  EXPECT_EQ(rename_table("Table10+Table1X[A]+Other!Table1", false), "Table10+Table1X[A]+Other!Table1");
}

TEST(FormulaRewrite, PastedFormulas) {
  const mdl::Formula f = mdl::formula_from_text("A1*2");
  struct Case {
    const char* from;
    const char* to;
    bool move;
    std::uint64_t target_sheet;
    const char* want;  // null: no formula
  };
  const Case cases[] = {
      {"B1", "D5", true, 0, "A1*2"},          // cut on the same sheet: references stay
      {"B1", "D5", true, 1, "Sheet1!A1*2"},   // cut to another sheet: they name the source
      {"B1", "D5", false, 0, "C5*2"},         // copy: relative parts move
      {"B1", "D5", false, 1, "C5*2"},
  };
  for (const Case& c : cases) {
    auto out = eng::adjust_pasted_formula(paste(c.from, c.to, c.move, c.target_sheet), &f);
    ASSERT_TRUE(out) << c.to;
    EXPECT_EQ(out->text, c.want);
    ASSERT_TRUE(out->parsed);
    EXPECT_EQ(fx::formula_to_string(*out->parsed), c.want);
  }
  const mdl::Formula a1 = mdl::formula_from_text("A1");
  EXPECT_EQ(eng::adjust_pasted_formula(paste("B2", "B1", false), &a1)->text, "#REF!");
  const mdl::Formula mixed = mdl::formula_from_text("$A$1+A$1+$A1+Sheet2!B2");
  EXPECT_EQ(eng::adjust_pasted_formula(paste("C3", "E4", false), &mixed)->text, "$A$1+C$1+$A2+Sheet2!D3");
  EXPECT_EQ(eng::adjust_pasted_formula(paste("C3", "E4", true, 1), &mixed)->text,
            "Sheet1!$A$1+Sheet1!A$1+Sheet1!$A1+Sheet2!B2");
  // No formula, and formula text that does not parse, give no formula.
  EXPECT_FALSE(eng::adjust_pasted_formula(paste("A1", "B1", false), nullptr));
  const mdl::Formula broken = mdl::formula_from_text("SUM((A1");
  EXPECT_FALSE(eng::adjust_pasted_formula(paste("A1", "B1", false), &broken));
}

TEST(FormulaRewrite, PastedArrayRanges) {
  mdl::Formula f = mdl::formula_from_text("A10:B11*2");
  f.array = *cr::parse_range_a1("A1:B2");
  auto moved = eng::adjust_pasted_formula(paste("A1", "A4", true), &f);
  ASSERT_TRUE(moved && moved->array);
  EXPECT_EQ(cr::write_range_a1(*moved->array), "A4:B5");
  EXPECT_EQ(moved->text, "A10:B11*2");
  // A corner past the last row, or before the first column, drops the range.
  auto off_bottom = eng::adjust_pasted_formula(paste("A1", "A1048576", true), &f);
  ASSERT_TRUE(off_bottom);
  EXPECT_FALSE(off_bottom->array);
  auto off_left = eng::adjust_pasted_formula(paste("B1", "A3", true), &f);
  ASSERT_TRUE(off_left);
  EXPECT_FALSE(off_left->array);
  auto last = eng::adjust_pasted_formula(paste("A1", "XFC1048575", true), &f);
  ASSERT_TRUE(last && last->array);
  EXPECT_EQ(cr::write_range_a1(*last->array), "XFC1048575:XFD1048576");
  // A copy never keeps an array range.
  auto copied = eng::adjust_pasted_formula(paste("A1", "A4", false), &f);
  ASSERT_TRUE(copied);
  EXPECT_FALSE(copied->array);
}

TEST(FormulaRewrite, PastedStyles) {
  mdl::StyleTable source = mdl::style_table_default();
  for (int i = 1; i <= 5; ++i) {
    mdl::Style s = mdl::default_style();
    s.font.size = float(10 + i);
    source.styles.push_back(s);
  }
  mdl::StyleTable target = mdl::style_table_default();
  mdl::Style existing = mdl::default_style();
  existing.font.size = 15;  // equal to source style 5
  const mdl::StyleId existing_id = mdl::style_table_intern(target, existing);

  eng::PasteContext ctx;
  ctx.source_styles = &source;
  const std::size_t before = target.styles.size();
  const mdl::StyleId a = eng::remap_pasted_style(ctx, target, 3);
  const mdl::StyleId b = eng::remap_pasted_style(ctx, target, 5);
  EXPECT_EQ(eng::remap_pasted_style(ctx, target, 3), a);
  EXPECT_EQ(eng::remap_pasted_style(ctx, target, 5), b);
  EXPECT_EQ(b, existing_id);
  EXPECT_EQ(target.styles.size(), before + 1);
  EXPECT_EQ(target.styles[a].font.size, 13.0f);
  // An id past the source table takes its style 0, which the target already has.
  EXPECT_EQ(eng::remap_pasted_style(ctx, target, 99), 0u);
  // Without a source table the default style is interned.
  eng::PasteContext none;
  EXPECT_EQ(eng::remap_pasted_style(none, target, 7), 0u);
  // Ids that already belong to the target pass unchanged.
  eng::PasteContext shared;
  shared.styles_shared = true;
  EXPECT_EQ(eng::remap_pasted_style(shared, target, 42), 42u);
  EXPECT_EQ(target.styles.size(), before + 1);
}
