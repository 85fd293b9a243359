// The cores of the conditional aggregations and the small math routines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "function_test_support.hpp"
#include "vorlane/functions/conditional.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;
using Nums = std::vector<double>;

TEST(SumifKernel, PositionsBlocksAndErrors) {
  // The values block is never extended: the third match has no value.
  EXPECT_EQ(sumif_kernel(args_of("T({1;1;1}, 1, {5;6})")).value(), (Nums{5, 6}));
  // An omitted third argument sums the criteria cells themselves.
  EXPECT_EQ(sumif_kernel(args_of(R"(T(@{1;2;3}, ">1", ))")).value(), (Nums{2, 3}));
  EXPECT_EQ(sumif_kernel(args_of(R"(T(@{1;2;3}, ">1"))")).value(), (Nums{2, 3}));
  // An empty referenced cell is a 1×1 values block holding Empty.
  EXPECT_EQ(sumif_kernel(args_of(R"(T(@{1;2}, ">0", @))")).value(), Nums{});
  EXPECT_EQ(sumif_kernel(args_of(R"(T(@{1;2}, ">0", @7))")).value(), (Nums{7}));
  // The first error among matching values is the result; others are never seen.
  EXPECT_EQ(sumif_kernel(args_of(R"(T({"a";"b";"a"}, "a", {1;#DIV/0!;#N/A}))")).error(), CellError::NA);
  EXPECT_EQ(sumif_kernel(args_of(R"(T({"a";"b"}, "a", {1;#N/A}))")).value(), (Nums{1}));
  // Texts and booleans among the values are ignored.
  EXPECT_EQ(sumif_kernel(args_of(R"(T({1;1;1}, 1, {"2";TRUE;3}))")).value(), (Nums{3}));
  EXPECT_EQ(sumif_kernel(args_of("T({1})")).error(), CellError::Value);
  EXPECT_EQ(sumif_kernel(args_of("T({1}, " + std::string("\"") + std::string(300, 'x') + "\")")).error(),
            CellError::Value);
}

TEST(IfsKernel, ShapesPairsAndCriteriaReaders) {
  EXPECT_EQ(ifs_kernel(args_of(R"(T({1;2;3}, {"a";"b";"a"}, "a"))")).value(), (Nums{1, 3}));
  EXPECT_EQ(ifs_kernel(args_of(R"(T({1;2;3}, {"a";"b";"a"}, "a", {5;6;7}, ">5"))")).value(), (Nums{3}));
  EXPECT_EQ(ifs_kernel(args_of(R"(T({1;2;3}, {"a";"b"}, "a"))")).error(), CellError::Value);
  EXPECT_EQ(ifs_kernel(args_of(R"(T({1;2;3}, {"a";"b";"a"}))")).error(), CellError::Value);
  EXPECT_EQ(ifs_kernel(args_of("T({1;2;3})")).error(), CellError::Value);
  EXPECT_EQ(ifs_kernel(args_of(R"(T({1;#N/A;3}, {"a";"a";"b"}, "a"))")).error(), CellError::NA);
  EXPECT_EQ(ifs_kernel(args_of(R"(T({1;#N/A;3}, {"a";"b";"a"}, "a"))")).value(), (Nums{1, 3}));

  // An over-long criterion: refused with one pair, cut to 255 units with two.
  std::string x255(255, 'x'), x300(300, 'x');
  std::vector<CallArg> one{lit(V("{1;2}")), lit(arr(2, 1, {txt(x255), txt(x300)})), lit(txt(x300))};
  EXPECT_EQ(ifs_kernel(one).error(), CellError::Value);
  std::vector<CallArg> two{lit(V("{1;2}")), lit(arr(2, 1, {txt(x255), txt(x300)})), lit(txt(x300)),
                           lit(V("{1;1}")), lit(num(1))};
  EXPECT_EQ(ifs_kernel(two).value(), (Nums{1}));

  // COUNTIFS-style: every pair against the first block's shape.
  auto mask = ifs_mask(args_of(R"(T({1,2;3,4}, ">1", {"a","b";"c","d"}, "<>c"))"), 0, 2, 2);
  EXPECT_EQ(mask.value(), (std::vector<std::uint8_t>{0, 1, 0, 1}));
  EXPECT_EQ(ifs_mask(args_of(R"(T({1,2;3,4}, ">0", {1;2;3;4}, 1))"), 0, 2, 2).error(), CellError::Value);
  // Errors in criteria blocks are matched, never returned.
  EXPECT_EQ(ifs_mask(args_of(R"(T({#N/A;1}, ">0"))"), 0, 2, 1).value(), (std::vector<std::uint8_t>{0, 1}));
}

TEST(MathRoutines, IntegersArraysAndCeilingPrecise) {
  using Ints = std::vector<std::uint64_t>;
  EXPECT_EQ(integer_args(args_of("T(5.9, 10)")).value(), (Ints{5, 10}));
  EXPECT_EQ(integer_args(args_of("T(-1)")).error(), CellError::Num);
  EXPECT_EQ(integer_args(args_of("T(-0.5)")).value(), (Ints{0}));
  EXPECT_EQ(integer_args(args_of("T(9007199254740992)")).error(), CellError::Num);
  EXPECT_EQ(integer_args(args_of("T(4, #N/A, -1)")).error(), CellError::NA);

  Value m = numbers_to_array(1, 2, {1.5, INFINITY});
  EXPECT_TRUE(same_value(m, V("{1.5,#NUM!}"))) << show(m);
  EXPECT_TRUE(same_value(numbers_to_array(1, 2, {1}), err(CellError::Calc)));

  const CallCase cases[] = {
      {"T(-4.5, 2)", "-4"}, {"T(4.5, -2)", "6"}, {"T(0.3, 0.1)", "0.3"}, {"T(7, 0)", "0"},
      {"T(4.2)", "5"},      {"T(4.2, )", "5"},    {"T(4.2, @)", "0"},     {"T(-0.5)", "0"},
      {"T(#N/A, 1)", "#N/A"}, {R"(T(1, "x"))", "#VALUE!"},
  };
  for (const CallCase& c : cases) {
    Value got = ceiling_precise(args_of(c.call));
    EXPECT_TRUE(same_value(got, V(c.expected))) << c.call << " gave " << show(got);
    if (got.is_number() && got.as_number() == 0) {
      EXPECT_FALSE(std::signbit(got.as_number())) << c.call;
    }
  }
}

}  // namespace
}  // namespace vorlane::functions
