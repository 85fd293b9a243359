#pragma once
// Price, yield and duration of coupon bonds, including odd first and last periods.
// Dates are whole 1900-system serials already read and checked.
#include <expected>

#include "finance/daycount.hpp"

namespace vorlane::functions::finance {

double bond_price(const CouponPeriod& p, double rate, double yld, double redemption);
Num price(double settlement, double maturity, double rate, double yld, double redemption, int frequency,
          int basis);
Num yield(double settlement, double maturity, double rate, double pr, double redemption, int frequency,
          int basis);
// Macaulay duration; MDURATION divides it by 1 + yld / frequency.
Num duration(double settlement, double maturity, double coupon, double yld, int frequency, int basis);
Num mduration(double settlement, double maturity, double coupon, double yld, int frequency, int basis);

struct OddFirstFigures {
  double N = 0;   // regular coupons after the first coupon
  double q = 0;   // quasi-coupon period holding settlement, 0 for the one ending on first_coupon
  double s = 0;   // fraction of that period from settlement to its end
  double DC = 0;  // the odd first period in quasi-periods
  double A = 0;   // issue to settlement in quasi-periods
};
std::expected<OddFirstFigures, CellError> odd_first_period_fractions(double settlement, double maturity,
                                                                     double issue, double first_coupon,
                                                                     int frequency, int basis);
Num oddfprice(double settlement, double maturity, double issue, double first_coupon, double rate, double yld,
              double redemption, int frequency, int basis);
Num oddfyield(double settlement, double maturity, double issue, double first_coupon, double rate, double pr,
              double redemption, int frequency, int basis);

struct OddLastFigures {
  double DC = 0;  // the odd last period in quasi-periods
  double A = 0;   // last_interest to settlement
  double S = 0;   // settlement to maturity
};
std::expected<OddLastFigures, CellError> odd_last_period_fractions(double settlement, double maturity,
                                                                   double last_interest, int frequency,
                                                                   int basis);
Num oddlprice(double settlement, double maturity, double last_interest, double rate, double yld,
              double redemption, int frequency, int basis);
Num oddlyield(double settlement, double maturity, double last_interest, double rate, double pr,
              double redemption, int frequency, int basis);

}  // namespace vorlane::functions::finance
