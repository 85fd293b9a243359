#pragma once
// Discounted securities, Treasury bills, securities paying interest at maturity and
// accrued interest. Dates are whole 1900-system serials already read and checked.
#include <expected>

#include "vorlane/core/value.hpp"

namespace vorlane::functions::finance {

using core::CellError;
using Num = std::expected<double, CellError>;

enum class DiscountKind : unsigned char { Disc, PriceDisc, YieldDisc, IntRate, Received };
// x and y are the third and fourth arguments of the function (pr / discount / investment,
// redemption / discount).
Num discount_security(DiscountKind kind, double settlement, double maturity, double x, double y, int basis);

enum class TbillKind : unsigned char { Price, Yield, Eq };
Num tbill(TbillKind kind, double settlement, double maturity, double x);

Num pricemat(double settlement, double maturity, double issue, double rate, double yld, int basis);
Num yieldmat(double settlement, double maturity, double issue, double rate, double pr, int basis);

Num accrintm(double issue, double settlement, double rate, double par, int basis);
Num accrint(double issue, double first_interest, double settlement, double rate, double par, int frequency,
            int basis, bool calc_method);

}  // namespace vorlane::functions::finance
