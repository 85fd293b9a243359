// The dependency graph, its range indexes and the dependents queries.
#include <gtest/gtest.h>

#include <algorithm>

#include "recalc_test_support.hpp"
#include "vorlane/calc/dependency_graph.hpp"

namespace vorlane::calc::testing {
namespace {

struct Span {
  std::uint32_t first_row, last_row, id;
  friend auto operator<=>(const Span&, const Span&) = default;
};

std::vector<std::uint32_t> overlapping(IntervalIndex<Span>& index, std::uint32_t lo, std::uint32_t hi) {
  std::vector<std::uint32_t> out;
  index.query_overlaps(lo, hi, [&](const Span& s) { out.push_back(s.id); });
  return out;
}

TEST(IntervalIndex, RebuildThresholds) {
  IntervalIndex<Span> index;
  for (std::uint32_t i = 0; i < 32; ++i) index.insert({i, i, i});
  EXPECT_FALSE(index.needs_rebuild());
  index.insert({32, 32, 32});
  EXPECT_TRUE(index.needs_rebuild());

  IntervalIndex<Span> big;
  for (std::uint32_t i = 0; i < 100; ++i) big.insert({i, i + 1, i});
  big.rebuild_index();
  for (std::uint32_t i = 0; i < 50; ++i) big.remove({i, i + 1, i});
  EXPECT_FALSE(big.needs_rebuild());
  big.remove({50, 51, 50});
  EXPECT_TRUE(big.needs_rebuild());
  big.rebuild_index();
  EXPECT_EQ(big.sorted_size(), 49u);
  EXPECT_EQ(big.removed_count(), 0u);
}

TEST(IntervalIndex, TreeShapeAfterRebuild) {
  IntervalIndex<Span> five;
  for (std::uint32_t i = 0; i < 5; ++i) five.insert({i, 10 + i, i});
  five.rebuild_index();
  ASSERT_EQ(five.max_end().size(), 16u);
  for (std::size_t k = 13; k < 16; ++k) EXPECT_EQ(five.max_end()[k], 0u);
  EXPECT_EQ(five.max_end()[1], 14u);
  IntervalIndex<Span> one;
  one.insert({3, 9, 0});
  one.rebuild_index();
  ASSERT_EQ(one.max_end().size(), 2u);
  EXPECT_EQ(one.max_end()[1], 9u);
}

TEST(IntervalIndex, PendingAndRemovalMarks) {
  IntervalIndex<Span> index;
  for (std::uint32_t i = 0; i < 8; ++i) index.insert({i * 10, i * 10 + 5, i});
  index.rebuild_index();
  index.insert({100, 200, 99});
  index.remove({100, 200, 99});  // inserted and removed before a rebuild: invisible
  EXPECT_EQ(index.pending_size(), 0u);
  index.remove({20, 25, 2});
  EXPECT_EQ(index.removed_count(), 1u);
  index.insert({20, 25, 2});  // back again: the mark is cleared, nothing pending
  EXPECT_EQ(index.removed_count(), 0u);
  EXPECT_EQ(index.pending_size(), 0u);
  index.insert({0, 1000, 50});
  // Pending entries first, then sorted ones by position.
  EXPECT_EQ(overlapping(index, 0, 30), (std::vector<std::uint32_t>{50, 0, 1, 2, 3}));
  EXPECT_EQ(overlapping(index, 22, 22), (std::vector<std::uint32_t>{50, 2}));
  index.remove({30, 35, 3});
  EXPECT_EQ(overlapping(index, 31, 31), (std::vector<std::uint32_t>{50}));
  IntervalIndex<Span> late;
  for (std::uint32_t i = 0; i < 4; ++i) late.insert({100 + i, 200, i});
  late.rebuild_index();
  late.insert({0, 5, 9});
  EXPECT_EQ(overlapping(late, 0, 50), (std::vector<std::uint32_t>{9}));  // hi below every sorted first row
}

TEST(IntervalIndex, MatchesABruteForceScan) {
  IntervalIndex<Span> index;
  std::vector<Span> live;
  std::uint64_t x = 12345;
  auto rnd = [&](std::uint32_t n) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return std::uint32_t(x % n);
  };
  for (int step = 0; step < 3000; ++step) {
    const std::uint32_t a = rnd(1000), b = a + rnd(50);
    const Span s{a, b, std::uint32_t(step % 97)};
    if (rnd(3) == 0 && !live.empty()) {
      const Span gone = live[rnd(std::uint32_t(live.size()))];
      index.remove(gone);
      live.erase(std::find(live.begin(), live.end(), gone));
    } else if (std::find(live.begin(), live.end(), s) == live.end()) {
      index.insert(s);
      live.push_back(s);
    }
    if (index.needs_rebuild()) index.rebuild_index();
    if (step % 100 == 0) {
      const std::uint32_t lo = rnd(1000), hi = lo + rnd(30);
      std::vector<std::uint32_t> want;
      std::vector<Span> sorted = live;
      std::sort(sorted.begin(), sorted.end());
      for (const Span& e : sorted)
        if (e.first_row <= hi && e.last_row >= lo) want.push_back(e.id);
      std::vector<std::uint32_t> got = overlapping(index, lo, hi);
      std::sort(want.begin(), want.end());
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, want) << step;
    }
  }
}

std::vector<CellKey> sorted_dependents(DependencyGraph& g, std::string_view a1, std::uint64_t sheet = 0) {
  std::vector<CellKey> out;
  const CellKey k = key(a1, sheet);
  cell_dependents(g, k.sheet, k.row, k.col, out);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Graph, SplittingReferences) {
  auto split = [](const char* a1) {
    return split_references({Area{*core::parse_range_a1(a1), 0}});
  };
  EXPECT_EQ(split("A1:BL10").column_spans.size(), 64u);
  EXPECT_TRUE(split("A1:BL10").wide_ranges.empty());
  EXPECT_EQ(split("A1:BM10").wide_ranges.size(), 1u);
  EXPECT_TRUE(split("A1:BM10").column_spans.empty());
  const auto row = split_references({Area{{{0, 0}, {0, core::kMaxCol}}, 0}});
  ASSERT_EQ(row.wide_ranges.size(), 1u);
  EXPECT_EQ(row.wide_ranges[0].last_row, 0u);
  const auto col = split_references({Area{{{0, 0}, {core::kMaxRow, 0}}, 0}});
  ASSERT_EQ(col.column_spans.size(), 1u);
  EXPECT_EQ(col.column_spans[0].last_row, core::kMaxRow);
  const auto dup = split_references({Area{{{0, 0}, {0, 0}}, 0}, Area{{{0, 0}, {0, 0}}, 0}});
  EXPECT_EQ(dup.cells.size(), 1u);
}

TEST(Graph, EdgesOfFormulas) {
  model::Workbook wb = book({{"B1", "=A1+A1"},
                             {"C1", "=Sheet2:Sheet4!B2"},
                             {"D1", "=Nosuch!A1"},
                             {"E1", "=Rate*2"},
                             {"F1", "=A1+SUM(A1:A10)"},
                             {"G1", "=SUM(A1:CZ1)"}},
                            4);
  DependencyGraph g;
  rebuild_dependency_graph(g, wb);
  EXPECT_EQ(cell_precedent_refs(g, key("B1")).size(), 2u);
  EXPECT_EQ(g.cell_edges.find(key("A1"))->empty(), false);
  EXPECT_EQ(sorted_dependents(g, "B2", 1), (std::vector<CellKey>{key("C1")}));
  EXPECT_EQ(sorted_dependents(g, "B2", 3), (std::vector<CellKey>{key("C1")}));
  EXPECT_TRUE(sorted_dependents(g, "B2", 0).empty());
  EXPECT_FALSE(g.volatile_formulas.contains(key("D1")));
  EXPECT_TRUE(cell_precedent_refs(g, key("D1")).empty());
  EXPECT_TRUE(g.volatile_formulas.contains(key("E1")));
  EXPECT_TRUE(cell_precedent_refs(g, key("E1")).empty());
  // =A1+SUM(A1:A10) is found twice for A1: the single-cell edge and the column span.
  const auto a1 = sorted_dependents(g, "A1");
  EXPECT_EQ(std::count(a1.begin(), a1.end(), key("F1")), 2);
  EXPECT_EQ(std::count(a1.begin(), a1.end(), key("B1")), 1);  // =A1+A1: one edge
  EXPECT_EQ(sorted_dependents(g, "CZ1"), (std::vector<CellKey>{key("G1")}));
  EXPECT_TRUE(sorted_dependents(g, "DA1").empty());
  EXPECT_TRUE(cell_precedent_refs(g, key("Z9")).empty());
}

TEST(Graph, ReplacingAndRemovingFormulas) {
  model::Workbook wb = book({{"B1", "=A1"}, {"C1", "=SUM(D1:D5)"}});
  DependencyGraph g;
  rebuild_dependency_graph(g, wb);
  ASSERT_TRUE(g.cell_edges.contains(key("A1")));
  put(wb, "B1", "=A2");
  set_formula_edges(g, key("B1"), *gather_formula_deps(wb, 0, *model::cell_store_get(wb.sheets[0]->cells, 0, 1)->formula));
  flush_range_indexes(g);
  EXPECT_FALSE(g.cell_edges.contains(key("A1")));
  EXPECT_EQ(sorted_dependents(g, "A2"), (std::vector<CellKey>{key("B1")}));
  ASSERT_TRUE(g.column_spans.contains({0, 3}));
  remove_formula_edges(g, key("C1"));
  flush_range_indexes(g);
  EXPECT_FALSE(g.column_spans.contains({0, 3}));  // its only entry gone: the index is dropped
  remove_formula_edges(g, key("Z1"));                // not a formula: nothing happens
  EXPECT_EQ(g.formula_deps.size(), 1u);
  model::Workbook none;
  rebuild_dependency_graph(g, none);
  EXPECT_TRUE(g.formula_deps.empty());
}

TEST(Graph, RangeDependentsProbeOrScan) {
  model::Workbook wb = book({{"Z1", "=BL64"}, {"Z2", "=BL65"}, {"Z3", "=A7"}, {"Z4", "=SUM(A5:C5)"},
                             {"Z5", "=SUM(A1:CZ3)"}});
  DependencyGraph g;
  rebuild_dependency_graph(g, wb);
  auto found = [&](const char* a1) {
    std::vector<CellKey> out;
    range_dependents(g, 0, *core::parse_range_a1(a1), out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  EXPECT_EQ(found("A1:BL64"), (std::vector<CellKey>{key("Z1"), key("Z3"), key("Z4"), key("Z5")}));  // probes 4096 cells
  EXPECT_EQ(found("A1:BL65"), (std::vector<CellKey>{key("Z1"), key("Z2"), key("Z3"), key("Z4"), key("Z5")}));  // scans
  EXPECT_EQ(found("A1:A1048576"), (std::vector<CellKey>{key("Z3"), key("Z4"), key("Z5")}));
  EXPECT_EQ(found("DA1:DB9"), std::vector<CellKey>{});
}

TEST(Graph, DependentsClosure) {
  model::Workbook wb = book({{"B1", "=A1"}, {"C1", "=B1"}, {"E5", "=F5"}, {"F5", "=E5"}, {"D1", "=NOW()"},
                             {"E1", "=D1"}, {"X1", "=Y1"}});
  DependencyGraph g;
  rebuild_dependency_graph(g, wb);
  auto closure = [&](std::vector<CellKey> seeds) {
    auto out = dependents_closure(g, seeds);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(closure({key("A1")}), (std::vector<CellKey>{key("B1"), key("C1"), key("D1"), key("E1")}));
  EXPECT_EQ(closure({key("E5")}), (std::vector<CellKey>{key("D1"), key("E1"), key("E5"), key("F5")}));
  EXPECT_EQ(closure({}), (std::vector<CellKey>{key("D1"), key("E1")}));
}

}  // namespace
}  // namespace vorlane::calc::testing
