// Roman numerals, number bases and the matrix functions.
#include <gtest/gtest.h>

#include <string>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(MathNumerals, RomanForms) {
  const CallCase cases[] = {
      {"ROMAN(499)", R"("CDXCIX")"},
      {"ROMAN(499, 1)", R"("LDVLIV")"},
      {"ROMAN(499, 2)", R"("XDIX")"},
      {"ROMAN(499, 3)", R"("VDIV")"},
      {"ROMAN(499, 4)", R"("ID")"},
      {"ROMAN(1990)", R"("MCMXC")"},
      {"ROMAN(1990, 1)", R"("MLMXL")"},
      {"ROMAN(1990, 2)", R"("MXM")"},
      {"ROMAN(1990, 3)", R"("MXM")"},
      {"ROMAN(1990, 4)", R"("MXM")"},
      {"ROMAN(45, 1)", R"("VL")"},
      {"ROMAN(3999)", R"("MMMCMXCIX")"},
      {"ROMAN(4000)", "#VALUE!"},
      {"ROMAN(-1)", "#VALUE!"},
      {"ROMAN(0)", R"("")"},
      {"ROMAN(10, TRUE)", R"("X")"},
      {"ROMAN(499, FALSE)", R"("ID")"},
      {"ROMAN(499, {FALSE})", R"("ID")"},
      {"ROMAN(10, 5)", "#VALUE!"},
      {"ROMAN(10, -1)", "#VALUE!"},
      {"ROMAN(499, 4.9)", R"("ID")"},
      {"ROMAN(499,)", R"("CDXCIX")"},
      {R"(ROMAN(10, "x"))", "#VALUE!"},
      {"ROMAN(10, #N/A)", "#N/A"},
      {"ROMAN(3.9)", R"("III")"},
  };
  expect_cases(cases);
}

TEST(MathNumerals, Arabic) {
  const CallCase cases[] = {
      {R"(ARABIC("mcmxc"))", "1990"},
      {R"(ARABIC("-XIV"))", "-14"},
      {R"(ARABIC(""))", "0"},
      {R"(ARABIC("-"))", "0"},
      {R"(ARABIC("  XX  "))", "20"},
      {R"(ARABIC("X X"))", "#VALUE!"},
      {R"(ARABIC("IIII"))", "4"},
      {R"(ARABIC("IM"))", "999"},
      {R"(ARABIC("XA"))", "#VALUE!"},
      {"ARABIC(12)", "#VALUE!"},
      {"ARABIC(#DIV/0!)", "#DIV/0!"},
  };
  expect_cases(cases);
  std::string i255(255, 'I'), i300(300, 'I');
  EXPECT_EQ(call_text("ARABIC(\"" + i255 + "\")"), Value::number(255));
  EXPECT_EQ(call_text("ARABIC(\"" + i300 + "\")"), Value::error(CellError::Value));
}

TEST(MathNumerals, BaseAndDecimal) {
  const CallCase cases[] = {
      {"BASE(255, 16)", R"("FF")"},
      {"BASE(7, 2, 8)", R"("00000111")"},
      {"BASE(0, 2)", R"("0")"},
      {"BASE(-1, 2)", "#NUM!"},
      {"BASE(10, 37)", "#NUM!"},
      {"BASE(10, 1)", "#NUM!"},
      {"BASE(10, 2, 256)", "#NUM!"},
      {"BASE(35.9, 36)", R"("Z")"},
      {"BASE(9007199254740991, 36)", R"("2GOSA7PA2GV")"},
      {"BASE(9007199254740992, 2)", "#NUM!"},
      {"BASE(#N/A, 40)", "#N/A"},
      {"BASE(5, 2, 2)", R"("101")"},
      {R"(DECIMAL("ff", 16))", "255"},
      {R"(DECIMAL("FF", 10))", "#NUM!"},
      {R"(DECIMAL("", 2))", "0"},
      {R"(DECIMAL("1", 1))", "#NUM!"},
      {R"(DECIMAL("  101 ", 2))", "5"},
      {"DECIMAL(101, 2)", "5"},
      {R"(DECIMAL("1.5", 10))", "#NUM!"},
      {R"(DECIMAL("-1", 10))", "#NUM!"},
      {R"(DECIMAL("zz", 36))", "1295"},
      {R"(DECIMAL("2", 2))", "#NUM!"},
      {R"(DECIMAL(#REF!, 99))", "#REF!"},
  };
  expect_cases(cases);
  std::string ones53(53, '1');
  EXPECT_EQ(call_text("DECIMAL(\"" + ones53 + "0\", 2)"), Value::error(CellError::Num));
  EXPECT_EQ(call_text("DECIMAL(\"" + ones53 + "\", 2)"), Value::number(9007199254740991.0));
  std::string long_text(250, '0');
  EXPECT_EQ(call_text("DECIMAL(\"   " + long_text + "   \", 2)"), Value::error(CellError::Num));
}

TEST(MathMatrix, ProductsDeterminantsInverses) {
  const CallCase cases[] = {
      {"MMULT({1,2,3;4,5,6}, {1,2;3,4;5,6})", "{22,28;49,64}"},
      {"MMULT({1,2,3;4,5,6}, {1,2,3;4,5,6})", "#VALUE!"},
      {"MMULT(@{1,;3,4}, {1;2})", "#VALUE!"},  // an empty cell
      {R"(MMULT({1,"a"}, {1;2}))", "#VALUE!"},
      {"MMULT({1,2}, {1;#N/A})", "#N/A"},
      {"MMULT(3, 4)", "{12}"},
      {"MMULT({0,1;1,0}, {1,2;3,4})", "{3,4;1,2}"},
      {"MDETERM({1,2;3,4})", "-2"},
      {"MDETERM({1,2;2,4})", "0"},
      {"MDETERM({0,1;1,0})", "-1"},
      {"MDETERM({1,2,3;4,5,6})", "#VALUE!"},
      {"MDETERM(7)", "7"},
      {"MDETERM({1,2,3;4,5,6;7,8,10})", "-3"},  // cleaned up to 15 digits
      {"MDETERM({1E-155,0;0,1E-155})", "1E-310"},
      {"MINVERSE({4,7;2,6})", "{0.6000000000000001,-0.7000000000000001;-0.2,0.4}"},
      {"MINVERSE({1,2;2,4})", "#NUM!"},
      {"MINVERSE({1E-20})", "{1E20}"},
      {"MINVERSE({1,0;0,1E-16})", "#NUM!"},
      {"MINVERSE({2,0;0,4})", "{0.5,0;0,0.25}"},
      {"MINVERSE({1,2})", "#VALUE!"},
      {"MUNIT(3)", "{1,0,0;0,1,0;0,0,1}"},
      {"MUNIT(0.5)", "#VALUE!"},
      {"MUNIT(3163)", "#NUM!"},
  };
  expect_cases(cases);
  // MINVERSE gives no 15-digit cleanup; compare bit for bit.
  Value inv = call_text("MINVERSE({4,7;2,6})");
  ASSERT_TRUE(inv.is_array());
  EXPECT_EQ(inv.as_array().data[0], Value::number(0.6000000000000001));
  EXPECT_EQ(inv.as_array().data[1], Value::number(-0.7000000000000001));
  Value unit = call_text("MUNIT(3162)");
  ASSERT_TRUE(unit.is_array());
  EXPECT_EQ(unit.as_array().rows, 3162u);
  // An unrounded tiny determinant stays as computed.
  Value tiny = call_text("MDETERM({1E-155,0;0,1E-155})");
  ASSERT_TRUE(tiny.is_number());
  EXPECT_EQ(tiny.as_number(), 1e-155 * 1e-155);
}

TEST(MathMatrix, SizeLimits) {
  auto big = [](std::uint64_t rows, std::uint64_t cols) {
    return CallArg{Value::array(Array{rows, cols, std::vector<Value>(rows * cols, Value::number(1))}), true};
  };
  TestContext ctx;
  // 16,000,000 result cells.
  std::vector<CallArg> a{big(4000, 1), big(1, 4000)};
  EXPECT_EQ(call_with(ctx, "MMULT", a), Value::error(CellError::Num));
  // 1000 x 1000 cells of 3000 multiply-adds each: over the work bound.
  std::vector<CallArg> b{big(1000, 3000), big(3000, 1000)};
  EXPECT_EQ(call_with(ctx, "MMULT", b), Value::error(CellError::Num));
  std::vector<CallArg> c{big(2001, 2001)};
  EXPECT_EQ(call_with(ctx, "MDETERM", c), Value::error(CellError::Num));
  EXPECT_EQ(call_with(ctx, "MINVERSE", c), Value::error(CellError::Num));
}

}  // namespace
}  // namespace vorlane::functions
