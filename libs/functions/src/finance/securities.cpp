#include "finance/securities.hpp"

#include <algorithm>
#include <cmath>

#include "finance/daycount.hpp"
#include "vorlane/core/dates.hpp"

namespace vorlane::functions::finance {

namespace {

// Days in the year of the discount functions.
Num year_basis(double settlement, int basis) {
  if (basis == 1) {
    auto d = ymd_of(settlement);
    if (!d) return std::unexpected(d.error());
    return core::is_leap_year(d->year) ? 366.0 : 365.0;
  }
  return basis == 3 ? 365.0 : 360.0;
}

// The latest maturity of a Treasury bill: the same month and day a year after settlement.
Num one_year_after(double settlement) {
  auto d = ymd_of(settlement);
  if (!d) return std::unexpected(d.error());
  if (d->year + 1 > 9999) return std::unexpected(CellError::Num);
  const std::int64_t day = std::min<std::int64_t>(d->day, days_in_month_of(d->year + 1, d->month));
  return serial_from_ymd(d->year + 1, d->month, day);
}

struct MaturityFractions {
  double issue_to_maturity, settlement_to_maturity, issue_to_settlement;
};

std::expected<MaturityFractions, CellError> maturity_fractions(double settlement, double maturity, double issue,
                                                                double rate, double x, int basis) {
  if (settlement >= maturity || settlement <= issue || rate < 0 || x < 0) return std::unexpected(CellError::Num);
  auto im = year_fraction(issue, maturity, basis);
  if (!im) return std::unexpected(im.error());
  auto sm = year_fraction(settlement, maturity, basis);
  if (!sm) return std::unexpected(sm.error());
  auto is = year_fraction(issue, settlement, basis);
  if (!is) return std::unexpected(is.error());
  return MaturityFractions{*im, *sm, *is};
}

}  // namespace

Num discount_security(DiscountKind kind, double settlement, double maturity, double x, double y, int basis) {
  if (settlement >= maturity || !(x > 0) || !(y > 0)) return std::unexpected(CellError::Num);
  auto dsm = days_by_basis(settlement, maturity, basis);
  if (!dsm) return dsm;
  auto b = year_basis(settlement, basis);
  if (!b) return b;
  const double span = *dsm / *b;
  switch (kind) {
    case DiscountKind::Disc: return (1 - x / y) / span;
    case DiscountKind::PriceDisc: return y - x * y * span;
    case DiscountKind::YieldDisc: return (y / x - 1) / span;
    case DiscountKind::IntRate: return (y - x) / x / span;
    case DiscountKind::Received: {
      const double k = 1 - y * span;
      if (k <= 0) return std::unexpected(CellError::Num);
      return x / k;
    }
  }
  return std::unexpected(CellError::Value);
}

Num tbill(TbillKind kind, double settlement, double maturity, double x) {
  if (settlement >= maturity || !(x > 0)) return std::unexpected(CellError::Num);
  auto limit = one_year_after(settlement);
  if (!limit) return limit;
  if (maturity > *limit) return std::unexpected(CellError::Num);
  const double dsm = maturity - settlement;
  switch (kind) {
    case TbillKind::Price: {
      const double price = 100 * (1 - x * dsm / 360);
      if (price <= 0) return std::unexpected(CellError::Num);
      return price;
    }
    case TbillKind::Yield: return (100 - x) / x * 360 / dsm;
    case TbillKind::Eq: {
      if (dsm <= 182) return 365 * x / (360 - x * dsm);
      const double price = 100 * (1 - x * dsm / 360);
      if (price <= 0) return std::unexpected(CellError::Num);
      const double b = dsm / 365;
      const double c = b * b - (1 - 100 / price) * (2 * b - 1);
      if (c < 0) return std::unexpected(CellError::Num);
      return (std::sqrt(c) - b) / (b - 0.5);
    }
  }
  return std::unexpected(CellError::Value);
}

Num pricemat(double settlement, double maturity, double issue, double rate, double yld, int basis) {
  auto f = maturity_fractions(settlement, maturity, issue, rate, yld, basis);
  if (!f) return std::unexpected(f.error());
  return (100 + f->issue_to_maturity * rate * 100) / (1 + f->settlement_to_maturity * yld) -
         f->issue_to_settlement * rate * 100;
}

Num yieldmat(double settlement, double maturity, double issue, double rate, double pr, int basis) {
  auto f = maturity_fractions(settlement, maturity, issue, rate, pr, basis);
  if (!f) return std::unexpected(f.error());
  if (f->settlement_to_maturity == 0 || pr <= 0) return std::unexpected(CellError::Num);
  const double c = f->issue_to_settlement * rate + pr / 100;
  return (1 + f->issue_to_maturity * rate - c) / c / f->settlement_to_maturity;
}

Num accrintm(double issue, double settlement, double rate, double par, int basis) {
  if (issue >= settlement || !(rate > 0) || !(par > 0)) return std::unexpected(CellError::Num);
  auto f = year_fraction(issue, settlement, basis);
  if (!f) return f;
  return rate * par * *f;
}

namespace {

// The quasi-coupon dates of a periodic security, k whole periods from first_interest.
class QuasiCoupons {
 public:
  QuasiCoupons(YMD anchor, double anchor_serial, int frequency)
      : stepper_(anchor), anchor_(anchor_serial), frequency_(frequency), months_(12 / frequency) {}

  Num at(std::int64_t k) const { return stepper_.at(k * months_); }

  // The largest k whose date is on or before x.
  std::expected<std::int64_t, CellError> index_on_or_before(double x) const {
    auto k = static_cast<std::int64_t>(
        std::clamp(std::floor((x - anchor_) / 365.25 * frequency_), -200'000.0, 200'000.0));
    auto q = at(k);
    if (!q) return std::unexpected(q.error());
    int steps = 0;
    if (*q <= x) {
      for (;;) {
        auto up = at(k + 1);
        if (!up) return std::unexpected(up.error());
        if (*up > x) return k;
        ++k;
        if (++steps > 400'001) return std::unexpected(CellError::Num);
      }
    }
    while (*q > x) {
      --k;
      if (++steps > 400'001) return std::unexpected(CellError::Num);
      q = at(k);
      if (!q) return std::unexpected(q.error());
    }
    return k;
  }

 private:
  MonthStepper stepper_;
  double anchor_;
  int frequency_;
  std::int64_t months_;
};

}  // namespace

Num accrint(double issue, double first_interest, double settlement, double rate, double par, int frequency,
            int basis, bool calc_method) {
  if (issue >= settlement || !(rate > 0) || !(par > 0)) return std::unexpected(CellError::Num);
  auto anchor = ymd_of(first_interest);
  if (!anchor) return std::unexpected(anchor.error());
  const QuasiCoupons coupons(*anchor, first_interest, frequency);
  double start = issue;
  if (first_interest < settlement && !calc_method) {
    auto k = coupons.index_on_or_before(settlement);
    if (!k) return std::unexpected(k.error());
    auto q = coupons.at(*k);
    if (!q) return q;
    start = *q;
  }
  auto k = coupons.index_on_or_before(start);
  if (!k) return std::unexpected(k.error());
  double sum = 0;
  for (int i = 0; i < 100'001; ++i, ++*k) {
    auto n = coupons.at(*k);
    if (!n) return n;
    if (settlement <= *n) return par * rate / frequency * sum;
    auto o = coupons.at(*k + 1);
    if (!o) return o;
    const double lo = std::max(*n, start), hi = std::min(*o, settlement);
    if (lo < hi) {
      const double length = basis == 1 ? *o - *n : nominal_period_days(basis, frequency);
      auto days = days_by_basis(lo, hi, basis);
      if (!days) return days;
      sum += *days / length;
    }
  }
  return std::unexpected(CellError::Num);
}

}  // namespace vorlane::functions::finance
