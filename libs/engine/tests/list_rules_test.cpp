#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/list_rules.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;

namespace {

mdl::DefinedName name(std::string text, std::optional<std::uint64_t> scope) {
  mdl::DefinedName n;
  n.name = std::move(text);
  n.scope = scope;
  return n;
}

// "name@scope" per entry ("name@wb" for the workbook), in order.
std::vector<std::string> names_of(const std::vector<mdl::DefinedName>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(n.name + "@" + (n.scope ? std::to_string(*n.scope) : "wb"));
  return out;
}

cr::RangeRef rng(std::string_view a1) { return *cr::parse_range_a1(a1); }

std::vector<std::string> ranges_of(const std::vector<cr::RangeRef>& r) {
  std::vector<std::string> out;
  for (const auto& x : r) out.push_back(cr::write_range_a1(x));
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(ListRules, DefinedNamesByScope) {
  const std::vector<mdl::DefinedName> base = {name("Total", std::nullopt), name("total", 2), name("Other", 2)};
  struct Case {
    const char* what;
    void (*run)(std::vector<mdl::DefinedName>&);
    Strings left;
  };
  const Case cases[] = {
      {"one scope, workbook", [](auto& n) { eng::remove_defined_name(n, "TOTAL", std::nullopt); },
       {"total@2", "Other@2"}},
      {"one scope, sheet 2", [](auto& n) { eng::remove_defined_name(n, "TOTAL", 2); }, {"Total@wb", "Other@2"}},
      {"one scope, sheet 1", [](auto& n) { eng::remove_defined_name(n, "total", 1); },
       {"Total@wb", "total@2", "Other@2"}},
      {"matching any", [](auto& n) { eng::remove_defined_names_matching(n, "total", eng::NameScopeSelector::any()); },
       {"Other@2"}},
      {"matching workbook",
       [](auto& n) { eng::remove_defined_names_matching(n, "total", eng::NameScopeSelector::workbook()); },
       {"total@2", "Other@2"}},
      {"matching sheet 2",
       [](auto& n) { eng::remove_defined_names_matching(n, "total", eng::NameScopeSelector::sheet_index(2)); },
       {"Total@wb", "Other@2"}},
      {"workbook name", [](auto& n) { eng::remove_workbook_name(n, "tOtAl"); }, {"total@2", "Other@2"}},
      {"scoped to sheet 2", [](auto& n) { eng::remove_names_scoped_to_sheet(n, 2); }, {"Total@wb"}},
      {"equal, exact", [](auto& n) { eng::remove_names_equal(n, "total"); }, {"Total@wb", "Other@2"}},
  };
  for (const Case& c : cases) {
    auto names = base;
    c.run(names);
    EXPECT_EQ(names_of(names), c.left) << c.what;
  }
}

TEST(ListRules, HiddenStoreNames) {
  std::vector<mdl::DefinedName> names = {name("_VX_WATCH", std::nullopt), name("_vx_watch", 1),
                                         name("_vx_watch", std::nullopt)};
  eng::remove_watch_names(names);
  EXPECT_EQ(names_of(names), Strings{"_VX_WATCH@wb"});

  names = {name("_vx_Scenarios", std::nullopt), name("_vx_scenarios", 0), name("_vx_scenarios2", std::nullopt)};
  eng::remove_scenario_store_name(names);
  EXPECT_EQ(names_of(names), (Strings{"_vx_scenarios@0", "_vx_scenarios2@wb"}));

  names = {name("Solver_Opt", 0), name("solver_opt", 1), name("solver_opt", std::nullopt), name("solver", 0),
           name("SOLVER_", 0), name("xsolver_a", 0)};
  eng::remove_solver_names_of_sheet(names, 0);
  EXPECT_EQ(names_of(names), (Strings{"solver_opt@1", "solver_opt@wb", "solver@0", "xsolver_a@0"}));

  std::vector<std::pair<std::string, mdl::Style>> styles = {
      {"Good", {}}, {"GOOD", {}}, {"Goodness", {}}, {"Bad", {}}};
  eng::remove_cell_styles_named(styles, "good");
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0].first, "Goodness");
  EXPECT_EQ(styles[1].first, "Bad");
}

TEST(ListRules, RangesInsideAndIntersecting) {
  std::vector<cr::RangeRef> merges = {rng("B2:C3"), rng("C3:D4"), rng("A1:C3"), rng("E5:F6")};
  bool removed = false;
  eng::remove_ranges_inside(merges, rng("A1:C3"), removed);
  EXPECT_TRUE(removed);
  EXPECT_EQ(ranges_of(merges), (Strings{"C3:D4", "E5:F6"}));
  eng::remove_ranges_inside(merges, rng("A1:A1"), removed);
  EXPECT_TRUE(removed);  // the flag is only ever set
  removed = false;
  eng::remove_ranges_inside(merges, rng("A1:A1"), removed);
  EXPECT_FALSE(removed);

  // Clearing rules: a format on A1:B2 and D1:D5.
  struct Case {
    Strings clear;
    Strings left;  // ranges left; empty: the format is gone
  };
  const Case cases[] = {
      {{"C1:C10"}, {"A1:B2", "D1:D5"}},
      {{"B2"}, {"D1:D5"}},
      {{"B2", "D3"}, {}},
      {{"A1:D1"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<mdl::CondFormat> formats(2);
    formats[0].ranges = {rng("A1:B2"), rng("D1:D5")};
    formats[1].ranges = {rng("Z1")};
    std::vector<cr::RangeRef> cut;
    for (const auto& s : c.clear) cut.push_back(rng(s));
    for (auto& f : formats) eng::remove_ranges_intersecting(f.ranges, cut);
    eng::remove_cond_formats_without_ranges(formats);
    ASSERT_EQ(formats.size(), c.left.empty() ? 1u : 2u) << c.clear[0];
    if (!c.left.empty()) {
      EXPECT_EQ(ranges_of(formats[0].ranges), c.left);
    }
    EXPECT_EQ(ranges_of(formats.back().ranges), Strings{"Z1"});
  }
}

TEST(ListRules, SheetObjectLists) {
  std::vector<mdl::Table> tables(4);
  for (std::size_t i = 0; i < tables.size(); ++i) {
    tables[i].name = "T" + std::to_string(i + 1);
    tables[i].columns = {{"A"}};
  }
  eng::mark_table_deleted(tables[1]);
  tables[3].columns.clear();
  eng::remove_deleted_tables(tables);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].name, "T1");
  EXPECT_EQ(tables[1].name, "T3");

  std::vector<mdl::Image> images = {{1, {}, "Sheet background"}, {2, {}, "sheet background"},
                                    {3, {}, "Sheet background "}, {4, {}, "Logo"}, {4, {}, ""}};
  eng::remove_sheet_background_images(images);
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[0].id, 2u);
  eng::remove_images_by_id(images, 4);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[1].id, 3u);

  std::vector<mdl::Shape> shapes = {{5, {}}, {6, {}}, {5, {}}};
  eng::remove_shapes_by_id(shapes, 5);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].id, 6u);

  std::vector<mdl::Sparkline> sparks = {{{0, 0}}, {{1, 2}}, {{0, 0}}};
  eng::remove_sparklines_at_cell(sparks, {0, 0});
  ASSERT_EQ(sparks.size(), 1u);
  EXPECT_EQ(sparks[0].cell, (cr::CellRef{1, 2}));
}

TEST(ListRules, PivotLists) {
  std::vector<mdl::PivotValue> values = {{"Sales"}, {"Region"}, {"Units"}, {"sales"}};
  std::vector<mdl::PivotFilter> filters = {{"Units", std::nullopt}, {"Date", Strings{"2024"}}};
  const Strings source = {"region", "Units"};
  Strings dropped = {"Month"};  // a row field dropped before
  eng::keep_pivot_values_in_source(values, source, dropped);
  eng::keep_pivot_filters_in_source(filters, source, dropped);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].source_col, "Region");
  EXPECT_EQ(values[1].source_col, "Units");
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(dropped, (Strings{"Month", "Sales", "sales", "Date"}));
  eng::keep_pivot_values_in_source(values, {}, dropped);
  EXPECT_TRUE(values.empty());

  filters = {{"Region", std::nullopt}, {"REGION", Strings{"East"}}, {"Units", std::nullopt}, {"region", std::nullopt}};
  auto f = filters;
  eng::remove_unselected_filters_of_column(f, "Region");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].source_col, "REGION");
  EXPECT_EQ(f[1].source_col, "Units");
  f = filters;
  eng::remove_filters_of_column(f, "region");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].source_col, "Units");

  std::vector<mdl::PivotCalcField> calc = {{"Bonus"}, {"Tax"}, {"BONUS"}};
  eng::remove_calc_fields_named(calc, "bonus");
  ASSERT_EQ(calc.size(), 1u);
  EXPECT_EQ(calc[0].name, "Tax");

  Strings collapsed = {"East", "west", "North", "EAST"};
  eng::remove_texts_in_list_ignore_case(collapsed, Strings{"east", "West"});
  EXPECT_EQ(collapsed, Strings{"North"});
}

TEST(ListRules, PlainLists) {
  Strings paths = {"a.xlsx", "b.xlsx", "A.xlsx", "a.xlsx"};
  eng::remove_equal_strings(paths, "a.xlsx");
  EXPECT_EQ(paths, (Strings{"b.xlsx", "A.xlsx"}));

  Strings words = {"a", "a", "b", "a"};
  eng::dedup_strings(words);
  EXPECT_EQ(words, (Strings{"a", "b", "a"}));

  std::vector<cr::CellRef> cells = {{1, 1}, {2, 2}, {1, 1}, {2, 2}, {0, 7}, {7, 0}};
  eng::dedup_cells_unordered(cells);
  EXPECT_EQ(cells, (std::vector<cr::CellRef>{{1, 1}, {2, 2}, {0, 7}, {7, 0}}));

  std::vector<eng::RowToFit> keys = {{0, 5}, {0, 5}, {1, 5}, {0, 5}};
  eng::dedup_sorted_keys(keys);
  EXPECT_EQ(keys, (std::vector<eng::RowToFit>{{0, 5}, {1, 5}, {0, 5}}));

  Strings empty;
  eng::dedup_strings(empty);
  EXPECT_TRUE(empty.empty());
}
