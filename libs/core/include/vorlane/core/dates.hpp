#pragma once
// Date serials in the 1900 and 1904 date systems.
#include <cstdint>
#include <optional>

namespace vorlane::core {

inline constexpr double kMaxSerial1900 = 2958465;  // 9999-12-31
inline constexpr double kMaxSerial1904 = 2957003;

struct DateTimeParts {
  std::int32_t year = 0, month = 0, day = 0;
  std::int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
  std::int32_t weekday = 0;  // 0 Sunday .. 6 Saturday
  friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

// DATE rules: years 0..1899 get 1900 added, months and days carry over.
std::optional<double> date_to_serial(bool date1904, std::int64_t year, std::int64_t month, std::int64_t day);
std::optional<DateTimeParts> serial_to_datetime(bool date1904, double serial);
int days_in_month(std::int64_t year, int month, bool date1904);
bool is_leap_year(std::int64_t year) noexcept;

// Days from 1970-01-01 to the given proleptic Gregorian date (and back).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) noexcept;
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) noexcept;

}  // namespace vorlane::core
