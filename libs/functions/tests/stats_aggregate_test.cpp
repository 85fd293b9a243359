#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vorlane/functions/aggregate.hpp"

namespace vorlane::functions {
namespace {

using core::CellError;
using core::Value;

Value n(double x) { return Value::number(x); }
Value err(CellError e) { return Value::error(e); }

// The values 1, a text, TRUE, Empty and 3.
std::vector<Value> mixed() { return {n(1), Value::text("x"), Value::boolean(true), Value(), n(3)}; }

struct Case {
  std::uint32_t code;
  std::vector<Value> values;
  std::optional<Value> k;
  std::expected<double, CellError> want;
};

TEST(AggregateByFunctionNumber, Table) {
  const std::vector<Value> data{n(4), n(1), n(3), n(2)};
  const std::vector<Case> cases = {
      {1, mixed(), {}, 2.0},
      {2, mixed(), {}, 2.0},
      {3, mixed(), {}, 4.0},
      {9, mixed(), {}, 4.0},
      {109, mixed(), {}, 4.0},
      {101, mixed(), {}, 2.0},
      {4, {Value(), Value::text("a")}, {}, 0.0},
      {5, {Value(), Value::text("a")}, {}, 0.0},
      {6, {Value::text("a")}, {}, 0.0},
      {9, {}, {}, 0.0},
      {1, {Value(), Value::text("a")}, {}, std::unexpected(CellError::Div0)},
      {4, data, {}, 4.0},
      {5, data, {}, 1.0},
      {6, data, {}, 24.0},
      {7, {n(5)}, {}, std::unexpected(CellError::Div0)},
      {10, {n(5)}, {}, std::unexpected(CellError::Div0)},
      {8, {n(5)}, {}, 0.0},
      {11, {}, {}, std::unexpected(CellError::Div0)},
      {8, {}, {}, std::unexpected(CellError::Div0)},
      {10, data, {}, 5.0 / 3.0},
      {11, data, {}, 1.25},
      {7, data, {}, std::sqrt(5.0 / 3.0)},
      {8, data, {}, std::sqrt(1.25)},
      {12, data, {}, 2.5},
      {12, {}, {}, std::unexpected(CellError::Num)},
      {13, {n(2), n(1), n(1), n(2)}, {}, 2.0},
      {13, data, {}, std::unexpected(CellError::NA)},
      {14, data, n(2.1), 2.0},  // k rounds up to 3: the third largest
      {14, data, Value::text(" 2 "), 3.0},
      {14, data, std::nullopt, std::unexpected(CellError::Value)},
      {14, data, Value::text("two"), std::unexpected(CellError::Value)},
      {14, data, err(CellError::Ref), std::unexpected(CellError::Ref)},
      {15, data, Value::boolean(true), 1.0},
      {15, data, Value(), std::unexpected(CellError::Num)},  // Empty k reads as 0
      {15, {}, n(1), std::unexpected(CellError::Num)},
      {16, data, Value::text("25%"), 1.75},
      {16, data, core::value_from_array(core::array_row_from_values({n(0.5), n(0.9)})), 2.5},
      {17, data, n(3), 3.25},
      {18, data, n(0.5), 2.5},
      {18, data, n(0.1), std::unexpected(CellError::Num)},
      {19, data, n(1), 1.25},
      {19, data, n(0), std::unexpected(CellError::Num)},
      {0, data, {}, std::unexpected(CellError::Value)},
      {20, data, {}, std::unexpected(CellError::Value)},
      {100, data, {}, std::unexpected(CellError::Value)},
      {112, data, {}, std::unexpected(CellError::Value)},
      // The first error wins over everything, an invalid number included.
      {30, {n(1), err(CellError::NA)}, {}, std::unexpected(CellError::NA)},
      {2, {n(1), err(CellError::Div0), err(CellError::NA)}, {}, std::unexpected(CellError::Div0)},
      {14, {err(CellError::Null)}, std::nullopt, std::unexpected(CellError::Null)},
      // Overflow is #NUM!; a lone −0 comes back as 0.
      {9, {n(1e308), n(1e308)}, {}, std::unexpected(CellError::Num)},
      {6, {n(1e200), n(1e200)}, {}, std::unexpected(CellError::Num)},
  };
  for (const Case& c : cases) {
    const Value* k = c.k ? &*c.k : nullptr;
    auto got = aggregate_by_function_number(c.code, c.values, k);
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.want);
    } else {
      EXPECT_EQ(got.error(), c.want.error());
    }
  }
}

TEST(AggregateByFunctionNumber, ArraysCountTheirElements) {
  // A 2×2 array holding 1, Empty, a text and 2.
  core::Array a{2, 2, {n(1), Value(), Value::text("t"), n(2)}};
  const std::vector<Value> values{core::value_from_array(std::move(a))};
  EXPECT_EQ(*aggregate_by_function_number(3, values, nullptr), 3.0);
  EXPECT_EQ(*aggregate_by_function_number(2, values, nullptr), 2.0);
  core::Array with_error{1, 2, {n(1), err(CellError::Num)}};
  EXPECT_EQ(aggregate_by_function_number(9, std::vector<Value>{core::value_from_array(std::move(with_error))}, nullptr)
                .error(),
            CellError::Num);
}

TEST(AggregateByFunctionNumber, EntryPointsGiveCellValues) {
  const std::vector<Value> neg_zero{n(-0.0)};
  const Value s = subtotal_by_code(9, neg_zero);
  ASSERT_TRUE(s.is_number());
  EXPECT_FALSE(std::signbit(s.as_number()));
  EXPECT_EQ(subtotal_by_code(7, neg_zero), err(CellError::Div0));
  const Value k = n(1);
  EXPECT_EQ(aggregate_by_code(14, std::vector<Value>{n(3), n(9)}, &k), n(9));
  EXPECT_EQ(aggregate_by_code(14, std::vector<Value>{n(3), n(9)}, nullptr), err(CellError::Value));
}

}  // namespace
}  // namespace vorlane::functions
