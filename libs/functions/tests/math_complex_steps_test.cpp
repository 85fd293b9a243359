#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "vorlane/functions/complex.hpp"

namespace vorlane::functions {
namespace {

struct StepCase {
  ComplexStep step;
  double a, b, c, d;
  double re, im;
};

TEST(ComplexSteps, SumAndProduct) {
  const StepCase cases[] = {
      {complex_mul_step, 0, 1, 0, 1, -1, 0},
      {complex_mul_step, 1, 0, 3, 4, 3, 4},
      {complex_mul_step, 2, 3, 4, 5, -7, 22},
      {complex_add_step, 1.5, -2, 0.5, 2, 2, 0},
  };
  for (const auto& c : cases) {
    Complex r = c.step(c.a, c.b, c.c, c.d);
    EXPECT_EQ(r.re, c.re) << c.a << "," << c.b << " " << c.c << "," << c.d;
    EXPECT_EQ(r.im, c.im) << c.a << "," << c.b << " " << c.c << "," << c.d;
  }
}

TEST(ComplexSteps, SignedZeroAndOverflowPassThrough) {
  Complex s = complex_add_step(0, 0, -0.0, -0.0);
  EXPECT_FALSE(std::signbit(s.re));
  EXPECT_FALSE(std::signbit(s.im));
  Complex p = complex_mul_step(1e200, 0, 1e200, 0);
  EXPECT_EQ(p.re, std::numeric_limits<double>::infinity());
  EXPECT_EQ(p.im, 0.0);
}

TEST(ComplexSteps, ProductRoundsEachTermSeparately) {
  // With a fused multiply-add, a*c - b*d for a == b, c == d would keep the
  // rounding error of one product and give a tiny non-zero real part.
  double x = 1.0 + std::ldexp(1.0, -30);
  Complex p = complex_mul_step(x, x, x, x);
  EXPECT_EQ(p.re, 0.0);
  EXPECT_EQ(p.im, 2 * (x * x));
}

TEST(PlainNumericText, Accepted) {
  const std::pair<const char*, double> cases[] = {
      {"12", 12},     {"00012", 12},  {"+7", 7},   {"-1.5E+3", -1500}, {".5", 0.5},      {"+.5", 0.5},
      {"5.", 5},      {"2e-3", 0.002}, {"1E308", 1e308}, {"0E999", 0},  {"1E-400", 0},   {"0.1", 0.1},
  };
  for (const auto& [text, value] : cases) {
    auto v = is_plain_numeric_text(text);
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_EQ(*v, value) << text;
  }
  auto neg_zero = is_plain_numeric_text("-0");
  ASSERT_TRUE(neg_zero);
  EXPECT_TRUE(std::signbit(*neg_zero));
  auto neg_tiny = is_plain_numeric_text("-1E-400");
  ASSERT_TRUE(neg_tiny);
  EXPECT_TRUE(std::signbit(*neg_tiny));
}

TEST(PlainNumericText, Refused) {
  const char* cases[] = {"",     " 5",  "5 ",  "1,5",  "0x1A", "inf",  "NaN", "+",   ".",   "1e",   "1E+",
                         "e5",   "1.2.3", "1-2", "--5", "1e5.5", "1E309", "2E308", "\xd9\xa3", "5\t", "1 2"};
  for (const char* text : cases) EXPECT_FALSE(is_plain_numeric_text(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace vorlane::functions
