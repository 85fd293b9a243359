#pragma once
// Rules shared by the date and time functions: how a date argument is read, Gregorian
// month lengths, the weekday index and the reading of count and code arguments.
#include <cstdint>
#include <expected>

#include "vorlane/core/dates.hpp"
#include "vorlane/core/value.hpp"

namespace vorlane::functions::datetime {

using core::CellError;
using Num = std::expected<double, CellError>;

// Exclusive upper bound of a date argument, the same in both date systems.
inline constexpr double kSerialEnd = 2958466;

// Gregorian month length: February 1900 has 28 days here, although serial 60 reads as 29 February.
int month_length(std::int64_t year, std::int64_t month) noexcept;

// 0 = Sunday .. 6 = Saturday for a whole serial; serial 1 is a Sunday in the 1900 system,
// serial 0 a Friday in the 1904 system.
int weekday_index(std::int64_t serial, bool date1904) noexcept;

// A date argument: 0 <= x < 2958466, else #NUM!; rounded down to a whole day.
std::expected<std::int64_t, CellError> serial_day(double x) noexcept;

// A count or code argument: finite with |x| <= 2^53, else #NUM!; truncated toward zero.
std::expected<std::int64_t, CellError> whole_number(double x) noexcept;

// Calendar parts of a whole serial; #NUM! when the date system has no such date.
std::expected<core::DateTimeParts, CellError> date_parts(bool date1904, std::int64_t serial);

// The serial of a calendar date, #NUM! when it has none.
std::expected<std::int64_t, CellError> serial_of(bool date1904, std::int64_t year, std::int64_t month,
                                                 std::int64_t day);

// Floor division and a non-negative remainder for possibly negative operands.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) noexcept { return a - floor_div(a, b) * b; }

}  // namespace vorlane::functions::datetime
