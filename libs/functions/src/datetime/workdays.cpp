// Counting and stepping over working days with a weekend pattern and a holiday list.
#include <algorithm>
#include <cmath>

#include "datetime/date_kernels.hpp"

namespace vorlane::functions::datetime {

namespace {

int working_days_per_week(const WeekendMask& weekend) {
  return static_cast<int>(std::count(weekend.begin(), weekend.end(), false));
}

bool is_working(std::int64_t serial, bool date1904, const WeekendMask& weekend) {
  return !weekend[static_cast<std::size_t>(weekday_index(serial, date1904))];
}

// Holidays in [lo, hi] that fall on working days; the list is sorted, so only that
// stretch of it is read.
std::int64_t working_holidays(std::span<const std::int64_t> holidays, std::int64_t lo, std::int64_t hi,
                              bool date1904, const WeekendMask& weekend) {
  auto first = std::lower_bound(holidays.begin(), holidays.end(), lo);
  std::int64_t n = 0;
  for (auto it = first; it != holidays.end() && *it <= hi; ++it)
    if (is_working(*it, date1904, weekend)) ++n;
  return n;
}

}  // namespace

Num networkdays(bool date1904, std::int64_t start, std::int64_t end, const WeekendMask& weekend,
                std::span<const std::int64_t> holidays) {
  const std::int64_t lo = std::min(start, end), hi = std::max(start, end);
  const std::int64_t n = hi - lo + 1;
  std::int64_t count = (n / 7) * working_days_per_week(weekend);
  for (std::int64_t d = lo + 7 * (n / 7); d <= hi; ++d)
    if (is_working(d, date1904, weekend)) ++count;
  count -= working_holidays(holidays, lo, hi, date1904, weekend);
  return static_cast<double>(start <= end ? count : -count);
}

Num workday(bool date1904, std::int64_t start, double days_number, const WeekendMask& weekend,
            std::span<const std::int64_t> holidays) {
  const double days = std::trunc(days_number);
  if (!(std::fabs(days) <= 10'000'000)) return std::unexpected(CellError::Num);
  if (days == 0) return static_cast<double>(start);
  const int per_week = working_days_per_week(weekend);
  if (per_week == 0) return std::unexpected(CellError::Value);  // no pattern read from a call is all weekend
  const std::int64_t dir = days > 0 ? 1 : -1;
  std::int64_t remaining = static_cast<std::int64_t>(std::fabs(days));
  std::int64_t pos = start;
  // Each pass covers a fresh stretch; holidays met in it are paid back by the next pass,
  // so the work grows with the passes, not with the distance moved.
  while (remaining >= 1) {
    const std::int64_t before = pos;
    const std::int64_t weeks = (remaining - 1) / per_week;
    pos += 7 * weeks * dir;
    remaining -= weeks * per_week;
    while (remaining > 0) {
      pos += dir;
      if (is_working(pos, date1904, weekend)) --remaining;
    }
    if (!holidays.empty())
      remaining = dir > 0 ? working_holidays(holidays, before + 1, pos, date1904, weekend)
                          : working_holidays(holidays, pos, before - 1, date1904, weekend);
    if (pos < 0 || pos >= static_cast<std::int64_t>(kSerialEnd)) return std::unexpected(CellError::Num);
  }
  return static_cast<double>(pos);
}

}  // namespace vorlane::functions::datetime
