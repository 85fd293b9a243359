#include "vorlane/core/datetime_text.hpp"

#include <array>
#include <chrono>

#include "vorlane/core/dates.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::core {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "january", "february", "march", "april", "may", "june",
    "july", "august", "september", "october", "november", "december"};

bool ends_with_ci(std::string_view s, std::string_view suffix) noexcept {
  return utf8::ends_with_ignore_ascii_case(s, suffix);
}

// The first three parts of a split, and how many parts there were in all.
struct Split {
  std::array<std::string_view, 3> part{};
  std::size_t count = 0;
};

bool date_separator(char c) noexcept { return c == '/' || c == '-' || c == '.'; }
bool word_separator(char c) noexcept { return c == ' ' || c == ','; }
bool colon(char c) noexcept { return c == ':'; }

// Splits at every separator; empty parts count.
template <class IsSep>
Split split_keep_empty(std::string_view s, IsSep is_sep) noexcept {
  Split out;
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    if (i == s.size() || is_sep(s[i])) {
      if (out.count < 3) out.part[out.count] = s.substr(start, i - start);
      ++out.count;
      if (i == s.size()) break;
      start = i + 1;
    }
  }
  return out;
}

// Splits at every separator, dropping empty pieces.
template <class IsSep>
Split split_drop_empty(std::string_view s, IsSep is_sep) noexcept {
  Split out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || is_sep(s[i])) {
      if (i > start) {
        if (out.count < 3) out.part[out.count] = s.substr(start, i - start);
        ++out.count;
      }
      start = i + 1;
    }
  }
  return out;
}

std::optional<std::int64_t> date_number(std::string_view part) noexcept {
  return numtext::parse_i64(utf8::trim(part));
}

std::optional<int> month_of(std::string_view part) noexcept { return month_from_name(utf8::trim(part)); }

// Years written with one or two characters: 00-29 are 2000-2029, 30-99 are 1930-1999.
std::int64_t widen_year(std::int64_t year, std::string_view part) noexcept {
  if (utf8::trim(part).size() >= 3) return year;
  return year < 30 ? year + 2000 : year + 1900;
}

std::optional<double> valid_date(std::int64_t year, std::int64_t month, std::int64_t day, bool date1904) noexcept {
  if (month < 1 || month > 12 || day < 1 || year < 1900) return std::nullopt;
  if (day > days_in_month(year, static_cast<int>(month), date1904)) return std::nullopt;
  return date_to_serial(date1904, year, month, day);
}

std::optional<DateText> dated(std::optional<double> serial, std::string_view format) noexcept {
  if (!serial) return std::nullopt;
  return DateText{*serial, format};
}

// A month name, a day and a year; or a day, a month name and a year. Each reading
// that gets its three parts decides, valid or not.
enum class Outcome { NoMatch, Decided };

Outcome day_name_year(std::string_view d, std::string_view m, std::string_view y, bool date1904,
                      std::optional<DateText>& out) noexcept {
  auto day = date_number(d);
  auto month = month_of(m);
  auto year = date_number(y);
  if (!day || !month || !year) return Outcome::NoMatch;
  out = dated(valid_date(widen_year(*year, y), *month, *day, date1904), kFormatDayMonthYear);
  return Outcome::Decided;
}

std::optional<DateText> read_three(const Split& p, bool date1904, bool& decided) noexcept {
  decided = true;
  auto a = date_number(p.part[0]);
  auto b = date_number(p.part[1]);
  auto c = date_number(p.part[2]);
  if (a && b && c) {
    if (utf8::trim(p.part[0]).size() == 4) return dated(valid_date(*a, *b, *c, date1904), kFormatIsoDate);
    return dated(valid_date(widen_year(*c, p.part[2]), *a, *b, date1904), kFormatUsDate);
  }
  std::optional<DateText> out;
  if (day_name_year(p.part[0], p.part[1], p.part[2], date1904, out) == Outcome::Decided) return out;
  decided = false;
  return std::nullopt;
}

std::optional<DateText> read_two(const Split& p, bool date1904, bool& decided) noexcept {
  decided = true;
  auto a = date_number(p.part[0]);
  auto b = date_number(p.part[1]);
  if (a && b && *a >= 1 && *a <= 12) {
    if (*b >= 1 && *b <= 31) return dated(valid_date(current_year(), *a, *b, date1904), kFormatDayMonth);
    if (utf8::trim(p.part[1]).size() == 4) return dated(valid_date(*b, *a, 1, date1904), kFormatMonthYear);
  }
  if (a) {
    if (auto month = month_of(p.part[1])) return dated(valid_date(current_year(), *month, *a, date1904), kFormatDayMonth);
  }
  if (b) {
    if (auto month = month_of(p.part[0]))
      return dated(valid_date(widen_year(*b, p.part[1]), *month, 1, date1904), kFormatMonthYear);
  }
  decided = false;
  return std::nullopt;
}

}  // namespace

std::optional<int> month_from_name(std::string_view s) noexcept {
  if (s.size() < 3) return std::nullopt;
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    std::string_view name = kMonthNames[m];
    if (s.size() <= name.size() && utf8::eq_ignore_ascii_case(name.substr(0, s.size()), s)) return int(m + 1);
  }
  return std::nullopt;
}

std::int64_t current_year() noexcept {
  using namespace std::chrono;
  const auto secs = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  if (secs < 0) return 2026;
  std::int64_t y;
  unsigned m, d;
  civil_from_days(secs / 86400, y, m, d);
  return y;
}

std::optional<TimeText> parse_time_text(std::string_view text) noexcept {
  std::string_view s = utf8::trim(text);
  TimeText out;
  bool pm = false;
  if (ends_with_ci(s, "am")) {
    out.am_pm = true;
    s.remove_suffix(2);
  } else if (ends_with_ci(s, "a")) {
    out.am_pm = true;
    s.remove_suffix(1);
  } else if (ends_with_ci(s, "pm")) {
    out.am_pm = pm = true;
    s.remove_suffix(2);
  } else if (ends_with_ci(s, "p")) {
    out.am_pm = pm = true;
    s.remove_suffix(1);
  }
  if (out.am_pm) s = utf8::trim(s);

  Split parts = split_keep_empty(s, colon);
  if (parts.count > 3 || (parts.count == 1 && !out.am_pm)) return std::nullopt;
  double v[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parts.count; ++i) {
    if (parts.part[i].empty()) return std::nullopt;
    auto x = numtext::parse_decimal(parts.part[i]);
    if (!x) return std::nullopt;
    v[i] = *x;
  }
  double h = v[0], m = v[1], sec = v[2];
  if (!(h >= 0) || !(m >= 0 && m < 60) || !(sec >= 0 && sec < 60)) return std::nullopt;
  if (out.am_pm) {
    if (h > 12) return std::nullopt;
    if (h == 12) h = 0;
    if (pm) h += 12;
  } else if (!(h < 10000)) {
    return std::nullopt;
  }
  out.fraction = (sec + (m * 60 + h * 3600)) / 86400;
  out.seconds = parts.count == 3;
  return out;
}

std::optional<DateText> parse_date_text(std::string_view text, bool date1904) noexcept {
  std::string_view s = utf8::trim(text);
  while (!s.empty() && s.back() == ',') s.remove_suffix(1);

  Split parts = split_keep_empty(s, date_separator);
  bool decided = false;
  std::optional<DateText> out;
  if (parts.count == 3) out = read_three(parts, date1904, decided);
  else if (parts.count == 2) out = read_two(parts, date1904, decided);
  if (decided) return out;

  Split pieces = split_drop_empty(s, word_separator);
  if (pieces.count != 3) return std::nullopt;
  const auto& p = pieces.part;
  auto month = month_of(p[0]);
  auto day = date_number(p[1]);
  auto year = date_number(p[2]);
  if (month && day && year) return dated(valid_date(widen_year(*year, p[2]), *month, *day, date1904), kFormatDayMonthYear);
  if (day_name_year(p[0], p[1], p[2], date1904, out) == Outcome::Decided) return out;
  return std::nullopt;
}

}  // namespace vorlane::core
