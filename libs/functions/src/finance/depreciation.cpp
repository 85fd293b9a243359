#include "finance/depreciation.hpp"

#include <algorithm>
#include <cmath>

#include "finance/daycount.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions::finance {

Num sln(double cost, double salvage, double life) {
  if (life == 0) return std::unexpected(CellError::Div0);
  return (cost - salvage) / life;
}

Num syd(double cost, double salvage, double life, double per) {
  if (salvage < 0 || life < per || !(life > 0) || !(per > 0)) return std::unexpected(CellError::Num);
  return (life - per + 1) * (cost - salvage) * 2 / ((life + 1) * life);
}

Num db(double cost, double salvage, double life, double period_number, double month_number) {
  const double period = std::trunc(period_number), month = std::trunc(month_number);
  if (cost < 0 || salvage < 0 || !(life > 0) || !(period > 0) || !(month >= 1) || month > 12)
    return std::unexpected(CellError::Num);
  if (period > 10'000'000) return std::unexpected(CellError::Num);
  const double whole_life = std::trunc(life);
  const double last = month == 12 ? whole_life : whole_life + 1;
  if (period > std::max(last, 1.0)) return std::unexpected(CellError::Num);
  if (cost == 0) return 0.0;
  const double rate = round_to_decimals(1 - std::pow(salvage / cost, 1 / life), 3);
  double total = 0, d = 0;
  for (double k = 1; k <= period; k += 1) {
    if (k == 1) {
      d = cost * rate * month / 12;
    } else {
      d = (cost - total) * rate;
      if (k == whole_life + 1) d = d * (12 - month) / 12;
    }
    total += d;
  }
  return d;
}

Num ddb(double cost, double salvage, double life, double period, double factor) {
  if (life < period || cost < 0 || salvage < 0 || !(life > 0) || !(period > 0) || !(factor > 0))
    return std::unexpected(CellError::Num);
  double f = factor / life;
  double start;
  if (f >= 1) {
    start = period == 1 ? cost : 0;
    f = 1;
  } else {
    start = cost * std::pow(1 - f, period - 1);
  }
  const double end = cost * std::pow(1 - f, period);
  return std::max(start - std::max(salvage, end), 0.0);
}

std::vector<double> vdb_period_amounts(double cost, double salvage, double life, double factor, bool no_switch,
                                       std::int64_t n) {
  std::vector<double> amounts;
  amounts.reserve(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  double value = cost, straight = 0;
  bool switched = false;
  for (std::int64_t i = 0; i < n; ++i) {
    const double remaining = std::max(value - salvage, 0.0);
    double amount;
    if (switched) {
      amount = std::min(straight, remaining);
    } else {
      amount = std::min(factor * value / life, remaining);
      if (!no_switch) {
        const double left = life - static_cast<double>(i);
        const double straight_i = left > 0 ? (value - salvage) / std::max(left, 1.0) : 0;
        if (amount < straight_i) {
          switched = true;
          straight = straight_i;
          amount = std::min(straight_i, remaining);
        }
      }
    }
    amounts.push_back(amount);
    value -= amount;
  }
  return amounts;
}

Num vdb(double cost, double salvage, double life, double start_period, double end_period, double factor,
        bool no_switch) {
  if (life < end_period || cost < 0 || salvage < 0 || !(life > 0) || !(start_period >= 0) ||
      start_period > end_period || !(factor > 0))
    return std::unexpected(CellError::Num);
  const double n = std::ceil(end_period);
  if (n > 10'000'000) return std::unexpected(CellError::Num);
  const auto amounts = vdb_period_amounts(cost, salvage, life, factor, no_switch, static_cast<std::int64_t>(n));
  double sum = 0;
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const double x = static_cast<double>(i);
    const double share = std::max(0.0, std::min(x + 1, end_period) - std::max(start_period, x));
    sum += share * amounts[i];
  }
  return sum;
}

Num amorlinc(double cost, double date_purchased, double first_period, double salvage, double period_number,
             double rate, int basis) {
  const double period = std::trunc(period_number);
  if (date_purchased > first_period || cost < salvage || cost < 0 || salvage < 0 || !(period >= 0) ||
      !(rate > 0))
    return std::unexpected(CellError::Num);
  auto fraction = year_fraction(date_purchased, first_period, basis);
  if (!fraction) return fraction;
  const double annual = rate * cost;
  const double first = std::min(*fraction * annual, cost - salvage);
  if (period == 0) return first;
  const double left = std::max(cost - salvage - first - (period - 1) * annual, 0.0);
  return std::min(annual, left);
}

Num amordegrc(double cost, double date_purchased, double first_period, double salvage, double period_number,
              double rate, int basis) {
  const double period = std::trunc(period_number);
  if (period > 1'000'000 || date_purchased > first_period || cost < salvage || cost < 0 || salvage < 0 ||
      !(period >= 0) || !(rate > 0))
    return std::unexpected(CellError::Num);
  const double life = 1 / rate;
  const double coefficient = life < 3 ? 1.0 : life < 5 ? 1.5 : life <= 6 ? 2.0 : 2.5;
  const double d_rate = rate * coefficient;
  auto fraction = year_fraction(date_purchased, first_period, basis);
  if (!fraction) return fraction;
  const double first = std::round(*fraction * d_rate * cost);
  if (period == 0) return first;
  double value = cost - first;
  double left = value - salvage;
  double d = 0;
  for (double k = 1; k <= period; k += 1) {
    d = std::round(d_rate * value);
    left -= d;
    if (left < 0) {
      d = period - k <= 1 ? std::round(value * 0.5) : 0;
      break;
    }
    value -= d;
  }
  return d;
}

}  // namespace vorlane::functions::finance
