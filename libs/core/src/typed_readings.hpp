#pragma once
// Shared by the typed-input readers: byte classes for the quick rejections, and
// the readings without those rejections (the general path, which tests compare
// the quick one against).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "vorlane/core/datetime_text.hpp"
#include "vorlane/core/typed_input.hpp"

namespace vorlane::core::detail {

enum ByteClass : std::uint16_t {
  kDigit = 1 << 0,
  kLetter = 1 << 1,      // ASCII letters
  kTimeLetter = 1 << 2,  // a, p, m (AM/PM) and e (exponent), either case
  kAmPm = 1 << 3,        // a and p, either case
  kSign = 1 << 4,        // + -
  kDot = 1 << 5,
  kSlash = 1 << 6,
  kComma = 1 << 7,
  kColon = 1 << 8,
  kSpace = 1 << 9,       // the space character itself
  kControlSpace = 1 << 10,  // tab, line feed, vertical tab, form feed, carriage return
  kHigh = 1 << 11,       // a byte of a multi-byte character (it may be Unicode white space)
};

inline constexpr std::array<std::uint16_t, 256> kByteClasses = [] {
  std::array<std::uint16_t, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = kDigit;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = t[c - 'a' + 'A'] = kLetter;
  for (char c : {'a', 'p'}) t[c] = t[c - 'a' + 'A'] = kLetter | kTimeLetter | kAmPm;
  for (char c : {'m', 'e'}) t[c] = t[c - 'a' + 'A'] = kLetter | kTimeLetter;
  t['+'] = t['-'] = kSign;
  t['.'] = kDot;
  t['/'] = kSlash;
  t[','] = kComma;
  t[':'] = kColon;
  t[' '] = kSpace;
  for (int c = 0x09; c <= 0x0D; ++c) t[c] = kControlSpace;
  for (int c = 0x80; c <= 0xFF; ++c) t[c] = kHigh;
  return t;
}();

inline std::uint16_t byte_class(char c) noexcept { return kByteClasses[static_cast<unsigned char>(c)]; }

std::optional<TimeText> read_time_text(std::string_view s) noexcept;
std::optional<DateText> read_date_text(std::string_view s, bool date1904) noexcept;
std::optional<TypedNumber> read_typed_number(std::string_view s, bool date1904) noexcept;

}  // namespace vorlane::core::detail
