#include "finance/annuity.hpp"

namespace vorlane::functions::finance {

namespace {

double payment(double rate, double nper, double pv, double fv, double t) {
  if (rate == 0) return -(pv + fv) / nper;
  const double q = std::pow(1 + rate, nper);
  return -(pv * q + fv) * rate / ((q - 1) * (1 + rate * t));
}

bool valid_period(double per, double nper) { return nper != 0 && per >= 1 && per <= nper; }

}  // namespace

Num pmt(double rate, double nper, double pv, double fv, double t) {
  if (nper == 0) return std::unexpected(CellError::Num);
  return payment(rate, nper, pv, fv, t);
}

double pv_of(double rate, double nper, double pmt, double fv, double t) {
  if (rate == 0) return -(nper * pmt + fv);
  const double q = std::pow(1 + rate, nper);
  return -(fv + (q - 1) * pmt * (1 + rate * t) / rate) / q;
}

double fv_of(double rate, double nper, double pmt, double pv, double t) {
  if (rate == 0) return -(nper * pmt + pv);
  const double q = std::pow(1 + rate, nper);
  return -((q - 1) * pmt * (1 + rate * t) / rate + pv * q);
}

Num nper(double rate, double pmt, double pv, double fv, double t) {
  if (rate == 0) {
    if (pmt == 0) return std::unexpected(CellError::Num);
    return -(pv + fv) / pmt;
  }
  const double k = 1 + rate * t;
  const double g = pv * rate + pmt * k;
  if (g == 0 || rate <= -1) return std::unexpected(CellError::Num);
  const double x = (pmt * k - fv * rate) / g;
  if (x <= 0) return std::unexpected(CellError::Num);
  return std::log(x) / std::log(1 + rate);
}

double interest_payment(double rate, double per, double nper, double pv, double fv, double t) {
  if (t == 1 && per == 1) return 0;
  if (rate == 0) return 0;
  const double h = std::pow(1 + rate, per - 1);
  const double p = payment(rate, nper, pv, fv, t);
  const double i = -(pv * h + p * (1 + rate * t) * (h - 1) / rate) * rate;
  return t == 1 ? i / (1 + rate) : i;
}

Num ipmt(double rate, double per, double nper, double pv, double fv, double t) {
  if (!valid_period(per, nper)) return std::unexpected(CellError::Num);
  return interest_payment(rate, per, nper, pv, fv, t);
}

Num ppmt(double rate, double per, double nper, double pv, double fv, double t) {
  if (!valid_period(per, nper)) return std::unexpected(CellError::Num);
  return payment(rate, nper, pv, fv, t) - interest_payment(rate, per, nper, pv, fv, t);
}

Num cumulative_payment(double rate, double nper, double pv, double start_period, double end_period,
                       double type, bool principal) {
  const double start = std::trunc(start_period), end = std::trunc(end_period), n = std::trunc(nper);
  if (!(end <= n) || !(rate > 0) || !(n > 0) || !(pv > 0) || !(start >= 1) || !(end >= start) ||
      (type != 0 && type != 1) || n > 1e15 || end - start > 10'000'000)
    return std::unexpected(CellError::Num);
  const double q = std::pow(1 + rate, n);
  const double p = -pv * q * rate / ((q - 1) * (1 + rate * type));
  double sum = 0;
  for (double k = start; k <= end; k += 1) {
    const double v = std::pow(1 + rate, k - 1);
    double interest = -(pv * v + p * (1 + rate * type) * (v - 1) / rate) * rate;
    if (type == 1) interest = k == 1 ? 0 : interest / (1 + rate);
    sum += principal ? p - interest : interest;
  }
  return sum;
}

Num ispmt(double rate, double per, double nper, double pv) {
  if (nper == 0) return std::unexpected(CellError::Div0);
  return (per / nper - 1) * (rate * pv);
}

Num effect(double nominal_rate, double npery) {
  const double n = std::trunc(npery);
  if (!(nominal_rate > 0) || !(n >= 1)) return std::unexpected(CellError::Num);
  return std::pow(1 + nominal_rate / n, n) - 1;
}

Num nominal(double effect_rate, double npery) {
  const double n = std::trunc(npery);
  if (!(effect_rate > 0) || !(n >= 1)) return std::unexpected(CellError::Num);
  return (std::pow(1 + effect_rate, 1 / n) - 1) * n;
}

Num pduration(double rate, double pv, double fv) {
  if (!(rate > 0) || !(pv > 0) || !(fv > 0)) return std::unexpected(CellError::Num);
  return (std::log(fv) - std::log(pv)) / std::log(1 + rate);
}

Num rri(double nper, double pv, double fv) {
  if (!(nper > 0) || pv == 0) return std::unexpected(CellError::Num);
  return std::pow(fv / pv, 1 / nper) - 1;
}

double annuity_balance(double r, double nper, double pmt, double pv, double fv, double t) {
  if (std::fabs(r) < 1e-12) return pv + pmt * nper + fv;
  const double q = std::pow(1 + r, nper);
  return pv * q + pmt * (1 + r * t) * (q - 1) / r + fv;
}

Num rate(double nper, double pmt, double pv, double fv, double t, double guess) {
  if (!(nper > 0)) return std::unexpected(CellError::Num);
  return rate_search([&](double r) { return annuity_balance(r, nper, pmt, pv, fv, t); }, guess);
}

}  // namespace vorlane::functions::finance
