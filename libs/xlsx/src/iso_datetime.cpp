#include "vorlane/xlsx/iso_datetime.hpp"

#include <cmath>

#include "vorlane/core/dates.hpp"
#include "vorlane/core/numtext.hpp"

namespace vorlane::xlsx {

namespace {

std::optional<std::int64_t> whole_number(std::string_view s) { return core::numtext::parse_i64(s); }

std::optional<double> date_part(std::string_view d, bool date1904) {
  // A "-" at the start belongs to the year.
  const std::size_t year_end = d.find('-', d.empty() ? 0 : 1);
  if (year_end == std::string_view::npos) return std::nullopt;
  const std::size_t month_end = d.find('-', year_end + 1);
  if (month_end == std::string_view::npos) return std::nullopt;
  auto year = whole_number(d.substr(0, year_end));
  auto month = whole_number(d.substr(year_end + 1, month_end - year_end - 1));
  auto day = whole_number(d.substr(month_end + 1));
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  return core::date_to_serial(date1904, *year, *month, *day);
}

std::optional<double> time_part(std::string_view t) {
  t = t.substr(0, t.find('+'));  // a positive zone offset is dropped, not applied
  double piece[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = t.find(':');
    auto v = core::numtext::parse_decimal(t.substr(0, colon));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    piece[i] = *v;
    if (colon == std::string_view::npos) break;
    t.remove_prefix(colon + 1);
  }
  const double h = piece[0], m = piece[1], s = piece[2];
  if (!(h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 61)) return std::nullopt;
  return (s + h * 3600 + m * 60) / 86400;
}

}  // namespace

std::optional<double> parse_iso_datetime(std::string_view text, bool date1904) {
  while (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  if (text.empty()) return 0.0;
  std::string_view date, time;
  if (const auto t = text.find('T'); t != std::string_view::npos) {
    date = text.substr(0, t);
    time = text.substr(t + 1);
  } else if (text.find(':') != std::string_view::npos) {
    time = text;
  } else {
    date = text;
  }
  double serial = 0;
  if (!date.empty()) {
    auto d = date_part(date, date1904);
    if (!d) return std::nullopt;
    serial = *d;
  }
  if (!time.empty() || text.find('T') != std::string_view::npos) {
    auto t = time_part(time);
    if (!t) return std::nullopt;
    serial += *t;
  }
  return serial;
}

}  // namespace vorlane::xlsx
