#include "vorlane/core/datetime_text.hpp"

#include <array>
#include <chrono>
#include <ctime>

#include "typed_readings.hpp"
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

// Lambdas rather than functions, so that each split is compiled with its test inline.
constexpr auto date_separator = [](char c) noexcept { return c == '/' || c == '-' || c == '.'; };
constexpr auto word_separator = [](char c) noexcept { return c == ' ' || c == ','; };
constexpr auto colon = [](char c) noexcept { return c == ':'; };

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
std::int64_t widen_year_of_length(std::int64_t year, std::size_t length) noexcept {
  if (length >= 3) return year;
  return year < 30 ? year + 2000 : year + 1900;
}

std::int64_t widen_year(std::int64_t year, std::string_view part) noexcept {
  return widen_year_of_length(year, utf8::trim(part).size());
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

using detail::byte_class;

// A time is white space, numbers ([+-] digits . digits e [+-] digits), ":" and an
// AM/PM suffix; it has a digit, and a ":" or the suffix. Anything else is not a time.
bool may_be_time(std::string_view s) noexcept {
  constexpr std::uint16_t allowed = detail::kDigit | detail::kTimeLetter | detail::kSign | detail::kDot |
                                    detail::kColon | detail::kSpace | detail::kControlSpace | detail::kHigh;
  std::uint16_t seen = 0;
  for (char ch : s) {
    const std::uint16_t c = byte_class(ch);
    if (!(c & allowed)) return false;
    seen |= c;
  }
  return (seen & detail::kDigit) && (seen & (detail::kColon | detail::kAmPm));
}

// A date is white space, numbers with an optional sign, at most one month name, and
// the separators / - . and ","; it has a digit. Letters that do not make a month
// name on their own rule a text out, as does any other character.
bool may_be_date(std::string_view s) noexcept {
  constexpr std::uint16_t allowed = detail::kDigit | detail::kSign | detail::kDot | detail::kSlash |
                                    detail::kComma | detail::kSpace | detail::kControlSpace | detail::kHigh;
  bool digit = false, named = false;
  for (std::size_t i = 0; i < s.size();) {
    const std::uint16_t c = byte_class(s[i]);
    if (c & detail::kLetter) {
      std::size_t end = i + 1;
      while (end < s.size() && (byte_class(s[end]) & detail::kLetter)) ++end;
      if (named || !month_from_name(s.substr(i, end - i))) return false;
      named = true;
      i = end;
      continue;
    }
    if (!(c & allowed)) return false;
    digit = digit || (c & detail::kDigit);
    ++i;
  }
  return digit;
}

// "2024-03-14", "3/14/2024": three runs of digits joined by single separators, the
// commonest way dates are written, read in one pass. `matched` is false for any
// other text (or for runs too long to read at once), which the full reading takes.
std::optional<DateText> numeric_date(std::string_view s, bool date1904, bool& matched) noexcept {
  std::int64_t value[3] = {0, 0, 0};
  std::size_t length[3] = {0, 0, 0};
  std::size_t part = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      if (++length[part] > 18) return std::nullopt;
      value[part] = value[part] * 10 + (c - '0');
    } else if (date_separator(c) && length[part] > 0 && part < 2) {
      ++part;
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || length[2] == 0) return std::nullopt;
  matched = true;
  if (length[0] == 4) return dated(valid_date(value[0], value[1], value[2], date1904), kFormatIsoDate);
  return dated(valid_date(widen_year_of_length(value[2], length[2]), value[0], value[1], date1904), kFormatUsDate);
}

// Seconds since 1970 from the coarse clock where there is one: the year needs no
// finer clock, and the coarse one costs a fraction of the precise one.
std::int64_t clock_seconds() noexcept {
#ifdef CLOCK_REALTIME_COARSE
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME_COARSE, &ts) == 0) return ts.tv_sec;
#endif
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<int> month_from_name(std::string_view s) noexcept {
  if (s.size() < 3) return std::nullopt;
  const char first = utf8::ascii_lower(s.front());
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    std::string_view name = kMonthNames[m];
    if (name.front() != first || s.size() > name.size()) continue;
    if (utf8::eq_ignore_ascii_case(name.substr(0, s.size()), s)) return int(m + 1);
  }
  return std::nullopt;
}

std::int64_t current_year() noexcept {
  // The year is kept with the seconds it spans, so a call reads the clock and compares.
  struct Year {
    std::int64_t begin = 1, end = 0, year = 0;
  };
  thread_local Year cached;
  const std::int64_t secs = clock_seconds();
  if (secs >= cached.begin && secs < cached.end) return cached.year;
  if (secs < 0) return 2026;
  std::int64_t y;
  unsigned m, d;
  civil_from_days(secs / 86400, y, m, d);
  cached = {days_from_civil(y, 1, 1) * 86400, days_from_civil(y + 1, 1, 1) * 86400, y};
  return y;
}

std::optional<TimeText> parse_time_text(std::string_view text) noexcept {
  if (!may_be_time(text)) return std::nullopt;
  return detail::read_time_text(text);
}

std::optional<DateText> parse_date_text(std::string_view text, bool date1904) noexcept {
  bool matched = false;
  auto numeric = numeric_date(text, date1904, matched);
  if (matched) return numeric;
  if (!may_be_date(text)) return std::nullopt;
  return detail::read_date_text(text, date1904);
}

std::optional<TimeText> detail::read_time_text(std::string_view text) noexcept {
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

std::optional<DateText> detail::read_date_text(std::string_view text, bool date1904) noexcept {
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
