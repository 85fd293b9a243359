#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "vorlane/functions/order_stats.hpp"

namespace vorlane::functions {
namespace {

using core::CellError;
using core::Value;

using V = std::vector<double>;

Value column(std::vector<Value> vs) { return core::value_from_array(core::array_column_from_values(std::move(vs))); }

TEST(Percentiles, InclusiveAndExclusiveRanks) {
  EXPECT_DOUBLE_EQ(*percentile_inclusive(V{4, 2, 3, 1}, 0.3), 1.9);
  EXPECT_EQ(*percentile_inclusive(V{4, 2, 3, 1}, 0.0), 1.0);
  EXPECT_EQ(*percentile_inclusive(V{4, 2, 3, 1}, 1.0), 4.0);
  EXPECT_EQ(*percentile_inclusive(V{7}, 0.42), 7.0);
  EXPECT_EQ(percentile_inclusive(V{1, 2, 3, 4}, 1.2).error(), CellError::Num);
  EXPECT_EQ(percentile_inclusive(V{}, 0.5).error(), CellError::Num);
  EXPECT_EQ(percentile_inclusive(V{1, 2}, double(NAN)).error(), CellError::Num);

  EXPECT_EQ(*percentile_exclusive(V{1, 2, 3, 4}, 0.2), 1.0);
  EXPECT_EQ(*percentile_exclusive(V{1, 2, 3, 4}, 0.8), 4.0);
  EXPECT_EQ(*percentile_exclusive(V{1, 2, 3, 4}, 0.5), 2.5);
  for (double p : {0.1, 0.0, 1.0}) EXPECT_EQ(percentile_exclusive(V{1, 2, 3, 4}, p).error(), CellError::Num) << p;
}

TEST(Quartiles, TruncateTheQuart) {
  EXPECT_EQ(*quartile_inclusive(V{1, 2, 3, 4}, 2.9), 2.5);
  EXPECT_EQ(*quartile_inclusive(V{1, 2, 3, 4}, 4.9), 4.0);
  EXPECT_EQ(quartile_inclusive(V{1, 2, 3, 4}, 5).error(), CellError::Num);
  EXPECT_EQ(quartile_inclusive(V{1, 2, 3, 4}, -1).error(), CellError::Num);
  EXPECT_EQ(*quartile_exclusive(V{1, 2, 3, 4, 5, 6, 7}, 1), 2.0);
  EXPECT_EQ(quartile_exclusive(V{1, 2, 3, 4}, 0).error(), CellError::Num);
  EXPECT_EQ(quartile_exclusive(V{1, 2, 3, 4}, 4).error(), CellError::Num);
}

TEST(KthValue, CeilingOfK) {
  EXPECT_EQ(*kth_value(V{3, 1, 2}, 1, false), 1.0);
  EXPECT_EQ(*kth_value(V{3, 1, 2}, 1, true), 3.0);
  EXPECT_EQ(*kth_value(V{3, 1, 2}, 0.5, false), 1.0);
  EXPECT_EQ(*kth_value(V{5, 1, 3}, 1.2, true), 3.0);
  for (double k : {4.0, 0.0, -1.0, double(NAN)}) EXPECT_EQ(kth_value(V{3, 1, 2}, k, true).error(), CellError::Num) << k;
}

TEST(Median, OddEvenAndHugeValues) {
  EXPECT_EQ(*median_of(V{4, 1, 3, 2}), 2.5);
  EXPECT_EQ(*median_of(V{5, 1, 3}), 3.0);
  EXPECT_EQ(*median_of(V{-7}), -7.0);
  EXPECT_EQ(*median_of(V{1e308, 1e308}), 1e308);
  EXPECT_EQ(*median_of(V{-1.7e308, -1.7e308, 1, 2}), -0.85e308 + 0.5);
  EXPECT_EQ(median_of(V{}).error(), CellError::Num);
}

TEST(Sorting, TotalOrderBothWays) {
  // Small lists take the insertion sort, longer ones the general sort: both put −0 first.
  for (std::size_t n : {5u, 50u}) {
    V xs;
    for (std::size_t i = 0; i < n; ++i) xs.push_back(i % 2 ? 0.0 : -0.0);
    xs.push_back(-1);
    sort_numbers(xs);
    EXPECT_EQ(xs.front(), -1);
    EXPECT_TRUE(std::signbit(xs[1]));
    EXPECT_FALSE(std::signbit(xs.back()));
  }
}

TEST(Mode, FirstAppearanceWins) {
  EXPECT_EQ(mode_values(V{2, 1, 2, 1, 3}), (V{2, 1}));
  EXPECT_EQ(*mode_single(V{2, 1, 2, 1, 3}), 2.0);
  EXPECT_EQ(*mode_single(V{2, 1, 1, 2}), 2.0);
  EXPECT_TRUE(mode_values(V{1, 2, 3}).empty());
  EXPECT_EQ(mode_single(V{1, 2, 3}).error(), CellError::NA);
  EXPECT_EQ(mode_single(V{}).error(), CellError::NA);
  // −0 and +0 are one value; the first one seen is reported.
  const auto zeros = mode_values(V{5, -0.0, 0.0});
  ASSERT_EQ(zeros.size(), 1u);
  EXPECT_TRUE(std::signbit(zeros[0]));
}

TEST(Mode, LargeInputsAgreeWithTheDefinition) {
  // Many distinct values and one late winner; the grouping must not depend on input order.
  V xs;
  for (int i = 0; i < 200000; ++i) xs.push_back(static_cast<double>(i));
  xs.push_back(123456);
  xs.push_back(17);
  xs.push_back(17);
  EXPECT_EQ(*mode_single(xs), 17.0);
  EXPECT_EQ(mode_values(xs), (V{17}));
}

TEST(SampleVariance, TwoPass) {
  EXPECT_EQ(sample_variance(V{5}).error(), CellError::Div0);
  EXPECT_DOUBLE_EQ(*sample_variance(V{1, 2, 3, 4}), 5.0 / 3.0);
  // Two passes keep the variance of large offset data exact.
  EXPECT_DOUBLE_EQ(*sample_variance(V{1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4}), 5.0 / 3.0);
}

TEST(PercentRank, InclusiveAndExclusive) {
  const V sorted{1, 2, 3, 4};
  EXPECT_DOUBLE_EQ(percent_rank_of(sorted, false, 4, 3), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(percent_rank_of(sorted, true, 4, 3), 3.0 / 5.0);
  EXPECT_EQ(percent_rank_of(V{7}, false, 1, 7), 1.0);
}

TEST(PairedNumbers, CountsErrorsAndSkips) {
  auto num = [](double x) { return Value::number(x); };
  EXPECT_EQ(paired_numbers(column({num(1), num(2), num(3)}), column({num(1), num(2), num(3), Value()})).error(),
            CellError::NA);
  auto p = paired_numbers(column({num(1), Value::text("a"), num(3)}), column({num(4), num(5), num(6)}));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x, (V{1, 3}));
  EXPECT_EQ(p->y, (V{4, 6}));
  // The first list is looked at first at each position.
  auto e = paired_numbers(column({num(1), Value::error(CellError::Div0)}),
                          column({Value::error(CellError::NA), num(2)}));
  EXPECT_EQ(e.error(), CellError::NA);
  e = paired_numbers(column({Value::error(CellError::Div0)}), column({Value::error(CellError::NA)}));
  EXPECT_EQ(e.error(), CellError::Div0);
  // A row pairs with a column; a scalar with a one-element array.
  auto row = core::value_from_array(core::array_row_from_values({num(1), num(2)}));
  EXPECT_EQ(paired_numbers(row, column({num(3), num(4)}))->y, (V{3, 4}));
  EXPECT_EQ(paired_numbers(num(1), column({num(3)}))->x, (V{1}));
  // Over call arguments, a missing position is #VALUE!.
  const std::vector<CallArg> args{{num(1), false}};
  EXPECT_EQ(paired_numbers(args, 0, 1).error(), CellError::Value);
  EXPECT_EQ(paired_numbers(args, 0, 0)->y, (V{1}));
}

TEST(ModeNumbers, EmptyArgumentIsAnErrorEmptyCellIsSkipped) {
  EXPECT_EQ(mode_numbers(std::vector<Value>{Value::number(1), Value(), Value::number(1)}).error(), CellError::Value);
  auto r = mode_numbers(std::vector<Value>{Value::boolean(true), Value::text("2"),
                                           column({Value::number(1), Value(), Value::text("x")}), Value::number(1)});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (V{1, 1}));
  EXPECT_EQ(mode_numbers(std::vector<Value>{column({Value::number(1), Value::error(CellError::Ref)})}).error(),
            CellError::Ref);
}

}  // namespace
}  // namespace vorlane::functions
