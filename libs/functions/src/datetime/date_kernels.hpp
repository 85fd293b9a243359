#pragma once
// The computations behind the date and time worksheet functions, on arguments that
// have already been read as numbers (or texts); each gives a number or a cell error.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "datetime/calendar.hpp"

namespace vorlane::functions::datetime {

// Building a serial and taking one apart.
Num date_from_parts(bool date1904, double year, double month, double day);
Num time_from_parts(double hour, double minute, double second);
enum class DatePart : std::uint8_t { Year, Month, Day };
Num date_part(bool date1904, double serial, DatePart part);
enum class TimePart : std::uint8_t { Hour, Minute, Second };
Num time_part(double serial, TimePart part);

// Week numbers and calendar arithmetic.
Num weekday(bool date1904, double serial, double return_type);
Num weeknum(bool date1904, double serial, double return_type);
Num iso_weeknum(bool date1904, double serial);
// EDATE keeps the day (limited to the month's length), EOMONTH takes the month's last day.
Num add_months(bool date1904, double serial, double months, bool end_of_month);
Num datedif(bool date1904, double start, double end, std::string_view unit);
Num days_between(double end, double start);
double days360_of_parts(const core::DateTimeParts& start, const core::DateTimeParts& end, bool european);
Num days360(bool date1904, std::int64_t start, std::int64_t end, bool european);
Num yearfrac(bool date1904, double start, double end, double basis);
bool leap_day_between(bool date1904, std::int64_t lo, std::int64_t hi, std::int64_t first_year,
                      std::int64_t last_year);

// Working days. A weekend pattern has seven flags, Sunday first; holidays are whole
// serials, ascending and without duplicates.
using WeekendMask = std::array<bool, 7>;
inline constexpr WeekendMask kSaturdaySunday = {true, false, false, false, false, false, true};
Num networkdays(bool date1904, std::int64_t start, std::int64_t end, const WeekendMask& weekend,
                std::span<const std::int64_t> holidays);
Num workday(bool date1904, std::int64_t start, double days, const WeekendMask& weekend,
            std::span<const std::int64_t> holidays);

}  // namespace vorlane::functions::datetime
