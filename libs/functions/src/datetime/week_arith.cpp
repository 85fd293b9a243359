// Weekdays, week numbers and calendar arithmetic on date serials.
#include <algorithm>
#include <cmath>

#include "datetime/date_kernels.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions::datetime {

namespace {

// The weekday index on which a WEEKNUM type starts its weeks; -1 for ISO weeks, -2 for none.
int week_start_of(std::int64_t type) {
  switch (type) {
    case 1: case 17: return 0;
    case 2: case 11: return 1;
    case 12: case 13: case 14: case 15: case 16: return static_cast<int>(type - 10);
    case 21: return -1;
    default: return -2;
  }
}

bool is_february_end(std::int64_t year, std::int64_t month, std::int64_t day) {
  return month == 2 && day == month_length(year, 2);
}

}  // namespace

Num weekday(bool date1904, double serial, double return_type) {
  auto s = serial_day(serial);
  if (!s) return std::unexpected(s.error());
  auto t = whole_number(return_type);
  if (!t) return std::unexpected(t.error());
  const int w = weekday_index(*s, date1904);
  switch (*t) {
    case 1: case 17: return w + 1;
    case 2: case 11: return w == 0 ? 7 : w;
    case 3: return w == 0 ? 6 : w - 1;
    case 12: case 13: case 14: case 15: case 16: return static_cast<double>(floor_mod(w - (*t - 10), 7) + 1);
    default: return std::unexpected(CellError::Num);
  }
}

Num iso_weeknum(bool date1904, double serial) {
  auto s = serial_day(serial);
  if (!s) return std::unexpected(s.error());
  const int monday_based = (weekday_index(*s, date1904) + 6) % 7;
  const std::int64_t thursday = *s + 3 - monday_based;
  std::int64_t year = 1900;
  if (thursday > 0) {
    auto p = date_parts(date1904, thursday);
    if (!p) return std::unexpected(p.error());
    year = p->year;
  }
  auto jan1 = serial_of(date1904, year, 1, 1);
  if (!jan1) return std::unexpected(jan1.error());
  return static_cast<double>(floor_div(thursday - *jan1, 7) + 1);
}

Num weeknum(bool date1904, double serial, double return_type) {
  auto s = serial_day(serial);
  if (!s) return std::unexpected(s.error());
  auto t = whole_number(return_type);
  if (!t) return std::unexpected(t.error());
  const int start = week_start_of(*t);
  if (start == -2) return std::unexpected(CellError::Num);
  if (start == -1) return iso_weeknum(date1904, serial);
  auto p = date_parts(date1904, *s);
  if (!p) return std::unexpected(p.error());
  auto jan1 = serial_of(date1904, p->year, 1, 1);
  if (!jan1) return std::unexpected(jan1.error());
  const std::int64_t offset = floor_mod(weekday_index(*jan1, date1904) - start, 7);
  return static_cast<double>(floor_div(*s - *jan1 + offset, 7) + 1);
}

Num add_months(bool date1904, double serial, double months, bool end_of_month) {
  auto s = serial_day(serial);
  if (!s) return std::unexpected(s.error());
  auto p = date_parts(date1904, *s);
  if (!p) return std::unexpected(p.error());
  auto n = whole_number(months);
  if (!n) return std::unexpected(n.error());
  if (std::llabs(*n) > 200'000) return std::unexpected(CellError::Num);
  const std::int64_t total = std::int64_t{p->year} * 12 + (p->month - 1) + *n;
  const std::int64_t year = floor_div(total, 12);
  if (year < 1900 || year > 9999) return std::unexpected(CellError::Num);
  const std::int64_t month = floor_mod(total, 12) + 1;
  const std::int64_t length = month_length(year, month);
  const std::int64_t day = end_of_month ? length : std::min<std::int64_t>(p->day, length);
  auto r = serial_of(date1904, year, month, day);
  if (!r) return std::unexpected(r.error());
  return static_cast<double>(*r);
}

Num datedif(bool date1904, double start, double end, std::string_view unit_text) {
  auto s = serial_day(start);
  if (!s) return std::unexpected(s.error());
  auto e = serial_day(end);
  if (!e) return std::unexpected(e.error());
  if (*e < *s) return std::unexpected(CellError::Num);
  auto a = date_parts(date1904, *s);
  if (!a) return std::unexpected(a.error());
  auto b = date_parts(date1904, *e);
  if (!b) return std::unexpected(b.error());
  const std::string unit = core::utf8::ascii_uppercase(unit_text);
  const std::int64_t y1 = a->year, m1 = a->month, d1 = a->day;
  const std::int64_t y2 = b->year, m2 = b->month, d2 = b->day;
  const std::int64_t months = (m2 - m1) + 12 * (y2 - y1) - (d2 < d1 ? 1 : 0);
  if (unit == "Y") return static_cast<double>(months / 12);
  if (unit == "M") return static_cast<double>(months);
  if (unit == "D") return static_cast<double>(*e - *s);
  if (unit == "YM") return static_cast<double>(months % 12);
  if (unit == "MD") {
    if (d2 >= d1) return static_cast<double>(d2 - d1);
    const std::int64_t before = m2 == 1 ? 31 : month_length(y2, m2 - 1);
    return static_cast<double>(d2 - d1 + before);
  }
  if (unit == "YD") {
    const std::int64_t year = y2 - ((m2 < m1 || (m2 == m1 && d2 < d1)) ? 1 : 0);
    const std::int64_t day = std::min<std::int64_t>(d1, month_length(year, m1));
    auto anniversary = serial_of(date1904, year, m1, day);
    if (!anniversary) return std::unexpected(anniversary.error());
    return static_cast<double>(*e - *anniversary);
  }
  return std::unexpected(CellError::Num);
}

Num days_between(double end, double start) {
  auto e = serial_day(end);
  if (!e) return std::unexpected(e.error());
  auto s = serial_day(start);
  if (!s) return std::unexpected(s.error());
  return static_cast<double>(*e - *s);
}

double days360_of_parts(const core::DateTimeParts& a, const core::DateTimeParts& b, bool european) {
  std::int64_t d1 = a.day, d2 = b.day;
  if (european) {
    d1 = std::min<std::int64_t>(d1, 30);
    d2 = std::min<std::int64_t>(d2, 30);
  } else {
    if (d1 == 31 || is_february_end(a.year, a.month, d1)) d1 = 30;
    if (d2 == 31 && d1 >= 30) d2 = 30;
  }
  return static_cast<double>((std::int64_t{b.year} - a.year) * 360 + (std::int64_t{b.month} - a.month) * 30 +
                             (d2 - d1));
}

Num days360(bool date1904, std::int64_t start, std::int64_t end, bool european) {
  auto a = date_parts(date1904, start);
  if (!a) return std::unexpected(a.error());
  auto b = date_parts(date1904, end);
  if (!b) return std::unexpected(b.error());
  return days360_of_parts(*a, *b, european);
}

bool leap_day_between(bool date1904, std::int64_t lo, std::int64_t hi, std::int64_t first_year,
                      std::int64_t last_year) {
  for (std::int64_t y = first_year; y <= last_year; ++y) {
    const std::int64_t year = y < 1900 ? y + 1900 : y;
    if (!core::is_leap_year(year)) continue;
    auto s = core::date_to_serial(date1904, year, 2, 29);
    if (s && *s >= static_cast<double>(lo) && *s <= static_cast<double>(hi)) return true;
  }
  return false;
}

Num yearfrac(bool date1904, double start, double end, double basis_number) {
  auto s = serial_day(start);
  if (!s) return std::unexpected(s.error());
  auto e = serial_day(end);
  if (!e) return std::unexpected(e.error());
  auto basis = whole_number(basis_number);
  if (!basis) return std::unexpected(basis.error());
  const std::int64_t lo = std::min(*s, *e), hi = std::max(*s, *e);
  auto a = date_parts(date1904, lo);
  if (!a) return std::unexpected(a.error());
  auto b = date_parts(date1904, hi);
  if (!b) return std::unexpected(b.error());
  if (*basis < 0 || *basis > 4) return std::unexpected(CellError::Num);
  const double days = static_cast<double>(hi - lo);
  const std::int64_t y1 = a->year, m1 = a->month, d1 = a->day;
  const std::int64_t y2 = b->year, m2 = b->month, d2 = b->day;
  auto thirty_360 = [&](std::int64_t e1, std::int64_t e2) {
    return static_cast<double>((y2 - y1) * 360 + (m2 - m1) * 30 + e2 - e1) / 360.0;
  };
  switch (*basis) {
    case 0: {
      // US 30/360 as YEARFRAC applies it: a 31st at the end keeps its day unless the start
      // moved to 30, and February's end moves only with its start.
      const bool feb_end1 = is_february_end(y1, m1, d1);
      const bool feb_end2 = is_february_end(y2, m2, d2);
      if (d1 == 31) return thirty_360(30, d2 == 31 ? 30 : d2);
      if (d1 == 30 && d2 == 31) return thirty_360(30, 30);
      if (feb_end1 && feb_end2) return thirty_360(30, 30);
      return thirty_360(feb_end1 ? 30 : d1, d2);
    }
    case 1: {
      // A span of at most a year counts 366 days when it holds a 29 February; within one
      // calendar year a leap year counts 366 throughout.
      const bool same_year = y1 == y2;
      if (same_year || (y2 == y1 + 1 && (m2 < m1 || (m2 == m1 && d2 <= d1)))) {
        const bool long_year = (same_year && core::is_leap_year(y1)) ||
                               leap_day_between(date1904, lo, hi, y1, y2) || (m2 == 2 && d2 == 29);
        return days / (long_year ? 366.0 : 365.0);
      }
      auto after = core::date_to_serial(date1904, y2 + 1, 1, 1);
      auto first = core::date_to_serial(date1904, y1, 1, 1);
      const double span = (after ? *after : static_cast<double>(hi + 1)) - (first ? *first : static_cast<double>(lo));
      return days / (span / static_cast<double>(y2 - y1 + 1));
    }
    case 2: return days / 360.0;
    case 3: return days / 365.0;
    default: return thirty_360(std::min<std::int64_t>(d1, 30), std::min<std::int64_t>(d2, 30));
  }
}

}  // namespace vorlane::functions::datetime
