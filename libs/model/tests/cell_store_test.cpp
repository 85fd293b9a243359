#include <gtest/gtest.h>

#include <map>
#include <random>

#include "vorlane/model/cell_store.hpp"

using namespace vorlane::model;
using vorlane::core::CellRef;
using vorlane::core::RangeRef;
using vorlane::core::Value;

namespace {

Cell num(double x, StyleId style = 0) { return Cell{Value::number(x), {}, style}; }
Cell text(std::string_view s) { return Cell{Value::text(s), {}, 0}; }

std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> dump(const CellStore& s) {
  std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> out;
  cell_store_for_each(s, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
    out.emplace_back(r, c, cell.value.is_number() ? cell.value.as_number() : -1);
  });
  return out;
}

RangeRef range(std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2) {
  return RangeRef{{r1, c1}, {r2, c2}};
}

}  // namespace

TEST(CellStore, EmptyCellsAreNeverStored) {
  CellStore s;
  cell_store_set(s, 5, 5, Cell{});
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.len(), 0u);

  cell_store_set(s, 5, 5, num(1));
  cell_store_set(s, 100, 2, num(2));
  EXPECT_EQ(s.len(), 2u);
  EXPECT_EQ(cell_store_bounds(s), range(5, 2, 100, 5));
  cell_store_set(s, 100, 2, Cell{});  // removes it, with its row and band
  EXPECT_EQ(s.len(), 1u);
  EXPECT_EQ(s.bands().size(), 1u);
  EXPECT_EQ(cell_store_bounds(s), range(5, 5, 5, 5));
  cell_store_set(s, 5, 5, Cell{});
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(cell_store_bounds(s), std::nullopt);
}

TEST(CellStore, StyleOnlyCellIsStoredWithoutContent) {
  CellStore s;
  cell_store_set(s, 0, 0, Cell{Value(), {}, 5});
  ASSERT_NE(cell_store_get(s, 0, 0), nullptr);
  EXPECT_EQ(cell_store_get(s, 0, 0)->style, 5u);
  EXPECT_FALSE(cell_store_has_content(s, 0, 0));
  cell_store_set(s, 0, 1, num(0));
  EXPECT_TRUE(cell_store_has_content(s, 0, 1));
  cell_store_set(s, 0, 2, Cell{Value(), vorlane::core::make_rc<Formula>(formula_from_text("A1")), 0});
  EXPECT_TRUE(cell_store_has_content(s, 0, 2));
  EXPECT_FALSE(cell_store_has_content(s, 9, 9));
}

TEST(CellStore, ReplaceKeepsLength) {
  CellStore s;
  cell_store_set(s, 3, 3, num(1));
  cell_store_set(s, 3, 3, num(2));
  EXPECT_EQ(s.len(), 1u);
  EXPECT_EQ(cell_store_get(s, 3, 3)->value.as_number(), 2);
  auto removed = cell_store_remove(s, 3, 3);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->value.as_number(), 2);
  EXPECT_FALSE(cell_store_remove(s, 3, 3));
  EXPECT_EQ(s.len(), 0u);
}

// A random sequence of writes checked against a plain ordered map.
TEST(CellStore, MatchesReferenceMap) {
  std::mt19937 rng(42);
  CellStore s;
  std::map<std::pair<std::uint32_t, std::uint32_t>, double> ref;
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t r = rng() % 400, c = rng() % 40;
    if (rng() % 4 == 0) {
      cell_store_set(s, r, c, Cell{});
      ref.erase({r, c});
    } else {
      const double v = double(rng() % 1000);
      cell_store_set(s, r, c, num(v));
      ref[{r, c}] = v;
    }
  }
  ASSERT_EQ(s.len(), ref.size());
  std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> expect;
  for (auto& [k, v] : ref) expect.emplace_back(k.first, k.second, v);
  EXPECT_EQ(dump(s), expect);

  // Range visits and the iterator agree with a filter of the reference.
  const RangeRef area = range(70, 5, 200, 17);
  std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> want, by_visit, by_iter;
  for (auto& [k, v] : ref)
    if (area.contains({k.first, k.second})) want.emplace_back(k.first, k.second, v);
  cell_store_for_each_in(s, area, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
    by_visit.emplace_back(r, c, cell.value.as_number());
  });
  for (CellItem it : cell_store_range_iter(s, area)) by_iter.emplace_back(it.row, it.col, it.cell.value.as_number());
  EXPECT_EQ(by_visit, want);
  EXPECT_EQ(by_iter, want);

  // Row slices.
  auto row = cell_store_row_cells(s, 100, 10, 30);
  for (const CellEntry& e : row) {
    EXPECT_GE(e.col, 10u);
    EXPECT_LE(e.col, 30u);
    EXPECT_EQ(e.value.as_number(), (ref.at({100, e.col})));
  }
  std::size_t n = 0;
  for (auto& [k, v] : ref) n += k.first == 100 && k.second >= 10 && k.second <= 30;
  EXPECT_EQ(row.size(), n);
}

TEST(CellStore, VisitorCanStop) {
  CellStore s;
  for (std::uint32_t r = 0; r < 10; ++r) cell_store_set(s, r, 0, num(r));
  int seen = 0;
  EXPECT_FALSE(cell_store_for_each(s, [&](std::uint32_t, std::uint32_t, const Cell&) { return ++seen < 3; }));
  EXPECT_EQ(seen, 3);
}

TEST(CellStore, TakeRange) {
  CellStore s;
  for (std::uint32_t r = 60; r < 70; ++r)
    for (std::uint32_t c = 0; c < 5; ++c) cell_store_set(s, r, c, num(r * 10 + c));
  auto taken = cell_store_take_range(s, range(62, 1, 66, 2));
  ASSERT_EQ(taken.size(), 10u);
  EXPECT_EQ(taken.front().row, 62u);
  EXPECT_EQ(taken.front().col, 1u);
  EXPECT_EQ(taken[1].col, 2u);
  EXPECT_EQ(taken.back().row, 66u);
  EXPECT_EQ(taken.back().cell.value.as_number(), 662);
  EXPECT_EQ(s.len(), 40u);
  EXPECT_EQ(cell_store_get(s, 64, 1), nullptr);
  EXPECT_NE(cell_store_get(s, 64, 3), nullptr);
}

TEST(CellStore, ShiftRowsDropsCellsPastTheLastRow) {
  CellStore s;
  cell_store_set(s, 9, 0, num(9));
  cell_store_set(s, 10, 0, num(10));
  cell_store_set(s, 1048574, 0, num(1));
  cell_store_shift_rows(s, 10, 3);
  EXPECT_EQ(dump(s), (decltype(dump(s)){{9, 0, 9}, {13, 0, 10}}));
  EXPECT_EQ(s.len(), 2u);
}

TEST(CellStore, ShiftRowsAcrossBandsMatchesCellByCellMove) {
  std::mt19937 rng(7);
  for (std::int64_t n : {1, 63, 64, 65, 200}) {
    for (std::uint32_t at : {0u, 5u, 64u, 100u}) {
      CellStore s;
      std::map<std::pair<std::uint32_t, std::uint32_t>, double> ref;
      for (int i = 0; i < 500; ++i) {
        const std::uint32_t r = rng() % 300, c = rng() % 8;
        cell_store_set(s, r, c, num(i));
        ref[{r, c}] = i;
      }
      CellStore before = s;
      cell_store_shift_rows(s, at, n);
      std::map<std::pair<std::uint32_t, std::uint32_t>, double> want;
      for (auto& [k, v] : ref) want[{k.first >= at ? k.first + std::uint32_t(n) : k.first, k.second}] = v;
      std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> expect;
      for (auto& [k, v] : want) expect.emplace_back(k.first, k.second, v);
      ASSERT_EQ(dump(s), expect) << "at " << at << " n " << n;
      ASSERT_EQ(s.len(), expect.size());
      // The store it was copied from is untouched.
      ASSERT_EQ(before.len(), ref.size());
    }
  }
}

TEST(CellStore, ShiftRowsUpOverwritesWhereCellsLand) {
  CellStore s;
  cell_store_set(s, 3, 0, num(3));
  cell_store_set(s, 3, 1, num(31));
  cell_store_set(s, 5, 1, num(5));
  cell_store_set(s, 70, 2, num(70));
  cell_store_shift_rows(s, 5, -2);
  EXPECT_EQ(dump(s), (decltype(dump(s)){{3, 0, 3}, {3, 1, 5}, {68, 2, 70}}));
  EXPECT_EQ(s.len(), 3u);
}

TEST(CellStore, ShiftCols) {
  CellStore s;
  cell_store_set(s, 0, 2, num(2));
  cell_store_set(s, 0, 3, num(3));
  cell_store_set(s, 0, 16383, num(9));
  cell_store_set(s, 200, 5, num(5));
  cell_store_shift_cols(s, 3, 2);
  EXPECT_EQ(dump(s), (decltype(dump(s)){{0, 2, 2}, {0, 5, 3}, {200, 7, 5}}));
  EXPECT_EQ(s.len(), 3u);
  cell_store_shift_cols(s, 5, -3);  // lands on column 2
  EXPECT_EQ(dump(s), (decltype(dump(s)){{0, 2, 3}, {200, 4, 5}}));
  EXPECT_EQ(s.len(), 2u);
}

TEST(CellStore, ShiftColsInRows) {
  CellStore s;
  for (std::uint32_t r = 0; r <= 6; ++r) {
    cell_store_set(s, r, 2, num(r * 100 + 2));
    cell_store_set(s, r, 3, num(r * 100 + 3));
    cell_store_set(s, r, 16383, num(r * 100 + 99));
  }
  cell_store_shift_cols_in_rows(s, 5, 2, 3, 1);
  for (std::uint32_t r = 0; r <= 6; ++r) {
    const bool moved = r >= 2 && r <= 5;
    SCOPED_TRACE(r);
    EXPECT_EQ(cell_store_get(s, r, 2)->value.as_number(), r * 100 + 2);
    if (moved) {
      EXPECT_EQ(cell_store_get(s, r, 3), nullptr);
      EXPECT_EQ(cell_store_get(s, r, 4)->value.as_number(), r * 100 + 3);
      EXPECT_EQ(cell_store_get(s, r, 16383), nullptr);
    } else {
      EXPECT_EQ(cell_store_get(s, r, 3)->value.as_number(), r * 100 + 3);
      EXPECT_NE(cell_store_get(s, r, 16383), nullptr);
    }
  }
  EXPECT_EQ(s.len(), 7u * 3 - 4);
}

TEST(CellStore, ShiftRowsInCols) {
  CellStore s;
  for (std::uint32_t c = 0; c < 4; ++c) {
    cell_store_set(s, 1, c, num(c));
    cell_store_set(s, 4, c, num(40 + c));
    cell_store_set(s, 1048575, c, num(99));
  }
  cell_store_shift_rows_in_cols(s, 2, 1, 2, 3);  // columns B:C from row 3 down
  EXPECT_EQ(cell_store_get(s, 4, 0)->value.as_number(), 40);
  EXPECT_EQ(cell_store_get(s, 4, 1), nullptr);
  EXPECT_EQ(cell_store_get(s, 7, 1)->value.as_number(), 41);
  EXPECT_EQ(cell_store_get(s, 7, 2)->value.as_number(), 42);
  EXPECT_EQ(cell_store_get(s, 1, 2)->value.as_number(), 2);
  EXPECT_EQ(cell_store_get(s, 1048575, 1), nullptr);
  EXPECT_NE(cell_store_get(s, 1048575, 3), nullptr);
  EXPECT_EQ(s.len(), 10u);
}

// ---------------------------------------------------------------- copy on write

TEST(CellStoreCow, OneEditCopiesExactlyOneBand) {
  CellStore s;
  for (std::uint32_t r = 0; r < 640; ++r)
    for (std::uint32_t c = 0; c < 4; ++c) cell_store_set(s, r, c, num(r * 4 + c));
  ASSERT_EQ(s.bands().size(), 10u);
  const CellStore snapshot = s;
  for (std::size_t i = 0; i < 10; ++i) ASSERT_TRUE(s.bands()[i].band.ptr_eq(snapshot.bands()[i].band));

  cell_store_set(s, 130, 1, num(-1));  // band 2
  std::size_t shared = 0;
  for (std::size_t i = 0; i < 10; ++i) shared += s.bands()[i].band.ptr_eq(snapshot.bands()[i].band);
  EXPECT_EQ(shared, 9u);
  EXPECT_FALSE(s.bands()[2].band.ptr_eq(snapshot.bands()[2].band));
  EXPECT_EQ(snapshot.bands()[2].band.use_count(), 1u);
  EXPECT_EQ(cell_store_get(snapshot, 130, 1)->value.as_number(), 130 * 4 + 1);
  EXPECT_EQ(cell_store_get(s, 130, 1)->value.as_number(), -1);

  // A second edit in the now private band copies nothing.
  const Band* own = s.bands()[2].band.get();
  cell_store_set(s, 131, 1, num(-2));
  EXPECT_EQ(s.bands()[2].band.get(), own);

  EXPECT_EQ(cell_store_diff(snapshot, s), (std::vector<CellRef>{{130, 1}, {131, 1}}));
}

TEST(CellStoreCow, MissesNeverCopy) {
  CellStore s;
  cell_store_set(s, 10, 10, num(1));
  const CellStore snapshot = s;
  EXPECT_FALSE(cell_store_remove(s, 10, 11));
  EXPECT_EQ(cell_store_get_mut(s, 11, 10), nullptr);
  cell_store_take_range(s, range(0, 0, 9, 100));
  cell_store_shift_cols_in_rows(s, 0, 63, 11, 1);
  EXPECT_TRUE(s.bands()[0].band.ptr_eq(snapshot.bands()[0].band));

  Cell* c = cell_store_get_mut(s, 10, 10);
  ASSERT_NE(c, nullptr);
  c->value = Value::number(2);
  EXPECT_FALSE(s.bands()[0].band.ptr_eq(snapshot.bands()[0].band));
  EXPECT_EQ(cell_store_get(snapshot, 10, 10)->value.as_number(), 1);
}

TEST(CellStoreCow, CopiedBandSharesPayloads) {
  CellStore s;
  cell_store_set(s, 0, 0, text("shared words"));
  auto f = vorlane::core::make_rc<Formula>(formula_from_text("1+1"));
  cell_store_set(s, 0, 1, Cell{Value::number(2), f, 3});
  const CellStore snapshot = s;
  cell_store_set(s, 1, 0, num(1));  // copies band 0
  ASSERT_FALSE(s.bands()[0].band.ptr_eq(snapshot.bands()[0].band));
  EXPECT_TRUE(cell_store_get(s, 0, 0)->value.shared_text().ptr_eq(cell_store_get(snapshot, 0, 0)->value.shared_text()));
  EXPECT_TRUE(cell_store_get(s, 0, 1)->formula.ptr_eq(f));
  EXPECT_EQ(f.use_count(), 3u);
}

TEST(CellStoreCow, ShiftOfSharedStoreLeavesSnapshot) {
  CellStore s;
  for (std::uint32_t r = 0; r < 300; ++r) cell_store_set(s, r, 0, num(r));
  const CellStore snapshot = s;
  const auto before = dump(snapshot);
  cell_store_shift_rows(s, 100, 1);
  cell_store_shift_cols(s, 0, 2);
  EXPECT_EQ(dump(snapshot), before);
  EXPECT_EQ(cell_store_get(s, 101, 2)->value.as_number(), 100);
  EXPECT_EQ(s.len(), 300u);
}

// ---------------------------------------------------------------- changed cells

TEST(CellStoreDiff, SharedStoresDifferNowhere) {
  CellStore s;
  for (std::uint32_t r = 0; r < 1000; ++r) cell_store_set(s, r, r % 7, num(r));
  // NaN is unequal to itself: a band that were compared cell by cell would report it.
  cell_store_set(s, 500, 3, num(std::numeric_limits<double>::quiet_NaN()));
  const CellStore copy = s;
  EXPECT_TRUE(cell_store_diff(s, copy).empty());
  CellStore edited = s;
  cell_store_set(edited, 0, 0, num(0));
  EXPECT_TRUE(cell_store_diff(s, edited).empty());
}

TEST(CellStoreDiff, WhatCountsAsAChange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CellStore a;
  cell_store_set(a, 0, 0, num(1));
  cell_store_set(a, 0, 1, num(0.0));
  cell_store_set(a, 0, 2, num(nan));
  cell_store_set(a, 0, 3, num(5));
  cell_store_set(a, 0, 4, text("x"));
  cell_store_set(a, 10, 0, num(7));  // removed below
  CellStore b = a;
  cell_store_set(b, 0, 0, num(1));     // set again to an equal value
  cell_store_set(b, 0, 1, num(-0.0));  // 0 and -0 are equal
  cell_store_set(b, 0, 2, num(nan));   // NaN never is
  cell_store_set(b, 0, 3, num(5, 4));  // a style change alone
  cell_store_set(b, 0, 4, text("x"));  // same text, new allocation
  cell_store_remove(b, 10, 0);
  cell_store_set(b, 2, 0, num(1));  // added above the removed one
  EXPECT_EQ(cell_store_diff(a, b), (std::vector<CellRef>{{0, 2}, {0, 3}, {10, 0}, {2, 0}}));
}

TEST(CellStoreDiff, BandsPresentOnOneSide) {
  CellStore a, b;
  cell_store_set(a, 200, 1, num(1));
  cell_store_set(b, 5, 1, num(1));
  cell_store_set(b, 300, 1, num(1));
  EXPECT_EQ(cell_store_diff(a, b), (std::vector<CellRef>{{5, 1}, {200, 1}, {300, 1}}));
}

TEST(CellEq, Formulas) {
  auto f1 = vorlane::core::make_rc<Formula>(formula_from_text("A1+1"));
  auto f2 = vorlane::core::make_rc<Formula>(formula_from_text("A1+1"));
  Formula array = formula_from_text("A1+1");
  array.array = RangeRef{{0, 0}, {1, 1}};
  auto f3 = vorlane::core::make_rc<Formula>(array);
  EXPECT_TRUE(cell_eq(Cell{Value(), f1, 0}, Cell{Value(), f2, 0}));
  EXPECT_FALSE(cell_eq(Cell{Value(), f1, 0}, Cell{Value(), f3, 0}));
  EXPECT_FALSE(cell_eq(Cell{Value(), f1, 0}, Cell{Value(), {}, 0}));
}
