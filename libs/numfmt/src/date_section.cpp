// Dates and times: serial to calendar and clock values, rounding to the shown unit,
// elapsed times and English names.
#include <charconv>
#include <cmath>

#include "vorlane/core/dates.hpp"
#include "vorlane/numfmt/render.hpp"

namespace vorlane::numfmt {

namespace {

constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

constexpr std::int64_t kDayMs = 86'400'000;

void append_padded(std::string& out, std::int64_t v, std::uint32_t count) {
  char buf[24];
  bool neg = v < 0;
  auto r = std::to_chars(buf, buf + sizeof buf, neg ? -static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
  const std::size_t len = static_cast<std::size_t>(r.ptr - buf);
  const std::size_t width = count >= 2 ? std::min<std::uint32_t>(count, 20) : 0;
  if (neg) out += '-';
  if (width > len) out.append(width - len, '0');
  out.append(buf, len);
}

}  // namespace

std::string format_padded_integer(std::int64_t v, std::uint32_t count) {
  std::string s;
  append_padded(s, v, count);
  return s;
}

std::optional<SectionText> render_date_section(const FormatSection& s, double x, bool date1904) {
  const double limit = date1904 ? 2957004.0 : 2958466.0;
  if (!std::isfinite(x) || x < 0 || x >= limit) return std::nullopt;

  int sub = 0;
  bool ampm = false;
  for (const FormatToken& t : s.tokens) {
    if (t.is_date(DatePart::SubSecond)) sub = std::max<int>(sub, t.count);
    if (t.is_date(DatePart::AmPm) || t.is_date(DatePart::AmPmLetters)) ampm = true;
  }
  const std::int64_t unit = sub == 0 ? 1000 : sub == 1 ? 100 : sub == 2 ? 10 : 1;

  std::int64_t day = static_cast<std::int64_t>(std::floor(x));
  std::int64_t ms = unit * static_cast<std::int64_t>(std::round((x - static_cast<double>(day)) * 86'400'000.0 /
                                                                static_cast<double>(unit)));
  if (ms >= kDayMs) {
    day += 1;
    ms -= kDayMs;
  }

  core::DateTimeParts cal;
  if (s.has_date_part()) {
    auto p = core::serial_to_datetime(date1904, static_cast<double>(day));
    if (!p) return std::nullopt;
    cal = *p;
  }
  const std::int64_t hour24 = ms / 3'600'000;
  const std::int64_t minute = ms / 60'000 - 60 * hour24;
  const std::int64_t second = ms / 1000 - 60 * (ms / 60'000);
  const std::int64_t milli = ms % 1000;
  std::int64_t hour = hour24;
  if (ampm) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  const std::int64_t total = kDayMs * day + ms;

  SectionText r;
  r.text.reserve(32);
  for (const FormatToken& t : s.tokens) {
    if (t.is(TokenKind::Fill)) {
      if (!r.fill) {
        r.fill = t.fill;
        r.fill_position = r.text.size();
      }
      continue;
    }
    if (!t.is(TokenKind::DateTime)) {
      if (t.is(TokenKind::Literal)) r.text += t.text;
      else r.text += format_token_text(t);
      continue;
    }
    const std::uint32_t n = t.count;
    switch (t.part) {
      case DatePart::Year:
        if (n <= 2) append_padded(r.text, cal.year % 100, 2);
        else append_padded(r.text, cal.year, 4);
        break;
      case DatePart::Month:
        if (n <= 2) append_padded(r.text, cal.month, n);
        else if (cal.month >= 1 && cal.month <= 12) {
          std::string_view name = kMonths[cal.month - 1];
          r.text += n == 3 ? name.substr(0, 3) : n == 5 ? name.substr(0, 1) : name;
        }
        break;
      case DatePart::Day:
        if (n <= 2) append_padded(r.text, cal.day, n);
        else {
          std::string_view name = kWeekdays[cal.weekday % 7];
          r.text += n == 3 ? name.substr(0, 3) : name;
        }
        break;
      case DatePart::Hour: append_padded(r.text, hour, n); break;
      case DatePart::Minute: append_padded(r.text, minute, n); break;
      case DatePart::Second: append_padded(r.text, second, n); break;
      case DatePart::SubSecond: {
        char buf[5] = {'.', char('0' + milli / 100), char('0' + milli / 10 % 10), char('0' + milli % 10), 0};
        r.text.append(buf, 1 + std::min<std::uint32_t>(n, 3));
        if (n > 3) r.text.append(n - 3, '0');
        break;
      }
      case DatePart::ElapsedHours: append_padded(r.text, total / 3'600'000, n); break;
      case DatePart::ElapsedMinutes: append_padded(r.text, total / 60'000, n); break;
      case DatePart::ElapsedSeconds: append_padded(r.text, total / 1000, n); break;
      case DatePart::AmPm: r.text += ms < kDayMs / 2 ? "AM" : "PM"; break;
      case DatePart::AmPmLetters: r.text += ms < kDayMs / 2 ? t.am : t.pm; break;
    }
  }
  return r;
}

}  // namespace vorlane::numfmt
