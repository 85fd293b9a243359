#pragma once
// Reading of the dates and times that users type, in English conventions:
// times with an optional AM/PM, dates written with numbers (month before day)
// or with an English month name.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorlane::core {

// Number formats that describe how a date was written.
inline constexpr std::string_view kFormatIsoDate = "yyyy-mm-dd";
inline constexpr std::string_view kFormatUsDate = "m/d/yyyy";
inline constexpr std::string_view kFormatDayMonthYear = "d-mmm-yy";
inline constexpr std::string_view kFormatMonthYear = "mmm-yy";
inline constexpr std::string_view kFormatDayMonth = "d-mmm";

struct TimeText {
  double fraction = 0;   // of a day; 1 or more for times of 24 hours and over
  bool seconds = false;  // three parts were given
  bool am_pm = false;
  friend bool operator==(const TimeText&, const TimeText&) = default;
};

struct DateText {
  double serial = 0;
  std::string_view format;  // one of the static date formats above
  friend bool operator==(const DateText&, const DateText&) = default;
};

// "12:30", "9:05:10 PM", "5 pm", "36:00"; a bare number is not a time.
std::optional<TimeText> parse_time_text(std::string_view s) noexcept;
// "2024-03-14", "3/14/2024", "14-Mar-24", "March 14, 2024", "3/14", "Mar-2024".
std::optional<DateText> parse_date_text(std::string_view s, bool date1904) noexcept;
// 1 to 12 for a prefix of at least three letters of an English month name (ASCII case ignored).
std::optional<int> month_from_name(std::string_view s) noexcept;
// The calendar year of the system clock in UTC (2026 when the clock reads before 1970).
std::int64_t current_year() noexcept;

}  // namespace vorlane::core
