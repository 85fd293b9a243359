#include <gtest/gtest.h>

#include <limits>

#include "vorlane/core/dates.hpp"

using namespace vorlane::core;

TEST(DateToSerial, System1900) {
  struct Case { std::int64_t y, m, d; std::optional<double> want; };
  const Case cases[] = {
      {1900, 1, 1, 1},       {1900, 2, 28, 59},     {1900, 2, 29, 60},   {1900, 3, 1, 61},
      {1900, 1, 0, 0},       {2024, 1, 1, 45292},   {2024, 13, 1, 45658}, {2024, 0, 1, 45261},
      {99, 1, 1, 36161},     {0, 1, 1, 1},          {1899, 12, 31, 693962}, {9999, 12, 31, 2958465},
      {10000, 1, 1, std::nullopt}, {1900, 2, 30, 61}, {1900, 3, 0, 60},   {-1, 1, 1, std::nullopt},
      {2024, -1, 1, 45231},
  };
  for (const auto& c : cases) EXPECT_EQ(date_to_serial(false, c.y, c.m, c.d), c.want) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DateToSerial, ExtremeArgumentsDoNotOverflow) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(date_to_serial(false, kMax, kMax, kMax), std::nullopt);
  EXPECT_EQ(date_to_serial(false, kMax, 1, 1), std::nullopt);
  EXPECT_EQ(date_to_serial(false, 2024, kMin, 1), std::nullopt);
  EXPECT_EQ(date_to_serial(false, 2024, kMax, 1), std::nullopt);
  EXPECT_EQ(date_to_serial(false, 2024, 1, kMin), std::nullopt);
  EXPECT_EQ(date_to_serial(false, 2024, 1, kMax), std::nullopt);
  EXPECT_EQ(date_to_serial(true, kMax, kMin, kMin), std::nullopt);
  // Months carry whole years however far they reach: 12e12 months back from year 1e12 + 2024.
  EXPECT_EQ(date_to_serial(false, 1'000'000'002'024, 1 - 12'000'000'000'000, 1), 45292.0);
  // Days carry across the whole range of serials.
  EXPECT_EQ(date_to_serial(false, 1900, 1, 2958465), 2958465.0);
  EXPECT_EQ(date_to_serial(false, 9999, 12, -2958433), 1.0);
}

TEST(DateToSerial, System1904) {
  EXPECT_EQ(date_to_serial(true, 1904, 1, 1), 0.0);
  EXPECT_EQ(date_to_serial(true, 2024, 1, 1), 43830.0);
  EXPECT_EQ(date_to_serial(true, 1903, 12, 31), std::nullopt);
  EXPECT_EQ(date_to_serial(true, 9999, 12, 31), 2957003.0);
}

TEST(SerialToDatetime, Table) {
  auto d = [](bool s, double x) { return serial_to_datetime(s, x); };
  EXPECT_EQ(*d(false, 60), (DateTimeParts{1900, 2, 29, 0, 0, 0, 0, 3}));
  EXPECT_EQ(*d(false, 61), (DateTimeParts{1900, 3, 1, 0, 0, 0, 0, 4}));
  EXPECT_EQ(*d(false, 1), (DateTimeParts{1900, 1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(*d(false, 0), (DateTimeParts{1900, 1, 0, 0, 0, 0, 0, 6}));
  EXPECT_EQ(*d(false, 59), (DateTimeParts{1900, 2, 28, 0, 0, 0, 0, 2}));
  EXPECT_EQ(*d(false, 45292.5), (DateTimeParts{2024, 1, 1, 12, 0, 0, 0, 1}));
  EXPECT_EQ(*d(false, 0.999999999), (DateTimeParts{1900, 1, 1, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(d(false, -1));
  EXPECT_FALSE(d(false, 2958466));
  EXPECT_EQ(*d(true, 0), (DateTimeParts{1904, 1, 1, 0, 0, 0, 0, 5}));
  EXPECT_EQ(d(false, 2958465)->year, 9999);
}

TEST(DaysInMonth, Table) {
  EXPECT_EQ(days_in_month(1900, 2, false), 29);
  EXPECT_EQ(days_in_month(1900, 2, true), 28);
  EXPECT_EQ(days_in_month(2000, 2, false), 29);
  EXPECT_EQ(days_in_month(2100, 2, false), 28);
  EXPECT_EQ(days_in_month(2023, 4, false), 30);
}
