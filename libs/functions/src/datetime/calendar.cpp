#include "datetime/calendar.hpp"

#include <cmath>

namespace vorlane::functions::datetime {

int month_length(std::int64_t year, std::int64_t month) noexcept {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) return core::is_leap_year(year) ? 29 : 28;
  if (month < 1 || month > 12) return 31;
  return kDays[month - 1];
}

int weekday_index(std::int64_t serial, bool date1904) noexcept {
  return static_cast<int>(floor_mod(serial + 6 - (date1904 ? 1 : 0), 7));
}

std::expected<std::int64_t, CellError> serial_day(double x) noexcept {
  if (!(x >= 0 && x < kSerialEnd)) return std::unexpected(CellError::Num);
  return static_cast<std::int64_t>(std::floor(x));
}

std::expected<std::int64_t, CellError> whole_number(double x) noexcept {
  if (!std::isfinite(x) || std::fabs(x) > 9007199254740992.0) return std::unexpected(CellError::Num);
  return static_cast<std::int64_t>(std::trunc(x));
}

std::expected<core::DateTimeParts, CellError> date_parts(bool date1904, std::int64_t serial) {
  auto p = core::serial_to_datetime(date1904, static_cast<double>(serial));
  if (!p) return std::unexpected(CellError::Num);
  return *p;
}

std::expected<std::int64_t, CellError> serial_of(bool date1904, std::int64_t year, std::int64_t month,
                                                 std::int64_t day) {
  auto s = core::date_to_serial(date1904, year, month, day);
  if (!s) return std::unexpected(CellError::Num);
  return static_cast<std::int64_t>(*s);
}

}  // namespace vorlane::functions::datetime
