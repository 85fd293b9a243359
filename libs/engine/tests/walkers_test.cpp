// Walks over stored cells, the analysis tools' range helpers and the style
// edits other families call one cell at a time.
#include "edit_test_support.hpp"

#include "vorlane/engine/analysis_ranges.hpp"
#include "vorlane/engine/cell_text.hpp"
#include "vorlane/engine/style_edits.hpp"
#include "vorlane/engine/walkers.hpp"

using namespace edittest;

namespace {

struct Fixture {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sh = mdl::sheet_make_mut(wb.sheets[0]);
  mdl::StyleId style(std::string_view fmt, bool locked = true) {
    mdl::Style st = mdl::style_by_id(wb.styles, 0);
    st.num_fmt = cr::SharedText(fmt);
    st.protection.locked = locked;
    return mdl::style_table_intern(wb.styles, std::move(st));
  }
  void formula(std::string_view a1, std::string_view text, cr::Value v, std::optional<cr::RangeRef> array = {}) {
    mdl::Formula f = mdl::formula_from_text(text);
    f.array = array;
    const auto c = *cr::parse_cell_a1(a1);
    mdl::sheet_set_cell(sh, c.row, c.col, mdl::Cell{std::move(v), cr::make_rc<mdl::Formula>(std::move(f)), 0});
  }
};

TEST(Walkers, WindowWalks) {
  Fixture f;
  const mdl::StyleId box = f.style("checkbox");
  const mdl::StyleId open = f.style("General", false);
  f.formula("B2", "SEQUENCE(2)", cr::Value::error(cr::CellError::Spill));
  put(f.sh, "C2", cr::Value::error(cr::CellError::Spill));
  put(f.sh, "A70", cr::Value::boolean(false), box);
  put(f.sh, "B70", cr::Value::boolean(true));
  put(f.sh, "C70", cr::Value(), open);

  eng::CellWindowWalk spills(f.sh, rng("A1:Z100"));
  auto hit = eng::cell_range_iter_next(spills);
  ASSERT_TRUE(hit);
  EXPECT_EQ(std::pair(hit->row, hit->col), std::pair(1u, 1u));
  EXPECT_FALSE(eng::cell_range_iter_next(spills));
  EXPECT_FALSE(eng::cell_range_iter_next(spills));

  EXPECT_FALSE(eng::has_checked_checkbox(f.wb.styles, f.sh, rng("A1:Z100")));
  put(f.sh, "A70", cr::Value::boolean(true), box);
  EXPECT_TRUE(eng::has_checked_checkbox(f.wb.styles, f.sh, rng("A1:Z100")));
  EXPECT_FALSE(eng::has_checked_checkbox(f.wb.styles, f.sh, rng("B1:Z100")));

  EXPECT_TRUE(eng::has_stored_content(f.sh, rng("A60:A80")));
  EXPECT_FALSE(eng::has_stored_content(f.sh, rng("C60:C80")));  // only a style there
  EXPECT_FALSE(eng::has_locked_cell(f.wb.styles, f.sh, rng("C60:C80")));
  EXPECT_TRUE(eng::has_locked_cell(f.wb.styles, f.sh, rng("B70:C70")));
  f.sh.rows[80].style = 0;
  EXPECT_FALSE(eng::has_locked_cell(f.wb.styles, f.sh, rng("A81:Z81")));

  eng::CellWindowWalk others(f.sh, rng("A70:C70"));
  EXPECT_EQ(eng::next_other_cell(others, *cr::parse_cell_a1("A70")), cr::parse_cell_a1("B70"));
  EXPECT_EQ(eng::next_other_cell(others, *cr::parse_cell_a1("A70")), cr::parse_cell_a1("C70"));
  EXPECT_FALSE(eng::next_other_cell(others, *cr::parse_cell_a1("A70")));
}

TEST(Walkers, WholeSheetCounts) {
  Fixture f;
  const mdl::StyleId bold = f.style("0.00");
  put(f.sh, "A1", num(1));
  put(f.sh, "A2", cr::Value(), bold);
  f.formula("B1", "A1*2", num(2));
  f.formula("B2", "A1*3", cr::Value());
  f.formula("D4", "{1,2}", num(1), rng("D4:E4"));
  f.formula("G1", "1", num(1), rng("G1"));
  EXPECT_EQ(eng::count_formula_cells(f.sh), 4u);
  EXPECT_EQ(eng::count_value_cells(f.sh), 4u);
  const auto formulas = eng::formula_cells(f.sh);
  ASSERT_EQ(formulas.size(), 4u);
  EXPECT_EQ(formulas[0].formula->text, "A1*2");
  EXPECT_TRUE(formulas[0].formula.ptr_eq(mdl::cell_store_get(f.sh.cells, 0, 1)->formula));

  struct Overlap {
    const char* range;
    bool hit;
  };
  for (const Overlap& o : {Overlap{"E5", false}, Overlap{"F3:F4", false}, Overlap{"E4:F9", true},
                           Overlap{"C3:D4", true}, Overlap{"G1", false}}) {
    SCOPED_TRACE(o.range);
    EXPECT_EQ(eng::has_array_formula_overlap(f.sh, rng(o.range)), o.hit);
  }

  const cr::RangeRef only_text[] = {rng("A2:A3")};
  EXPECT_FALSE(eng::ranges_have_number(f.sh, only_text));
  f.sh.spilled_values[*cr::parse_cell_a1("A3")] = num(5);
  EXPECT_TRUE(eng::ranges_have_number(f.sh, only_text));
  const cr::RangeRef uncomputed[] = {rng("B2")};
  EXPECT_FALSE(eng::ranges_have_number(f.sh, uncomputed));
}

TEST(Walkers, FindTextInLists) {
  const std::vector<std::string> first = {"Beta", " Alpha "};
  const std::vector<std::string> second = {"alpha", "Gamma"};
  EXPECT_EQ(eng::find_text_in_lists("alpha", first, second), " Alpha ");
  EXPECT_EQ(eng::find_text_in_lists(" GAMMA", first, second), "Gamma");
  EXPECT_EQ(eng::find_text_in_lists("alphä", first, second), std::nullopt);
}

TEST(AnalysisRanges, TrimAndCheckBoxes) {
  Fixture f;
  put(f.sh, "B3", num(1));
  put(f.sh, "D7", num(1));
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"A:C", "A1:C7"}, Case{"F:H", "F1:F7"}, Case{"2:4", "A2:D4"}, Case{"9:9", "A9:D9"},
                        Case{"B2:C3", "B2:C3"}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(eng::trim_to_used_area(f.sh, rng(c.in)), rng(c.out));
  }
  Fixture empty;
  EXPECT_EQ(eng::trim_to_used_area(empty.sh, rng("C:D")), rng("C1"));

  const mdl::StyleId box = f.style("checkbox");
  put(f.sh, "C5", cr::Value::boolean(true), box);
  const cr::RangeRef whole[] = {rng("A:XFD")};
  const cr::RangeRef outside[] = {rng("E8:Z20"), rng("A1:B9")};
  EXPECT_TRUE(eng::ranges_have_checked_checkbox(whole, f.wb, f.sh));
  EXPECT_FALSE(eng::ranges_have_checked_checkbox(outside, f.wb, f.sh));
  EXPECT_TRUE(eng::is_checkbox_cell(f.wb, f.sh, 4, 2));
  EXPECT_FALSE(eng::is_checkbox_cell(f.wb, f.sh, 2, 1));
}

TEST(StyleEdits, InternAndReuse) {
  mdl::StyleTable table = mdl::style_table_default();
  const mdl::StyleId pct = eng::style_with_number_format_text(table, 0, "0%");
  EXPECT_EQ(mdl::style_by_id(table, pct).num_fmt.view(), "0%");
  EXPECT_EQ(eng::style_with_number_format_text(table, 0, "0%"), pct);  // reused, not added
  EXPECT_EQ(eng::style_with_general_format(table, pct), 0u);
  const mdl::StyleId wrap = eng::style_with_wrap(table, 999);  // past the end reads style 0
  EXPECT_TRUE(mdl::style_by_id(table, wrap).align.wrap);
  EXPECT_EQ(mdl::style_by_id(table, wrap).num_fmt.view(), "General");
  const cr::SharedText code("0.000");
  const mdl::StyleId shared = eng::style_with_number_format(table, wrap, code);
  EXPECT_TRUE(mdl::style_by_id(table, shared).num_fmt.ptr_eq(code));
  EXPECT_TRUE(mdl::style_by_id(table, shared).align.wrap);

  mdl::StyleTable empty;
  EXPECT_EQ(eng::style_with_wrap(empty, 0), 0u);
  EXPECT_EQ(empty.styles.size(), 1u);
}

}  // namespace
