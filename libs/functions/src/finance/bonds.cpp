#include "finance/bonds.hpp"

#include <algorithm>
#include <cmath>

namespace vorlane::functions::finance {

namespace {

// Finds the yield at which a price falling with the yield meets pr: the upper bound is
// doubled until it brackets, then the bracket is halved a fixed number of times.
template <class Price>
Num yield_search(Price&& price_at, double pr, double frequency) {
  double lo = -0.999999 * frequency, hi = 1;
  for (int i = 0; i < 60 && price_at(hi) > pr; ++i) hi *= 2;
  if (!(price_at(lo) - pr >= 0 && price_at(hi) - pr <= 0)) return std::unexpected(CellError::Num);
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    if (price_at(mid) > pr)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2;
}

double quasi_period_length(double from, double to, int frequency, int basis) {
  return basis == 1 ? to - from : nominal_period_days(basis, frequency);
}

}  // namespace

double bond_price(const CouponPeriod& p, double rate, double yld, double redemption) {
  const double c = 100 * rate / p.frequency;
  const double v = 1 + yld / p.frequency;
  const double f = p.DSC / p.E;
  const double accrued = c * p.A / p.E;
  if (p.N == 1) return (redemption + c) / (1 + f * yld / p.frequency) - accrued;
  // The yield searches price a bond a few hundred times: discount by multiplication.
  double factor = std::pow(v, f), sum = 0;
  for (double k = 1; k <= p.N; k += 1) {
    sum += c / factor;
    if (k < p.N) factor *= v;
  }
  return sum + redemption / factor - accrued;
}

Num price(double settlement, double maturity, double rate, double yld, double redemption, int frequency,
          int basis) {
  if (rate < 0 || yld < 0 || !(redemption > 0)) return std::unexpected(CellError::Num);
  auto p = coupon_period_days(settlement, maturity, frequency, basis);
  if (!p) return std::unexpected(p.error());
  return bond_price(*p, rate, yld, redemption);
}

Num yield(double settlement, double maturity, double rate, double pr, double redemption, int frequency,
          int basis) {
  if (rate < 0 || !(pr > 0) || !(redemption > 0)) return std::unexpected(CellError::Num);
  auto p = coupon_period_days(settlement, maturity, frequency, basis);
  if (!p) return std::unexpected(p.error());
  if (p->N == 1) {
    const double a = redemption / 100 + rate / frequency;
    const double b = pr / 100 + (p->A / p->E) * rate / frequency;
    return (a - b) / b * frequency * p->E / p->DSC;
  }
  return yield_search([&](double y) { return bond_price(*p, rate, y, redemption); }, pr, frequency);
}

Num duration(double settlement, double maturity, double coupon, double yld, int frequency, int basis) {
  if (coupon < 0 || yld < 0) return std::unexpected(CellError::Num);
  auto p = coupon_period_days(settlement, maturity, frequency, basis);
  if (!p) return std::unexpected(p.error());
  if (p->N < 1) return std::unexpected(CellError::Num);
  const double flow = 100 * coupon / frequency;
  const double v = 1 + yld / frequency;
  double s = 0, t_sum = 0;
  for (double k = 1; k <= p->N; k += 1) {
    const double t = k - 1 + p->DSC / p->E;
    const double pv = (k == p->N ? flow + 100 : flow) / std::pow(v, t);
    s += pv;
    t_sum += t * pv;
  }
  if (s == 0) return std::unexpected(CellError::Num);
  return t_sum / s / frequency;
}

Num mduration(double settlement, double maturity, double coupon, double yld, int frequency, int basis) {
  auto d = duration(settlement, maturity, coupon, yld, frequency, basis);
  if (!d) return d;
  return *d / (1 + yld / frequency);
}

std::expected<OddFirstFigures, CellError> odd_first_period_fractions(double settlement, double maturity,
                                                                     double issue, double first_coupon,
                                                                     int frequency, int basis) {
  if (!(issue < settlement && settlement < first_coupon && first_coupon < maturity))
    return std::unexpected(CellError::Num);
  auto anchor = ymd_of(first_coupon);
  if (!anchor) return std::unexpected(anchor.error());
  const MonthStepper back(*anchor);
  const std::int64_t months = 12 / frequency;
  OddFirstFigures r;
  bool found = false;
  double end = first_coupon;  // Q(j)
  for (std::int64_t j = 0;; ++j) {
    if (j >= 40'000) return std::unexpected(CellError::Num);
    auto start_q = back.at(-(j + 1) * months);  // Q(j + 1)
    if (!start_q) return std::unexpected(start_q.error());
    const double start = *start_q;
    const double length = quasi_period_length(start, end, frequency, basis);
    if (!(length > 0)) return std::unexpected(CellError::Num);
    const double b = std::max(start, issue);
    if (b < end) {
      auto dc = days_by_basis(b, end, basis);
      if (!dc) return std::unexpected(dc.error());
      r.DC += *dc / length;
    }
    const double accrual_end = std::min(end, settlement);
    if (b < accrual_end) {
      auto a = days_by_basis(b, accrual_end, basis);
      if (!a) return std::unexpected(a.error());
      r.A += *a / length;
    }
    if (start <= settlement && settlement < end) {
      auto s = days_by_basis(settlement, end, basis);
      if (!s) return std::unexpected(s.error());
      r.q = static_cast<double>(j);
      r.s = *s / length;
      found = true;
      if (issue >= start) break;
    } else if (start <= issue) {
      if (!found) return std::unexpected(CellError::Num);
      break;
    }
    end = start;
  }
  auto regular = coupon_dates(first_coupon, maturity, frequency);
  if (!regular) return std::unexpected(regular.error());
  r.N = regular->count;
  return r;
}

namespace {

double odd_first_price(const OddFirstFigures& f, double rate, double yld, double redemption, int frequency) {
  const double c = 100 * rate / frequency;
  const double v = 1 + yld / frequency;
  const double h = f.q + f.s;
  const double first = std::pow(v, h);
  double price = c * f.DC / first, factor = first;
  for (double k = 1; k <= f.N; k += 1) {
    factor *= v;
    price += c / factor;
  }
  return price + redemption / factor - c * f.A;
}

}  // namespace

Num oddfprice(double settlement, double maturity, double issue, double first_coupon, double rate, double yld,
              double redemption, int frequency, int basis) {
  if (rate < 0 || !(redemption > 0)) return std::unexpected(CellError::Num);
  auto f = odd_first_period_fractions(settlement, maturity, issue, first_coupon, frequency, basis);
  if (!f) return std::unexpected(f.error());
  if (yld < 0) return std::unexpected(CellError::Num);
  return odd_first_price(*f, rate, yld, redemption, frequency);
}

Num oddfyield(double settlement, double maturity, double issue, double first_coupon, double rate, double pr,
              double redemption, int frequency, int basis) {
  if (rate < 0 || !(redemption > 0)) return std::unexpected(CellError::Num);
  auto f = odd_first_period_fractions(settlement, maturity, issue, first_coupon, frequency, basis);
  if (!f) return std::unexpected(f.error());
  if (!(pr > 0)) return std::unexpected(CellError::Num);
  return yield_search([&](double y) { return odd_first_price(*f, rate, y, redemption, frequency); }, pr,
                      frequency);
}

std::expected<OddLastFigures, CellError> odd_last_period_fractions(double settlement, double maturity,
                                                                   double last_interest, int frequency,
                                                                   int basis) {
  if (!(last_interest < settlement && settlement < maturity)) return std::unexpected(CellError::Num);
  auto anchor = ymd_of(last_interest);
  if (!anchor) return std::unexpected(anchor.error());
  const MonthStepper forward(*anchor);
  const std::int64_t months = 12 / frequency;
  OddLastFigures r;
  double start = last_interest;  // Q(j - 1)
  for (std::int64_t j = 1;; ++j) {
    if (j > 40'000) return std::unexpected(CellError::Num);
    auto end_q = forward.at(j * months);
    if (!end_q) return std::unexpected(end_q.error());
    const double q = *end_q;
    const double length = quasi_period_length(start, q, frequency, basis);
    if (!(length > 0)) return std::unexpected(CellError::Num);
    const double e = std::min(q, maturity);
    if (start < e) {
      auto dc = days_by_basis(start, e, basis);
      if (!dc) return std::unexpected(dc.error());
      r.DC += *dc / length;
    }
    const double accrual_end = std::min(e, settlement);
    if (start < accrual_end) {
      auto a = days_by_basis(start, accrual_end, basis);
      if (!a) return std::unexpected(a.error());
      r.A += *a / length;
    }
    const double from = std::max(settlement, start);
    if (from < e) {
      auto s = days_by_basis(from, e, basis);
      if (!s) return std::unexpected(s.error());
      r.S += *s / length;
    }
    if (maturity <= q) break;
    start = q;
  }
  return r;
}

Num oddlprice(double settlement, double maturity, double last_interest, double rate, double yld,
              double redemption, int frequency, int basis) {
  if (rate < 0 || !(redemption > 0)) return std::unexpected(CellError::Num);
  auto f = odd_last_period_fractions(settlement, maturity, last_interest, frequency, basis);
  if (!f) return std::unexpected(f.error());
  if (yld < 0) return std::unexpected(CellError::Num);
  const double c = 100 * rate / frequency;
  return (redemption + f->DC * c) / (1 + f->S * yld / frequency) - f->A * c;
}

Num oddlyield(double settlement, double maturity, double last_interest, double rate, double pr,
              double redemption, int frequency, int basis) {
  if (rate < 0 || !(redemption > 0)) return std::unexpected(CellError::Num);
  auto f = odd_last_period_fractions(settlement, maturity, last_interest, frequency, basis);
  if (!f) return std::unexpected(f.error());
  if (!(pr > 0) || !(f->S > 0)) return std::unexpected(CellError::Num);
  const double c = 100 * rate / frequency;
  const double b = pr + f->A * c;
  if (b <= 0) return std::unexpected(CellError::Num);
  return frequency * ((c * f->DC + redemption - b) / b) / f->S;
}

}  // namespace vorlane::functions::finance
