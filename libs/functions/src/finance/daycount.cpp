#include "finance/daycount.hpp"

#include <cmath>

#include "vorlane/core/dates.hpp"

namespace vorlane::functions::finance {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

bool is_february_end(const YMD& d) { return d.month == 2 && d.day >= days_in_month_of(d.year, 2); }

}  // namespace

Num serial_value(double x) {
  const double t = std::trunc(x);
  if (!(t >= 0 && t <= kLastSerial)) return std::unexpected(CellError::Num);
  return t;
}

Num frequency_value(double x) {
  const double t = std::trunc(x);
  if (t != 1 && t != 2 && t != 4) return std::unexpected(CellError::Num);
  return t;
}

Num basis_value(double x) {
  const double t = std::trunc(x);
  if (!(t >= 0 && t <= 4)) return std::unexpected(CellError::Num);
  return t;
}

int days_in_month_of(std::int64_t year, std::int64_t month) noexcept {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) return core::is_leap_year(year) ? 29 : 28;
  if (month < 1 || month > 12) return 31;
  return kDays[month - 1];
}

std::expected<YMD, CellError> ymd_of(double serial) {
  auto p = core::serial_to_datetime(false, serial);
  if (!p) return std::unexpected(CellError::Num);
  return YMD{p->year, p->month, p->day == 0 ? 1 : p->day};
}

Num serial_from_ymd(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (year < 1900 || year > 9999) return std::unexpected(CellError::Num);
  auto s = core::date_to_serial(false, year, month, day);
  if (!s) return std::unexpected(CellError::Num);
  return *s;
}

Num days_30_360_us(double a, double b) {
  auto p = ymd_of(a);
  if (!p) return std::unexpected(p.error());
  auto q = ymd_of(b);
  if (!q) return std::unexpected(q.error());
  std::int64_t d1 = p->day, d2 = q->day;
  const bool a_feb_end = is_february_end(*p);
  if (q->month == 2 && a_feb_end && q->day >= days_in_month_of(q->year, 2)) {
    d1 = 30;
    d2 = 30;
  } else if (a_feb_end) {
    d1 = 30;
    if (d2 == 31) d2 = 30;
  } else {
    // The end's 31st stays unless the start, as given, was the 30th or 31st.
    if (q->day == 31 && p->day >= 30) d2 = 30;
    if (p->day == 31) d1 = 30;
  }
  return static_cast<double>((d2 - d1) + 30 * (q->month - p->month) + 360 * (q->year - p->year));
}

Num days_30_360_eu(double a, double b) {
  auto p = ymd_of(a);
  if (!p) return std::unexpected(p.error());
  auto q = ymd_of(b);
  if (!q) return std::unexpected(q.error());
  const std::int64_t d1 = std::min<std::int64_t>(p->day, 30), d2 = std::min<std::int64_t>(q->day, 30);
  return static_cast<double>((d2 - d1) + 30 * (q->month - p->month) + 360 * (q->year - p->year));
}

Num days_by_basis(double a, double b, int basis) {
  if (basis == 0) return days_30_360_us(a, b);
  if (basis == 4) return days_30_360_eu(a, b);
  return b - a;
}

Num year_fraction(double a, double b, int basis) {
  if (b < a) std::swap(a, b);
  const double diff = b - a;
  switch (basis) {
    case 0: {
      auto d = days_30_360_us(a, b);
      if (!d) return d;
      return *d / 360.0;
    }
    case 2: return diff / 360.0;
    case 3: return diff / 365.0;
    case 4: {
      auto d = days_30_360_eu(a, b);
      if (!d) return d;
      return *d / 360.0;
    }
    default: break;
  }
  auto p = ymd_of(a);
  if (!p) return std::unexpected(p.error());
  auto q = ymd_of(b);
  if (!q) return std::unexpected(q.error());
  if (p->year == q->year) return diff / (core::is_leap_year(p->year) ? 366.0 : 365.0);
  if (q->year == p->year + 1 && (q->month < p->month || (q->month == p->month && q->day <= p->day))) {
    const bool before_leap_day =
        core::is_leap_year(p->year) && (p->month < 2 || (p->month == 2 && p->day < 30));
    const bool through_leap_day =
        core::is_leap_year(q->year) && (q->month > 2 || (q->month == 2 && q->day == 29));
    return diff / ((before_leap_day || through_leap_day) ? 366.0 : 365.0);
  }
  // Average length of the calendar years touched; 1 January 10000 has no serial.
  const double end = q->year + 1 > 9999 ? kLastSerial + 1 : *core::date_to_serial(false, q->year + 1, 1, 1);
  const double start = *core::date_to_serial(false, p->year, 1, 1);
  return diff / ((end - start) / static_cast<double>(q->year - p->year + 1));
}

MonthStepper::MonthStepper(YMD anchor)
    : anchor_(anchor), end_of_month_(anchor.day == days_in_month_of(anchor.year, anchor.month)) {}

Num MonthStepper::at(std::int64_t months) const {
  const std::int64_t total = anchor_.year * 12 + (anchor_.month - 1) + months;
  const std::int64_t year = floor_div(total, 12);
  if (year < 1900 || year > 9999) return std::unexpected(CellError::Num);
  const std::int64_t month = total - year * 12 + 1;
  const std::int64_t length = days_in_month_of(year, month);
  const std::int64_t day = (end_of_month_ || length < anchor_.day) ? length : anchor_.day;
  return serial_from_ymd(year, month, day);
}

std::expected<CouponDates, CellError> coupon_dates(double settlement, double maturity, int frequency) {
  if (settlement >= maturity) return std::unexpected(CellError::Num);
  auto m = ymd_of(maturity);
  if (!m) return std::unexpected(m.error());
  const MonthStepper back(*m);
  const std::int64_t months = 12 / frequency;
  auto coupon = [&](std::int64_t k) { return back.at(-k * months); };
  // Start near the answer so long bonds do not walk their whole schedule.
  auto n = static_cast<std::int64_t>(std::floor((maturity - settlement) / 365.25 * frequency));
  if (n < 2) {
    n = 1;
  } else {
    while (n >= 2) {
      auto d = coupon(n - 1);
      if (!d) return std::unexpected(d.error());
      if (settlement < *d) break;
      --n;
    }
  }
  for (std::int64_t k = n, steps = 0; steps < 100'001; ++k, ++steps) {
    auto d = coupon(k);
    if (!d) return std::unexpected(d.error());
    if (*d <= settlement) {
      auto next = coupon(k - 1);
      if (!next) return std::unexpected(next.error());
      return CouponDates{*d, *next, static_cast<double>(k)};
    }
  }
  return std::unexpected(CellError::Num);
}

std::expected<CouponPeriod, CellError> coupon_period_days(double settlement, double maturity, int frequency,
                                                          int basis) {
  auto cd = coupon_dates(settlement, maturity, frequency);
  if (!cd) return std::unexpected(cd.error());
  CouponPeriod p;
  p.N = cd->count;
  p.frequency = frequency;
  p.E = basis == 1 ? cd->next - cd->previous : nominal_period_days(basis, frequency);
  auto a = days_by_basis(cd->previous, settlement, basis);
  if (!a) return std::unexpected(a.error());
  p.A = *a;
  p.DSC = (basis == 0 || basis == 4) ? 360.0 / frequency - p.A : cd->next - settlement;
  if (!(p.E > 0)) return std::unexpected(CellError::Num);
  return p;
}

}  // namespace vorlane::functions::finance
