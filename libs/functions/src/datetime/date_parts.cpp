// DATE, TIME and the functions that take a serial apart.
#include <cmath>

#include "datetime/date_kernels.hpp"

namespace vorlane::functions::datetime {

Num date_from_parts(bool date1904, double year, double month, double day) {
  auto y = whole_number(year);
  if (!y) return std::unexpected(y.error());
  auto m = whole_number(month);
  if (!m) return std::unexpected(m.error());
  auto d = whole_number(day);
  if (!d) return std::unexpected(d.error());
  // Bounds far beyond any real calendar keep the month and day carries exact.
  if (*y < 0 || *y > 9999 || std::llabs(*m) > 1'000'000 || std::llabs(*d) > 100'000'000)
    return std::unexpected(CellError::Num);
  auto s = serial_of(date1904, *y, *m, *d);
  if (!s) return std::unexpected(s.error());
  return static_cast<double>(*s);
}

Num time_from_parts(double hour, double minute, double second) {
  const double h = std::trunc(hour), m = std::trunc(minute), s = std::trunc(second);
  if (!(h <= 32767 && m <= 32767 && s <= 32767)) return std::unexpected(CellError::Num);
  const double t = h * 3600 + m * 60 + s;
  if (!(t >= 0)) return std::unexpected(CellError::Num);
  return std::fmod(t, 86400.0) / 86400.0;
}

Num date_part(bool date1904, double serial, DatePart part) {
  auto s = serial_day(serial);
  if (!s) return std::unexpected(s.error());
  auto p = date_parts(date1904, *s);
  if (!p) return std::unexpected(p.error());
  switch (part) {
    case DatePart::Year: return p->year;
    case DatePart::Month: return p->month;
    case DatePart::Day: return p->day;
  }
  return std::unexpected(CellError::Value);
}

Num time_part(double serial, TimePart part) {
  if (!(serial >= 0 && serial < kSerialEnd)) return std::unexpected(CellError::Num);
  // std::round rounds halves away from zero; a fraction within half a second of
  // midnight reads as 00:00:00 of the same day rather than carrying into the next.
  auto secs = static_cast<std::int64_t>(std::round((serial - std::floor(serial)) * 86400.0));
  if (secs > 86399) secs = 0;
  switch (part) {
    case TimePart::Hour: return static_cast<double>(secs / 3600);
    case TimePart::Minute: return static_cast<double>((secs / 60) % 60);
    case TimePart::Second: return static_cast<double>(secs % 60);
  }
  return std::unexpected(CellError::Value);
}

}  // namespace vorlane::functions::datetime
