#pragma once
// The decimal digit machinery shared by number sections and General display:
// 15 significant digits, then half-up rounding to the places shown.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vorlane::numfmt {

// The number is d[0].d[1]d[2]...d[14] times ten to `exponent`.
struct DigitRecord {
  std::array<std::uint8_t, 15> d{};
  std::int32_t exponent = 0;
};

// First 15 significant digits of |x|; the 16th rounds them, and an exact tie on it goes
// down. None for zero, subnormal, infinite and not-a-number inputs.
std::optional<DigitRecord> significant_digits(double x) noexcept;

struct SplitDigits {
  std::string integer;   // empty for values below 1
  std::string fraction;  // exactly `fraction_digits` characters
};

// Keeps the digits up to index p + f (p: power of the last integer digit counted from the
// first digit) and rounds half-up on the next one; at most 15 digits are significant.
SplitDigits split_rounded_digits(const DigitRecord& r, std::int64_t p, std::int64_t fraction_digits);

// Decimal digits of a whole number (15 significant digits); empty below 1.
std::string integer_digits(double x);

}  // namespace vorlane::numfmt
