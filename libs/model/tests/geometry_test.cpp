#include <gtest/gtest.h>

#include "vorlane/model/geometry.hpp"
#include "vorlane/model/sheet.hpp"

using namespace vorlane::model;
using vorlane::core::RangeRef;

namespace {
LineInfo sized(float size) {
  LineInfo l;
  l.size = size;
  return l;
}
LineInfo hidden() {
  LineInfo l;
  l.hidden = true;
  return l;
}
LineInfo level(std::uint8_t lv, bool hide = false) {
  LineInfo l;
  l.outline = lv;
  l.hidden = hide;
  return l;
}
}  // namespace

TEST(Geometry, DefaultsOnly) {
  Sheet s = sheet_new("S");
  EXPECT_EQ(sheet_row_offset(s, 10), 200);
  EXPECT_EQ(sheet_col_offset(s, 3), 192);
  EXPECT_EQ(sheet_row_height(s, 10), 20.0f);
  EXPECT_EQ(line_index_at_offset(199.9, 20, s.rows, 1048576), 9u);
  EXPECT_EQ(line_index_at_offset(200, 20, s.rows, 1048576), 10u);
  EXPECT_EQ(line_index_at_offset(0, 20, s.rows, 1048576), 0u);
  EXPECT_EQ(line_index_at_offset(-5, 20, s.rows, 1048576), 0u);
  EXPECT_EQ(line_index_at_offset(1e12, 20, s.rows, 1048576), 1048575u);
  EXPECT_EQ(line_index_at_offset(1e12, 64, s.cols, 16384), 16383u);
}

TEST(Geometry, RecordsAndHiddenLines) {
  Sheet s = sheet_new("S");
  s.rows[2] = sized(50);
  s.rows[4] = hidden();
  const double offsets[] = {0, 20, 40, 90, 110, 110, 130};
  for (std::uint32_t r = 0; r < 7; ++r) EXPECT_EQ(sheet_row_offset(s, r), offsets[r]) << r;
  EXPECT_EQ(sheet_row_height(s, 2), 50.0f);
  EXPECT_EQ(sheet_row_height(s, 4), 0.0f);
  EXPECT_TRUE(sheet_row_hidden(s, 4));
  EXPECT_FALSE(sheet_row_hidden(s, 2));

  const LineOffsetTable table = line_offset_table(s.rows, 20, 1048576);
  ASSERT_EQ(table.entries.size(), 2u);
  EXPECT_EQ(table.entries[1].offset, 110);
  EXPECT_EQ(table.entries[1].size, 0);
  // The table answers exactly what the walk answers.
  for (double pos : {-1.0, 0.0, 19.9, 20.0, 40.0, 89.9, 90.0, 95.0, 109.9, 110.0, 129.9, 130.0, 5e7, 1e12}) {
    EXPECT_EQ(table.index_at(pos), line_index_at_offset(pos, 20, s.rows, 1048576)) << pos;
  }
  EXPECT_EQ(line_index_at_offset(95, 20, s.rows, 1048576), 3u);
  EXPECT_EQ(line_index_at_offset(110, 20, s.rows, 1048576), 5u);
  for (std::uint32_t r : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 1000u}) EXPECT_EQ(table.offset_of(r), sheet_row_offset(s, r)) << r;
}

TEST(Geometry, NonPositiveDefault) {
  LineMap m;
  m[1] = sized(10);
  EXPECT_EQ(line_index_at_offset(5, 0, m, 100), 1u);
  EXPECT_EQ(line_index_at_offset(50, 0, m, 100), 2u);
  EXPECT_EQ(line_offset_table(m, 0, 100).index_at(50), 2u);
}

TEST(Outline, Groups) {
  LineMap m;
  for (std::uint32_t r = 2; r <= 5; ++r) m[r] = level(r == 3 || r == 4 ? 2 : 1);
  m[7] = level(1);
  m[8] = LineInfo{};  // outline 0: ignored
  const std::vector<OutlineGroup> want = {{3, 4, 2, false}, {2, 5, 1, false}, {7, 7, 1, false}};
  EXPECT_EQ(outline_groups(m), want);
  EXPECT_EQ(max_outline_level(m), 2);
  EXPECT_EQ(max_outline_level(LineMap{}), 0);
  EXPECT_TRUE(outline_groups(LineMap{}).empty());
}

TEST(Outline, HiddenAndDeepLevels) {
  LineMap m;
  m[0] = level(1, true);
  m[1] = level(1, true);
  m[5] = level(9, true);
  m[6] = level(9, false);
  const std::vector<OutlineGroup> got = outline_groups(m);
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[0], (OutlineGroup{0, 1, 1, true}));
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(got[std::size_t(i)], (OutlineGroup{5, 6, std::uint8_t(8 - i), false}));
  EXPECT_EQ(max_outline_level(m), 7);
}

TEST(Filters, FilteredRowsAndButtons) {
  Sheet s = sheet_new("S");
  Table t;
  t.range = RangeRef{{10, 0}, {20, 3}};
  t.header_row = true;
  t.totals_row = true;
  t.filter_button = true;
  s.tables.push_back(t);
  for (std::uint32_t r : {10u, 12u, 20u}) s.rows[r] = hidden();
  // Hidden by hand inside a table without criteria: not filtered out.
  EXPECT_FALSE(row_filtered_out(s, 12));
  s.tables[0].filter.push_back(FilterColumn{0, {}});
  EXPECT_TRUE(row_filtered_out(s, 12));
  EXPECT_FALSE(row_filtered_out(s, 10));  // header row
  EXPECT_FALSE(row_filtered_out(s, 20));  // totals row
  EXPECT_FALSE(row_filtered_out(s, 13));  // not hidden

  s.autofilter = AutoFilter{RangeRef{{30, 1}, {40, 2}}, {}};
  s.rows[30] = hidden();
  s.rows[31] = hidden();
  EXPECT_FALSE(row_filtered_out(s, 31));  // no criteria
  s.autofilter->criteria.push_back(FilterColumn{0, {}});
  EXPECT_TRUE(row_filtered_out(s, 31));
  EXPECT_FALSE(row_filtered_out(s, 30));  // the header row never is

  EXPECT_TRUE(sheet_filter_button_at(s, 30, 1));
  EXPECT_TRUE(sheet_filter_button_at(s, 30, 2));
  EXPECT_FALSE(sheet_filter_button_at(s, 30, 3));
  EXPECT_FALSE(sheet_filter_button_at(s, 31, 1));
  EXPECT_TRUE(sheet_filter_button_at(s, 10, 3));
  s.tables[0].header_row = false;
  EXPECT_FALSE(sheet_filter_button_at(s, 10, 3));
}

TEST(Filters, DegenerateTables) {
  Sheet s = sheet_new("S");
  Table t;
  t.range = RangeRef{{0, 0}, {0, 2}};
  t.header_row = false;
  t.totals_row = true;  // last row 0 with a totals row
  t.filter.push_back(FilterColumn{});
  s.tables.push_back(t);
  s.rows[0] = hidden();
  EXPECT_FALSE(row_filtered_out(s, 0));
}

TEST(Limits, LineSizes) {
  EXPECT_TRUE(line_size_is_valid(0));
  EXPECT_TRUE(line_size_is_valid(20));
  EXPECT_FALSE(line_size_is_valid(-0.5));
  EXPECT_FALSE(line_size_is_valid(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(line_size_is_valid(std::numeric_limits<double>::quiet_NaN()));
}
