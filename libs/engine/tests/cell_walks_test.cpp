#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/cell_walks.hpp"
#include "vorlane/engine/table_lists.hpp"
#include "vorlane/model/sheet.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;

namespace {

cr::RangeRef rng(std::string_view a1) { return *cr::parse_range_a1(a1); }

void put(mdl::Sheet& s, std::uint32_t row, std::uint32_t col, double v = 1) {
  mdl::Cell c;
  c.value = cr::Value::number(v);
  mdl::sheet_set_cell(s, row, col, std::move(c));
}

using Positions = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Runs a walk to its end, then checks that it stays ended.
template <class Next>
Positions drain(eng::BandWalk& walk, Next next) {
  Positions out;
  while (auto item = next(walk)) out.emplace_back(item->row, item->col);
  EXPECT_FALSE(next(walk));
  return out;
}

std::vector<std::string> keys_of(const std::vector<eng::CellKey>& keys) {
  std::vector<std::string> out;
  for (const auto& k : keys) out.push_back(std::to_string(k.sheet) + ":" + cr::write_cell_a1({k.row, k.col}));
  return out;
}

}  // namespace

TEST(CellWalks, BandWalkOrderAndWindows) {
  mdl::Sheet s = mdl::sheet_new("S");
  put(s, 64, 3);
  put(s, 64, 1);
  put(s, 65, 0);
  put(s, 70, 9);
  const mdl::BandSlot* slot = s.cells.find_band(1);
  ASSERT_NE(slot, nullptr);
  const mdl::Band& band = *slot->band;

  eng::BandWalk all(band, 1);
  EXPECT_EQ(drain(all, eng::cell_tree_iter_all_next), (Positions{{64, 1}, {64, 3}, {65, 0}, {70, 9}}));
  eng::BandWalk everything(band, 1, {0, 0xFFFFFFFFu}, {0, 0xFFFFFFFFu});
  EXPECT_EQ(drain(everything, eng::cell_tree_iter_next), (Positions{{64, 1}, {64, 3}, {65, 0}, {70, 9}}));

  struct Case {
    eng::LineWindow rows, cols;
    Positions want;
  };
  const Case cases[] = {
      {{0, 200}, {2, 5}, {{64, 3}}},              // a row without a cell in the window yields nothing
      {{65, 70}, {0, 100}, {{65, 0}, {70, 9}}},
      {{66, 69}, {0, 100}, {}},                   // between the stored rows
      {{0, 63}, {0, 100}, {}},                    // before the band
      {{128, 500}, {0, 100}, {}},                 // after it
      {{64, 64}, {1, 1}, {{64, 1}}},
      {{70, 64}, {0, 100}, {}},                   // an empty window
  };
  for (const Case& c : cases) {
    eng::BandWalk w(band, 1, c.rows, c.cols);
    EXPECT_EQ(drain(w, eng::cell_tree_iter_next), c.want) << c.rows.first << ".." << c.rows.last;
  }
}

TEST(CellWalks, MergeKeys) {
  mdl::Sheet s = mdl::sheet_new("S");
  put(s, 0, 2);    // C1
  put(s, 1, 3);    // D2
  put(s, 1, 4);    // E2, outside C1:D2
  put(s, 100, 2);  // another band
  s.spill_ranges[{0, 3}] = rng("D1:D5");
  s.spill_ranges[{9, 0}] = rng("A10:C12");

  std::vector<eng::CellKey> keys;
  eng::collect_chained_pairs(s.cells, rng("A1:B2"), 3, keys);
  eng::collect_cells_intersecting_range(s.spill_ranges, rng("A1:B2"), 3, keys);
  EXPECT_TRUE(keys.empty());

  eng::collect_chained_pairs(s.cells, rng("C1:D2"), 3, keys);
  eng::collect_cells_intersecting_range(s.spill_ranges, rng("C1:D2"), 3, keys);
  EXPECT_EQ(keys_of(keys), (std::vector<std::string>{"3:C1", "3:D2", "3:D1"}));

  keys.clear();
  eng::collect_chained_pairs(s.cells, rng("C:C"), 0, keys);
  eng::collect_cells_intersecting_range(s.spill_ranges, rng("B12"), 0, keys);
  EXPECT_EQ(keys_of(keys), (std::vector<std::string>{"0:C1", "0:C101", "0:A10"}));
}

TEST(CellWalks, Positions) {
  std::map<cr::CellRef, int> spilled = {{{1, 0}, 0}, {{1, 3}, 0}, {{2, 2}, 0}, {{2, 9}, 0}, {{3, 3}, 0}, {{4, 2}, 0}};
  std::vector<cr::CellRef> inside;
  eng::cells_in_range_positions(spilled, rng("C2:D4"), inside);
  EXPECT_EQ(inside, (std::vector<cr::CellRef>{{1, 3}, {2, 2}, {3, 3}}));

  std::vector<cr::CellRef> all = {{0, 0}};
  eng::append_range_walk_positions(rng("C3:D4"), all);
  EXPECT_EQ(all, (std::vector<cr::CellRef>{{0, 0}, {2, 2}, {2, 3}, {3, 2}, {3, 3}}));
  std::vector<cr::CellRef> corner;
  eng::append_range_walk_positions(rng("XFD1048576"), corner);
  EXPECT_EQ(corner, (std::vector<cr::CellRef>{{1048575, 16383}}));
}

TEST(CellWalks, NameIndexesAndFlags) {
  const std::vector<mdl::PivotCalcField> fields = {{"bonus"}, {"Tax"}, {"BONUS"}};
  std::vector<std::size_t> idx;
  eng::collect_name_indexes_ignore_case(std::vector<std::string>{" Bonus\t", "Missing", "tax"}, fields, idx);
  EXPECT_EQ(idx, (std::vector<std::size_t>{0, 1}));
  idx.clear();
  eng::collect_name_indexes_ignore_case(std::vector<std::string>{"Bonus"}, {}, idx);
  EXPECT_TRUE(idx.empty());

  std::vector<std::uint32_t> rows = {4};  // the header row goes first
  const std::vector<std::pair<std::uint32_t, bool>> flags = {{5, true}, {6, false}, {7, true}};
  eng::collect_flagged_ids(flags, rows);
  EXPECT_EQ(rows, (std::vector<std::uint32_t>{4, 5, 7}));
}

TEST(CellWalks, TableListing) {
  mdl::Sheet s = mdl::sheet_new("Data");
  EXPECT_EQ(eng::tables_to_json(s), eng::Json::array());
  mdl::Table header_only;
  header_only.name = "Head";
  header_only.range = rng("A1:C1");
  mdl::Table sales;
  sales.name = "Sales";
  sales.range = rng("A1:C10");
  s.tables = {header_only, sales};
  EXPECT_EQ(eng::tables_to_json(s).dump(),
            R"([{"name":"Head","range":"A1:C1","rows":0,"sheet":"Data"},)"
            R"({"name":"Sales","range":"A1:C10","rows":9,"sheet":"Data"}])");

  std::vector<std::string> names = {"Date", "Amount"};
  const auto copied = eng::table_columns_from_names(names);
  const auto moved = eng::table_columns_from_names(std::move(names));
  ASSERT_EQ(copied.size(), 2u);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(copied[1].name, "Amount");
  EXPECT_EQ(moved[0].name, "Date");
}
