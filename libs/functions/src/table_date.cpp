#include "datetime/date_functions.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

namespace {
// NETWORKDAYS and WORKDAY take their holidays whole; the .INTL forms also lift the weekend.
constexpr std::uint8_t kKindsHolidays3[] = {1, 1, 0};
constexpr std::uint8_t kKindsHolidays4[] = {1, 1, 1, 0};
}  // namespace

std::vector<FunctionSpec> date_function_table() {
  using namespace datetime;
  constexpr auto D = FunctionCategory::DateTime;
  return {
      {"DATE", kArgKindsScalar, "DATE(year, month, day)", "Builds a date serial number from a year, month and day.", 3, 3, fn_date, D, false},
      {"TIME", kArgKindsScalar, "TIME(hour, minute, second)", "Builds a time (a fraction of a day) from hours, minutes and seconds.", 3, 3, fn_time, D, false},
      {"YEAR", kArgKindsScalar, "YEAR(serial_number)", "Returns the year of a date.", 1, 1, fn_year, D, false},
      {"MONTH", kArgKindsScalar, "MONTH(serial_number)", "Returns the month (1-12) of a date.", 1, 1, fn_month, D, false},
      {"DAY", kArgKindsScalar, "DAY(serial_number)", "Returns the day of the month of a date.", 1, 1, fn_day, D, false},
      {"HOUR", kArgKindsScalar, "HOUR(serial_number)", "Returns the hour (0-23) of a time.", 1, 1, fn_hour, D, false},
      {"MINUTE", kArgKindsScalar, "MINUTE(serial_number)", "Returns the minute (0-59) of a time.", 1, 1, fn_minute, D, false},
      {"SECOND", kArgKindsScalar, "SECOND(serial_number)", "Returns the second (0-59) of a time.", 1, 1, fn_second, D, false},
      {"NOW", kArgKindsScalar, "NOW()", "Returns the current date and time.", 0, 0, fn_now, D, true},
      {"TODAY", kArgKindsScalar, "TODAY()", "Returns the current date.", 0, 0, fn_today, D, true},
      {"WEEKDAY", kArgKindsScalar, "WEEKDAY(serial_number, [return_type])", "Returns the day of the week of a date as a number.", 1, 2, fn_weekday, D, false},
      {"WEEKNUM", kArgKindsScalar, "WEEKNUM(serial_number, [return_type])", "Returns the week number of a date within its year.", 1, 2, fn_weeknum, D, false},
      {"ISOWEEKNUM", kArgKindsScalar, "ISOWEEKNUM(date)", "Returns the ISO 8601 week number of a date.", 1, 1, fn_isoweeknum, D, false},
      {"EDATE", kArgKindsScalar, "EDATE(start_date, months)", "Returns the date a number of months before or after a date.", 2, 2, fn_edate, D, false},
      {"EOMONTH", kArgKindsScalar, "EOMONTH(start_date, months)", "Returns the last day of the month a number of months away.", 2, 2, fn_eomonth, D, false},
      {"DATEDIF", kArgKindsScalar, "DATEDIF(start_date, end_date, unit)", "Counts whole years, months or days between two dates. unit: Y, M, D, MD, YM or YD.", 3, 3, fn_datedif, D, false},
      {"DATEVALUE", kArgKindsScalar, "DATEVALUE(date_text)", "Converts a date written as text into a date serial number.", 1, 1, fn_datevalue, D, false},
      {"TIMEVALUE", kArgKindsScalar, "TIMEVALUE(time_text)", "Converts a time written as text into a fraction of a day.", 1, 1, fn_timevalue, D, false},
      {"DAYS", kArgKindsScalar, "DAYS(end_date, start_date)", "Returns the number of days between two dates.", 2, 2, fn_days, D, false},
      {"DAYS360", kArgKindsScalar, "DAYS360(start_date, end_date, [method])", "Counts days between two dates on a 360-day year (US or European method).", 2, 3, fn_days360, D, false},
      {"NETWORKDAYS", kKindsHolidays3, "NETWORKDAYS(start_date, end_date, [holidays])", "Counts working days (Monday to Friday) between two dates, excluding holidays.", 2, 3, fn_networkdays, D, false},
      {"NETWORKDAYS.INTL", kKindsHolidays4, "NETWORKDAYS.INTL(start_date, end_date, [weekend], [holidays])", "Counts working days between two dates with a custom weekend, excluding holidays.", 2, 4, fn_networkdays_intl, D, false},
      {"WORKDAY", kKindsHolidays3, "WORKDAY(start_date, days, [holidays])", "Returns the date a number of working days before or after a date.", 2, 3, fn_workday, D, false},
      {"WORKDAY.INTL", kKindsHolidays4, "WORKDAY.INTL(start_date, days, [weekend], [holidays])", "Returns the date a number of working days away with a custom weekend.", 2, 4, fn_workday_intl, D, false},
      {"YEARFRAC", kArgKindsScalar, "YEARFRAC(start_date, end_date, [basis])", "Returns the fraction of a year between two dates under a day-count basis.", 2, 3, fn_yearfrac, D, false},
  };
}

}  // namespace vorlane::functions
