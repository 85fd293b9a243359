#pragma once
// Day-count bases, year fractions and the coupon schedule of the dated financial
// functions. All of their date arithmetic is in the 1900 date system, whatever the
// workbook uses, so that a bond is valued the same in every workbook.
#include <cstdint>
#include <expected>

#include "vorlane/core/value.hpp"

namespace vorlane::functions::finance {

using core::CellError;
using Num = std::expected<double, CellError>;

inline constexpr double kLastSerial = 2958465;  // 31 December 9999

// A date argument: truncated toward zero, #NUM! outside 0..2958465.
Num serial_value(double x);
// A coupon frequency: truncated, 1, 2 or 4, else #NUM!.
Num frequency_value(double x);
// A day-count basis: truncated, 0..4, else #NUM!.
Num basis_value(double x);

struct YMD {
  std::int64_t year = 0, month = 0, day = 0;
};
// Calendar parts of a serial in the 1900 system, a day of 0 (serial 0) read as 1.
std::expected<YMD, CellError> ymd_of(double serial);
// The 1900-system serial of a calendar date; #NUM! outside the years 1900..9999.
Num serial_from_ymd(std::int64_t year, std::int64_t month, std::int64_t day);
// Gregorian month length; February 1900 has 28 days.
int days_in_month_of(std::int64_t year, std::int64_t month) noexcept;

// Signed day counts from a to b.
Num days_30_360_us(double a, double b);
Num days_30_360_eu(double a, double b);
Num days_by_basis(double a, double b, int basis);
// The span between a and b in years under a basis; the order of a and b does not matter.
Num year_fraction(double a, double b, int basis);

// A date moved by whole months with the end-of-month rule of coupon schedules: the
// month's last day when the anchor is a month end or the month is too short, else the
// anchor's day.
class MonthStepper {
 public:
  explicit MonthStepper(YMD anchor);
  Num at(std::int64_t months) const;

 private:
  YMD anchor_;
  bool end_of_month_;
};

struct CouponDates {
  double previous = 0;  // the coupon date on or before settlement
  double next = 0;      // the first coupon date after settlement
  double count = 0;     // coupons from next up to maturity, both included
};

struct CouponPeriod {
  double N = 0;    // coupons left
  double E = 0;    // days in the coupon period holding settlement
  double A = 0;    // days from its start to settlement
  double DSC = 0;  // days from settlement to the next coupon
  double frequency = 0;
};

std::expected<CouponDates, CellError> coupon_dates(double settlement, double maturity, int frequency);
std::expected<CouponPeriod, CellError> coupon_period_days(double settlement, double maturity, int frequency,
                                                          int basis);

// Length in days of one coupon period under a basis, for bases other than actual/actual.
inline double nominal_period_days(int basis, int frequency) {
  return (basis == 3 ? 365.0 : 360.0) / frequency;
}

}  // namespace vorlane::functions::finance
