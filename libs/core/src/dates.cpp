#include "vorlane/core/dates.hpp"

#include <cmath>

namespace vorlane::core {

bool is_leap_year(std::int64_t y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(std::int64_t year, int month, bool date1904) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  if (month == 2) {
    if (!date1904 && year == 1900) return 29;
    return is_leap_year(year) ? 29 : 28;
  }
  return kDays[month - 1];
}

std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) noexcept {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

std::optional<double> date_to_serial(bool date1904, std::int64_t year, std::int64_t month, std::int64_t day) {
  if (year < 0) return std::nullopt;
  if (year <= 1899) year += 1900;
  // Any 64-bit year, month and day may come in; 128-bit arithmetic cannot overflow on them.
  using Wide = __int128;
  const Wide m = Wide(month) - 1;
  const Wide carry = m >= 0 ? m / 12 : -((-m + 11) / 12);
  const Wide y = Wide(year) + carry;
  const int month0 = static_cast<int>(m - carry * 12);  // 0..11
  const std::int64_t first_year = date1904 ? 1904 : 1900;
  if (y < first_year || y > 9999) return std::nullopt;
  const std::int64_t D = days_from_civil(static_cast<std::int64_t>(y), static_cast<unsigned>(month0 + 1), 1);
  const std::int64_t base = date1904 ? 24107 : ((y == 1900 && month0 <= 1) ? 25568 : 25569);
  const Wide serial = Wide(D) + base + day - 1;
  const std::int64_t limit = date1904 ? 2957003 : 2958465;
  if (serial < 0 || serial > limit) return std::nullopt;
  return static_cast<double>(serial);
}

std::optional<DateTimeParts> serial_to_datetime(bool date1904, double x) {
  const double limit = date1904 ? 2957004.0 : 2958466.0;
  if (!std::isfinite(x) || x < 0 || x >= limit) return std::nullopt;
  std::int64_t n = static_cast<std::int64_t>(std::floor(x));
  std::int64_t ms = static_cast<std::int64_t>(std::round((x - static_cast<double>(n)) * 86400000.0));
  if (ms >= 86400000) {
    n += 1;
    ms -= 86400000;
  }
  DateTimeParts p;
  std::int64_t y;
  unsigned mo, d;
  if (date1904) {
    civil_from_days(n - 24107, y, mo, d);
    p.weekday = static_cast<std::int32_t>(((n - 24103) % 7 + 7) % 7);
    p.year = static_cast<std::int32_t>(y);
    p.month = static_cast<std::int32_t>(mo);
    p.day = static_cast<std::int32_t>(d);
  } else {
    p.weekday = static_cast<std::int32_t>((n + 6) % 7);
    if (n == 60) {
      p.year = 1900; p.month = 2; p.day = 29;
    } else if (n == 0) {
      p.year = 1900; p.month = 1; p.day = 0;
    } else {
      // Days from 1970-01-01: serial 1 is 1900-01-01; after the phantom leap day shift one back.
      std::int64_t days = n + (n < 60 ? 1 : 0) - 25569;
      civil_from_days(days, y, mo, d);
      p.year = static_cast<std::int32_t>(y);
      p.month = static_cast<std::int32_t>(mo);
      p.day = static_cast<std::int32_t>(d);
    }
  }
  p.hour = static_cast<std::int32_t>(ms / 3600000);
  p.minute = static_cast<std::int32_t>((ms / 60000) % 60);
  p.second = static_cast<std::int32_t>((ms / 1000) % 60);
  p.millisecond = static_cast<std::int32_t>(ms % 1000);
  return p;
}

}  // namespace vorlane::core
