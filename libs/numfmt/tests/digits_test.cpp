#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <limits>

#include "vorlane/numfmt/digits.hpp"
#include "vorlane/numfmt/render.hpp"

using namespace vorlane::numfmt;

namespace {
std::string digits_of(const DigitRecord& r) {
  std::string s;
  for (auto d : r.d) s += char('0' + d);
  return s;
}

TEST(SignificantDigits, SixteenthDigitRounds) {
  struct Case { double x; const char* digits; int exp; };
  const Case cases[] = {
      {1, "100000000000000", 0},
      {1234.5, "123450000000000", 3},
      {0.1 + 0.2, "300000000000000", -1},
      {123456789012345678.0, "123456789012346", 17},
      {1234567890123455.0, "123456789012345", 15},  // exact tie on the 16th digit goes down
      {1234567890123457.0, "123456789012346", 15},
      {999999999999999.9, "100000000000000", 15},   // fifteen nines carry into a new digit
      {2.0 / 3.0, "666666666666667", -1},
      {1.5e-300, "150000000000000", -300},
      {std::numeric_limits<double>::max(), "179769313486232", 308},
      {-42, "420000000000000", 1},
  };
  for (const auto& c : cases) {
    auto r = significant_digits(c.x);
    ASSERT_TRUE(r) << c.x;
    EXPECT_EQ(digits_of(*r), c.digits) << c.x;
    EXPECT_EQ(r->exponent, c.exp) << c.x;
  }
  EXPECT_FALSE(significant_digits(0));
  EXPECT_FALSE(significant_digits(std::numeric_limits<double>::denorm_min()));
  EXPECT_FALSE(significant_digits(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(significant_digits(std::nan("")));
}

// The plain rule: 16 correctly rounded digits, the 16th rounds the 15th, exact ties go down.
std::string reference_digits(double x, int& exp) {
  char buf[900];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 15);
  std::string d = std::string(1, buf[0]) + std::string(buf + 2, buf + 17);
  exp = std::atoi(std::string(buf + 18, r.ptr).c_str());
  const char last = d[15];
  d.pop_back();
  bool up = last > '5';
  if (last == '5') {
    auto r2 = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 799);
    std::string all(buf, r2.ptr);
    all = all.substr(0, all.find('e'));
    all.erase(1, 1);
    bool tie = all[15] == '5' && all.find_first_not_of('0', 16) == std::string::npos;
    if (!tie) {
      auto r3 = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
      exp = std::atoi(std::string(buf + 17, r3.ptr).c_str());
      return std::string(1, buf[0]) + std::string(buf + 2, buf + 16);
    }
  }
  if (up) {
    int i = 14;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) ++d[i];
    else d = "1" + d.substr(0, 14), ++exp;
  }
  return d;
}

TEST(SignificantDigits, AgreesWithPlainRuleOnManyValues) {
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<std::int64_t> mant(1, 999'999'999'999'999'999);
  std::uniform_int_distribution<int> scale(-30, 30), kind(0, 3);
  for (int i = 0; i < 200'000; ++i) {
    double x;
    switch (kind(rng)) {
      case 0: x = static_cast<double>(mant(rng) % 100'000'000) / std::pow(10.0, scale(rng) % 8 + 8); break;  // decimals
      case 1: x = std::bit_cast<double>(std::uint64_t(rng()) & 0x7fefffffffffffffULL); break;            // any bits
      case 2: x = static_cast<double>(mant(rng)) * std::pow(10.0, scale(rng)); break;
      default: x = static_cast<double>(mant(rng) % 10'000'000'000'000'000) / 10 + 0.5; break;  // near ties
    }
    if (!std::isnormal(x)) continue;
    int exp = 0;
    const std::string want = reference_digits(x, exp);
    auto r = significant_digits(x);
    ASSERT_TRUE(r);
    ASSERT_EQ(digits_of(*r), want) << std::hexfloat << x;
    ASSERT_EQ(r->exponent, exp) << std::hexfloat << x;
  }
}

}  // namespace

TEST(SplitRoundedDigits, Table) {
  struct Case { double x; std::int64_t p_shift; std::int64_t f; std::string integer, fraction; };
  // p = exponent + p_shift
  const Case cases[] = {
      {12.5, 0, 2, "12", "50"},
      {2.5, 0, 0, "3", ""},
      {0.125, 0, 2, "", "13"},
      {0.05, 0, 1, "", "1"},     // p + f = -1: first digit 5 rounds up one unit
      {0.04, 0, 1, "", "0"},
      {0.004, 0, 1, "", "0"},    // p + f below -1: zero
      {9.96, 0, 1, "10", "0"},
      {123456789012345678.0, 0, 2, "123456789012346000", "00"},
      {1.0, 0, 500, "1", std::string(500, '0')},  // past 400 places: zeros appended
  };
  for (const auto& c : cases) {
    auto r = significant_digits(c.x);
    auto s = split_rounded_digits(*r, r->exponent + c.p_shift, c.f);
    EXPECT_EQ(s.integer, c.integer) << c.x;
    EXPECT_EQ(s.fraction, c.fraction) << c.x;
  }
  EXPECT_EQ(integer_digits(0.5), "");
  EXPECT_EQ(integer_digits(113), "113");
  EXPECT_EQ(integer_digits(1e20), "100000000000000000000");
}

TEST(GeneralNumber, Widths) {
  using O = std::optional<std::string>;
  EXPECT_EQ(format_general_number(123456.789, 11), O("123456.789"));
  EXPECT_EQ(format_general_number(123456.789, 7), O("123457"));
  EXPECT_EQ(format_general_number(-0.5, 2), O("-1"));
  EXPECT_EQ(format_general_number(-0.0, 1), O("0"));
  EXPECT_EQ(format_general_number(0, 0), std::nullopt);
  EXPECT_EQ(format_general_number(5, 0), std::nullopt);
  EXPECT_EQ(format_general_number(123456, 4), std::nullopt);  // "1E+05" needs five
  EXPECT_EQ(format_general_number(123456, 5), O("1E+05"));
  EXPECT_EQ(format_general_number(1e15, 20), O("1000000000000000"));
  EXPECT_EQ(format_general_number(0.00001234, 20), O("1.234E-05"));
  EXPECT_EQ(format_general_number(std::numeric_limits<double>::infinity(), 11), std::nullopt);
  EXPECT_EQ(format_general_number(9.9999999999e-5, 11), O("1E-04"));  // below 1e-4: scientific
  EXPECT_EQ(format_general_number(9.99999999999e20, 11), O("1E+21"));  // rounding carries the exponent
  EXPECT_EQ(format_general_number(-9.87654321e-300, 11), O("-9.877E-300"));
}
