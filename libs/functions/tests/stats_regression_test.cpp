#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vorlane/functions/regression.hpp"

namespace vorlane::functions {
namespace {

using core::CellError;
using core::Value;

Value block(std::uint64_t rows, std::uint64_t cols, std::vector<double> xs) {
  std::vector<Value> vs;
  for (double x : xs) vs.push_back(Value::number(x));
  return core::value_from_array(core::Array{rows, cols, std::move(vs)});
}

TEST(RegressionInputs, ShapesOfKnownXs) {
  auto in = regression_inputs(block(3, 1, {2, 4, 6}), nullptr);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->k, 1u);
  EXPECT_EQ(in->rows, (std::vector<double>{1, 2, 3}));
  EXPECT_FALSE(in->y_is_row);

  // y a row: observations are the columns of known_x.
  const Value x23 = block(2, 3, {1, 2, 3, 10, 20, 30});
  in = regression_inputs(block(1, 3, {1, 2, 3}), &x23);
  ASSERT_TRUE(in);
  EXPECT_TRUE(in->y_is_row);
  EXPECT_EQ(in->k, 2u);
  EXPECT_EQ(in->rows, (std::vector<double>{1, 10, 2, 20, 3, 30}));
  const Value x32 = block(3, 2, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(regression_inputs(block(1, 3, {1, 2, 3}), &x32).error(), CellError::Ref);

  // y a column: observations are the rows.
  in = regression_inputs(block(3, 1, {1, 2, 3}), &x32);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->k, 2u);
  EXPECT_EQ(in->rows, (std::vector<double>{1, 2, 3, 4, 5, 6}));
  const Value x22 = block(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(regression_inputs(block(3, 1, {1, 2, 3}), &x22).error(), CellError::Ref);

  // Same shape as y: one variable, element by element (here a 2×2 block).
  in = regression_inputs(block(2, 2, {1, 2, 3, 4}), &x22);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->k, 1u);
}

TEST(RegressionInputs, NonNumbersAndErrors) {
  std::vector<Value> ys{Value::number(1), Value::text("a"), Value::number(3)};
  EXPECT_EQ(regression_inputs(core::value_from_array(core::array_column_from_values(ys)), nullptr).error(),
            CellError::Value);
  std::vector<Value> xs{Value::number(1), Value::error(CellError::NA), Value::number(3)};
  const Value x = core::value_from_array(core::array_column_from_values(xs));
  EXPECT_EQ(regression_inputs(block(3, 1, {1, 2, 3}), &x).error(), CellError::NA);
  // A y error is reported before an x error.
  std::vector<Value> ye{Value::error(CellError::Div0), Value::number(2), Value::number(3)};
  EXPECT_EQ(regression_inputs(core::value_from_array(core::array_column_from_values(ye)), &x).error(),
            CellError::Div0);
}

TEST(LeastSquaresFit, ExactLine) {
  auto fit = least_squares_fit(std::vector<double>{2, 4, 6}, std::vector<double>{1, 2, 3}, 1, true);
  ASSERT_TRUE(fit);
  EXPECT_DOUBLE_EQ(fit->coefficients[0], 2.0);
  EXPECT_NEAR(fit->intercept, 0.0, 1e-15);
  EXPECT_EQ(fit->ss_resid, 0.0);
  EXPECT_DOUBLE_EQ(*fit->r2, 1.0);
  EXPECT_EQ(*fit->se_y, 0.0);
  EXPECT_EQ(fit->f.error(), CellError::Num);  // s² = 0
  EXPECT_EQ(fit->df, 1.0);
  ASSERT_TRUE(fit->intercept_se);
}

TEST(LeastSquaresFit, StatisticsOfANoisyLine) {
  // y = {1, 3, 2, 5} on x = 1..4: Sxx 5, Sxy 5.5, Syy 8.75.
  auto fit = least_squares_fit(std::vector<double>{1, 3, 2, 5}, std::vector<double>{1, 2, 3, 4}, 1, true);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->coefficients[0], 1.1, 1e-14);
  EXPECT_NEAR(fit->intercept, 0.0, 1e-14);
  EXPECT_NEAR(*fit->r2, 0.69142857142857150, 1e-14);
  EXPECT_NEAR(*fit->se_y, 1.1618950038622251, 1e-14);
  EXPECT_NEAR(*fit->f, 4.4814814814814827, 1e-12);
  EXPECT_EQ(fit->df, 2.0);
  EXPECT_NEAR(fit->ss_reg, 6.05, 1e-13);
  EXPECT_NEAR(fit->ss_resid, 2.7, 1e-13);
  EXPECT_NEAR(fit->coefficient_se[0], 0.51961524227066314, 1e-14);
  EXPECT_NEAR(*fit->intercept_se, 1.4230249470757708, 1e-14);
}

TEST(LeastSquaresFit, CollinearColumnIsDropped) {
  // Two identical x columns: the second is dropped; kept = 1, df = n − 2.
  const std::vector<double> rows{1, 1, 2, 2, 3, 3, 4, 4};
  auto fit = least_squares_fit(std::vector<double>{1, 3, 2, 5}, rows, 2, true);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->coefficients[0], 1.1, 1e-14);
  EXPECT_EQ(fit->coefficients[1], 0.0);
  EXPECT_EQ(fit->coefficient_se[1], 0.0);
  EXPECT_EQ(fit->df, 2.0);
  EXPECT_NEAR(*fit->f, 4.4814814814814827, 1e-12);
}

TEST(LeastSquaresFit, WithoutConstant) {
  auto fit = least_squares_fit(std::vector<double>{1, 3, 2, 5}, std::vector<double>{1, 2, 3, 4}, 1, false);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->coefficients[0], 1.1, 1e-14);
  EXPECT_EQ(fit->intercept, 0.0);
  EXPECT_FALSE(fit->intercept_se);
  EXPECT_EQ(fit->df, 3.0);
  // total is Σy² = 39, not centred.
  EXPECT_NEAR(fit->ss_reg + fit->ss_resid, 39.0, 1e-12);
}

TEST(LeastSquaresFit, NoResidualDegreesOfFreedom) {
  auto fit = least_squares_fit(std::vector<double>{1, 4}, std::vector<double>{1, 2}, 1, true);
  ASSERT_TRUE(fit);
  EXPECT_DOUBLE_EQ(fit->coefficients[0], 3.0);
  EXPECT_DOUBLE_EQ(fit->intercept, -2.0);
  EXPECT_EQ(fit->df, 0.0);
  EXPECT_EQ(fit->se_y.error(), CellError::Num);
  EXPECT_EQ(fit->f.error(), CellError::Num);
  EXPECT_TRUE(std::isnan(fit->coefficient_se[0]));
  EXPECT_TRUE(std::isnan(*fit->intercept_se));
}

TEST(LeastSquaresFit, SizeChecks) {
  EXPECT_EQ(least_squares_fit({}, {}, 1, true).error(), CellError::Value);
  EXPECT_EQ(least_squares_fit(std::vector<double>{1, 2}, std::vector<double>{1}, 1, true).error(), CellError::Value);
}

}  // namespace
}  // namespace vorlane::functions
