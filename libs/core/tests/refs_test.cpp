#include <gtest/gtest.h>

#include "vorlane/core/refs.hpp"

using namespace vorlane::core;

TEST(ColumnLetters, Table) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (auto& [c, s] : cases) EXPECT_EQ(column_letters(c), s);
}

TEST(ScanCell, Table) {
  auto s = scan_cell_a1("$B$12+3");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->col, 1u);
  EXPECT_EQ(s->row, 11u);
  EXPECT_TRUE(s->col_absolute && s->row_absolute);
  EXPECT_EQ(s->rest, "+3");
  auto b2 = scan_cell_a1("b2");
  ASSERT_TRUE(b2);
  EXPECT_EQ(b2->col, 1u);
  EXPECT_EQ(b2->row, 1u);
  for (const char* bad : {"A0", "A", "$", "1A", "ABCD1", "A12345678", "XFE1", "A1048577"})
    EXPECT_FALSE(scan_cell_a1(bad)) << bad;
  auto last = scan_cell_a1("XFD1048576");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->row, kMaxRow);
  EXPECT_EQ(last->col, kMaxCol);
  EXPECT_EQ(scan_cell_a1("A001")->row, 0u);
}

TEST(ParseRange, Table) {
  EXPECT_FALSE(parse_cell_a1("A1 "));
  EXPECT_EQ(parse_range_a1("  A1  "), (RangeRef{{0, 0}, {0, 0}}));
  EXPECT_EQ(parse_range_a1("B5:A1"), (RangeRef{{0, 0}, {4, 1}}));
  EXPECT_EQ(parse_range_a1("$A:$C"), (RangeRef{{0, 0}, {kMaxRow, 2}}));
  EXPECT_EQ(parse_range_a1("5:2"), (RangeRef{{1, 0}, {4, kMaxCol}}));
  for (const char* bad : {"0:3", "A1:B", "Sheet1!A1", "A1 : B2"}) EXPECT_FALSE(parse_range_a1(bad)) << bad;
}

TEST(WriteRange, Table) {
  EXPECT_EQ(write_range_a1({{0, 0}, {kMaxRow, kMaxCol}}), "A1:XFD1048576");
  EXPECT_EQ(write_range_a1({{0, 1}, {kMaxRow, 1}}), "B:B");
  EXPECT_EQ(write_range_a1({{2, 0}, {2, kMaxCol}}), "3:3");
  EXPECT_EQ(write_range_a1({{0, 0}, {0, 0}}), "A1");
  EXPECT_EQ(write_range_a1({{0, 0}, {19, 3}}), "A1:D20");
}
