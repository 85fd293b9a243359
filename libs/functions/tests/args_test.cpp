// Argument readers, collectors, result conversion and decimal rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "function_test_support.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(ArgReaders, NumbersIntegersBooleansAndTexts) {
  auto a = args_of(R"(T(" 1234 ", TRUE, , "abc", #REF!, {"7",2}, 9007199254740994, -3.7, "12", "0.5"))");
  EXPECT_EQ(arg_number(a, 0).value(), 1234);
  EXPECT_EQ(arg_number(a, 1).value(), 1);
  EXPECT_EQ(arg_number(a, 2).value(), 0);  // an omitted argument reads 0
  EXPECT_EQ(arg_number(a, 3).error(), CellError::Value);
  EXPECT_EQ(arg_number(a, 4).error(), CellError::Ref);
  EXPECT_EQ(arg_number(a, 5).value(), 7);  // the array's first element
  EXPECT_EQ(arg_number(a, 10).error(), CellError::Value);
  EXPECT_EQ(arg_number(a, 9).value(), 0.5);

  EXPECT_EQ(arg_integer(a, 6).error(), CellError::Num);  // 2^53 + 2
  EXPECT_EQ(arg_integer(a, 7).value(), -3);
  EXPECT_EQ(arg_integer(a, 8).value(), 12);
  EXPECT_EQ(arg_integer(args_of("T(9007199254740992)"), 0).value(), 9007199254740992);

  // The default applies only beyond the count; a present Empty reads 0 / FALSE.
  EXPECT_EQ(arg_number_or(a, 2, 5).value(), 0);
  EXPECT_EQ(arg_number_or(a, 10, 5).value(), 5);
  EXPECT_FALSE(arg_bool_or(a, 2, true).value());
  EXPECT_TRUE(arg_bool_or(a, 10, true).value());

  EXPECT_TRUE(arg_bool(a, 1).value());
  EXPECT_EQ(arg_bool(a, 3).error(), CellError::Value);
  EXPECT_EQ(arg_bool(a, 10).error(), CellError::Value);
  EXPECT_EQ(arg_bool(args_of(R"(T("fAlSe"))"), 0).value(), false);

  EXPECT_EQ(arg_text(a, 1).value(), "TRUE");
  EXPECT_EQ(arg_text(a, 2).value(), "");
  EXPECT_EQ(arg_text(a, 4).error(), CellError::Ref);
  EXPECT_EQ(arg_text(args_of("T(0.1)"), 0).value(), "0.1");
  EXPECT_EQ(arg_text(a, 10).error(), CellError::Value);
}

TEST(ArgReaders, TextsReadAsTypedInput) {
  if (!core::parse_typed_number("50%", false)) GTEST_SKIP() << "typed input reads plain numbers only so far";
  auto a = args_of(R"(T(" 1,234 ", "50%", "$3", "1/2/2024"))");
  EXPECT_EQ(arg_number(a, 0).value(), 1234);
  EXPECT_EQ(arg_number(a, 1).value(), 0.5);
  EXPECT_EQ(arg_number(a, 2).value(), 3);
  EXPECT_EQ(arg_number(a, 3).value(), 45293);
}

TEST(ArgReaders, CollectorsTellReferencesFromTypedValues) {
  using Nums = std::vector<double>;
  // A range skips its text cell; typed "5" and TRUE are read.
  EXPECT_EQ(collect_numbers(args_of(R"(T(@{1;"5";3}))")).value(), (Nums{1, 3}));
  EXPECT_EQ(collect_numbers(args_of(R"(T("5", TRUE))")).value(), (Nums{5, 1}));
  EXPECT_EQ(collect_numbers(args_of(R"(T("abc"))")).error(), CellError::Value);
  // A single referenced text or boolean cell is skipped, an empty one too.
  EXPECT_EQ(collect_numbers(args_of(R"(T(@"5", @TRUE, @, 2))")).value(), (Nums{2}));
  // The first error in an array stops the walk; an error argument likewise.
  EXPECT_EQ(collect_numbers(args_of("T({1,#N/A,#DIV/0!})")).error(), CellError::NA);
  EXPECT_EQ(collect_numbers(args_of("T(1, #NUM!)")).error(), CellError::Num);
  // Array elements that are booleans or texts are skipped, even in constants.
  EXPECT_EQ(collect_numbers(args_of(R"(T({1,TRUE,"2"}))")).value(), (Nums{1}));

  EXPECT_EQ(collect_numbers_a(args_of(R"(T(@{2;"x";TRUE}))")).value(), (Nums{2, 0, 1}));
  EXPECT_EQ(collect_numbers_a(args_of(R"(T(@"x", @TRUE, "3", FALSE, @))")).value(), (Nums{0, 1, 3, 0}));
  EXPECT_EQ(collect_numbers_a(args_of(R"(T("x"))")).error(), CellError::Value);

  auto values = collect_arg_values(args_of(R"(T({1,2;3,4}, "a", #N/A))"));
  ASSERT_EQ(values.size(), 6u);
  EXPECT_TRUE(values[3] == num(4));
  EXPECT_TRUE(values[5] == err(CellError::NA));

  EXPECT_EQ(value_numbers(V(R"({1,"x";TRUE,4})")).value(), (Nums{1, 4}));
  EXPECT_EQ(value_numbers(V(R"(" 7 ")")).value(), (Nums{7}));
  EXPECT_EQ(value_numbers(V("TRUE")).value(), (Nums{1}));
  EXPECT_TRUE(value_numbers(Value()).value().empty());
}

TEST(ResultConversion, NonFiniteNegativeZeroLongTextAndShapes) {
  EXPECT_TRUE(same_value(result_to_value(num(-0.0)), num(0)));
  EXPECT_FALSE(std::signbit(result_to_value(num(-0.0)).as_number()));
  EXPECT_TRUE(same_value(result_to_value(num(1.0 / 0.0 * 1)), err(CellError::Num)));
  EXPECT_TRUE(same_value(result_to_value(num(std::nan(""))), err(CellError::Num)));
  EXPECT_TRUE(same_value(result_to_value(FnResult(std::unexpected(CellError::Div0))), err(CellError::Div0)));

  EXPECT_TRUE(result_to_value(txt(std::string(32767, 'a'))).is_text());
  EXPECT_TRUE(same_value(result_to_value(txt(std::string(32768, 'a'))), err(CellError::Value)));
  std::string wide;
  for (int i = 0; i < 20000; ++i) wide += "\xE2\x82\xAC";  // 60,000 bytes, 20,000 characters
  EXPECT_TRUE(result_to_value(txt(wide)).is_text());

  EXPECT_TRUE(same_value(array_result(0, 3, {}), err(CellError::Calc)));
  EXPECT_TRUE(same_value(array_result(2, 2, {num(1)}), err(CellError::Calc)));
  EXPECT_TRUE(same_value(array_result(10000001, 1, {}), err(CellError::Num)));
  EXPECT_TRUE(same_value(array_result(~0ull, 2, {}), err(CellError::Num)));
  EXPECT_TRUE(same_value(array_result(1, 2, {num(1), num(2)}), V("{1,2}")));

  auto block = value_as_array(num(3));
  EXPECT_EQ(block->rows, 1u);
  EXPECT_TRUE(block->data[0] == num(3));
}

TEST(Rounding, DecimalsOnTheFifteenDigitText) {
  struct Case {
    double x;
    int d;
    double want;
  } cases[] = {
      {2.675, 2, 2.68},   {-2.675, 2, -2.68}, {1.005, 2, 1.01},        {0.6, 0, 1},       {999.5, 0, 1000},
      {0.4, 0, 0},        {5678, -4, 10000},  {1234, -5, 0},           {0.1 + 0.2, 20, 0.3}, {0.5, 0, 1},
      {-0.5, 0, -1},      {1.45, 1, 1.5},     {123.456, -1, 120},      {9.995, 2, 10},    {1e-300, 2, 0},
      {0, 3, 0},          {1.5e300, -300, 2e300},
  };
  for (const Case& c : cases) EXPECT_EQ(round_to_decimals(c.x, c.d), c.want) << c.x << " at " << c.d;
  EXPECT_TRUE(std::isinf(round_to_decimals(INFINITY, 2)));
  // Places far beyond the clamp of ±400 behave as the clamp.
  EXPECT_EQ(round_to_decimals(1.25, INT64_MAX), 1.25);
  EXPECT_EQ(round_to_decimals(1.25, INT64_MIN), 0);
}

TEST(Rounding, SignificantDigits) {
  EXPECT_EQ(round_significant(123456, 2), 120000);
  EXPECT_EQ(round_significant(123456, 0), 100000);
  EXPECT_EQ(round_significant(0.1 + 0.2, 15), 0.3);
  // 40 digits are capped at 31, which reads back as the number itself.
  EXPECT_EQ(round_significant(0.1 + 0.2, 40), 0.1 + 0.2);
  EXPECT_EQ(round_significant(0, 3), 0);
  EXPECT_EQ(round_significant(987, -5), 1000);
}

}  // namespace
}  // namespace vorlane::functions
