// Worksheet entries of coupon schedules, discounted and maturity securities, accrued
// interest and coupon bonds.
#include "finance/bonds.hpp"
#include "finance/daycount.hpp"
#include "finance/finance_args.hpp"
#include "finance/finance_entries.hpp"
#include "finance/securities.hpp"

namespace vorlane::functions::finance {

namespace {

using core::Value;
using Args = std::span<const CallArg>;

Value fn_accrint(Args args, FunctionContext&) {
  ArgReader r(args);
  const double issue = r.serial(0), first_interest = r.serial(1), settlement = r.serial(2), rate = r.number(3),
               par = r.par(4);
  const int frequency = r.frequency(5), basis = r.basis(6);
  const bool calc_method = r.boolean_or(7, true);
  if (!r.ok()) return r.fail();
  return number_result(accrint(issue, first_interest, settlement, rate, par, frequency, basis, calc_method));
}

Value fn_accrintm(Args args, FunctionContext&) {
  ArgReader r(args);
  const double issue = r.serial(0), settlement = r.serial(1), rate = r.number(2), par = r.par(3);
  const int basis = r.basis(4);
  if (!r.ok()) return r.fail();
  return number_result(accrintm(issue, settlement, rate, par, basis));
}

enum class Coup : unsigned char { DayBs, Days, DaysNc, Ncd, Pcd, Num };

template <Coup What>
Value coupon_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double settlement = r.serial(0), maturity = r.serial(1);
  const int frequency = r.frequency(2), basis = r.basis(3);
  if (!r.ok()) return r.fail();
  auto cd = coupon_dates(settlement, maturity, frequency);
  if (!cd) return result_to_value(cd.error());
  switch (What) {
    case Coup::DayBs: return number_result(days_by_basis(cd->previous, settlement, basis));
    case Coup::Days: return number_result(basis == 1 ? cd->next - cd->previous : nominal_period_days(basis, frequency));
    case Coup::DaysNc: {
      if (basis == 1 || basis == 2 || basis == 3) return number_result(cd->next - settlement);
      auto a = days_by_basis(cd->previous, settlement, basis);
      if (!a) return result_to_value(a.error());
      return number_result(360.0 / frequency - *a);
    }
    case Coup::Ncd: return number_result(cd->next);
    case Coup::Pcd: return number_result(cd->previous);
    case Coup::Num: return number_result(cd->count);
  }
  return result_to_value(CellError::Value);
}

template <DiscountKind Kind>
Value discount_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double settlement = r.serial(0), maturity = r.serial(1), x = r.number(2), y = r.number(3);
  const int basis = r.basis(4);
  if (!r.ok()) return r.fail();
  return number_result(discount_security(Kind, settlement, maturity, x, y, basis));
}

template <TbillKind Kind>
Value tbill_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double settlement = r.serial(0), maturity = r.serial(1), x = r.number(2);
  if (!r.ok()) return r.fail();
  return number_result(tbill(Kind, settlement, maturity, x));
}

template <Num (*Kernel)(double, double, double, double, double, int)>
Value maturity_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double settlement = r.serial(0), maturity = r.serial(1), issue = r.serial(2), rate = r.number(3),
               x = r.number(4);
  const int basis = r.basis(5);
  if (!r.ok()) return r.fail();
  return number_result(Kernel(settlement, maturity, issue, rate, x, basis));
}

template <Num (*Kernel)(double, double, double, double, double, int, int)>
Value bond_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double settlement = r.serial(0), maturity = r.serial(1), rate = r.number(2), x = r.number(3),
               redemption = r.number(4);
  const int frequency = r.frequency(5), basis = r.basis(6);
  if (!r.ok()) return r.fail();
  return number_result(Kernel(settlement, maturity, rate, x, redemption, frequency, basis));
}

template <Num (*Kernel)(double, double, double, double, int, int)>
Value duration_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double settlement = r.serial(0), maturity = r.serial(1), coupon = r.number(2), yld = r.number(3);
  const int frequency = r.frequency(4), basis = r.basis(5);
  if (!r.ok()) return r.fail();
  return number_result(Kernel(settlement, maturity, coupon, yld, frequency, basis));
}

template <Num (*Kernel)(double, double, double, double, double, double, double, int, int)>
Value odd_first_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double settlement = r.serial(0), maturity = r.serial(1), issue = r.serial(2), first_coupon = r.serial(3),
               rate = r.number(4), x = r.number(5), redemption = r.number(6);
  const int frequency = r.frequency(7), basis = r.basis(8);
  if (!r.ok()) return r.fail();
  return number_result(Kernel(settlement, maturity, issue, first_coupon, rate, x, redemption, frequency, basis));
}

template <Num (*Kernel)(double, double, double, double, double, double, int, int)>
Value odd_last_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double settlement = r.serial(0), maturity = r.serial(1), last_interest = r.serial(2), rate = r.number(3),
               x = r.number(4), redemption = r.number(5);
  const int frequency = r.frequency(6), basis = r.basis(7);
  if (!r.ok()) return r.fail();
  return number_result(Kernel(settlement, maturity, last_interest, rate, x, redemption, frequency, basis));
}

}  // namespace

std::vector<FunctionSpec> security_entries() {
  constexpr auto F = FunctionCategory::Financial;
  const auto S = kArgKindsScalar;
  return {
      {"ACCRINT", S, "ACCRINT(issue, first_interest, settlement, rate, par, frequency, [basis], [calc_method])", "Accrued interest of a security paying periodic interest.", 6, 8, fn_accrint, F, false},
      {"ACCRINTM", S, "ACCRINTM(issue, settlement, rate, [par], [basis])", "Accrued interest of a security paying interest at maturity.", 3, 5, fn_accrintm, F, false},
      {"COUPDAYBS", S, "COUPDAYBS(settlement, maturity, frequency, [basis])", "Days from the start of the coupon period to settlement.", 3, 4, coupon_fn<Coup::DayBs>, F, false},
      {"COUPDAYS", S, "COUPDAYS(settlement, maturity, frequency, [basis])", "Days in the coupon period that contains settlement.", 3, 4, coupon_fn<Coup::Days>, F, false},
      {"COUPDAYSNC", S, "COUPDAYSNC(settlement, maturity, frequency, [basis])", "Days from settlement to the next coupon date.", 3, 4, coupon_fn<Coup::DaysNc>, F, false},
      {"COUPNCD", S, "COUPNCD(settlement, maturity, frequency, [basis])", "Next coupon date after settlement.", 3, 4, coupon_fn<Coup::Ncd>, F, false},
      {"COUPPCD", S, "COUPPCD(settlement, maturity, frequency, [basis])", "Previous coupon date on or before settlement.", 3, 4, coupon_fn<Coup::Pcd>, F, false},
      {"COUPNUM", S, "COUPNUM(settlement, maturity, frequency, [basis])", "Number of coupons payable between settlement and maturity.", 3, 4, coupon_fn<Coup::Num>, F, false},
      {"DISC", S, "DISC(settlement, maturity, pr, redemption, [basis])", "Discount rate of a security.", 4, 5, discount_fn<DiscountKind::Disc>, F, false},
      {"PRICEDISC", S, "PRICEDISC(settlement, maturity, discount, redemption, [basis])", "Price per 100 face value of a discounted security.", 4, 5, discount_fn<DiscountKind::PriceDisc>, F, false},
      {"YIELDDISC", S, "YIELDDISC(settlement, maturity, pr, redemption, [basis])", "Annual yield of a discounted security.", 4, 5, discount_fn<DiscountKind::YieldDisc>, F, false},
      {"INTRATE", S, "INTRATE(settlement, maturity, investment, redemption, [basis])", "Interest rate of a fully invested security.", 4, 5, discount_fn<DiscountKind::IntRate>, F, false},
      {"RECEIVED", S, "RECEIVED(settlement, maturity, investment, discount, [basis])", "Amount received at maturity for a fully invested security.", 4, 5, discount_fn<DiscountKind::Received>, F, false},
      {"TBILLPRICE", S, "TBILLPRICE(settlement, maturity, discount)", "Price per 100 face value of a Treasury bill.", 3, 3, tbill_fn<TbillKind::Price>, F, false},
      {"TBILLYIELD", S, "TBILLYIELD(settlement, maturity, pr)", "Yield of a Treasury bill.", 3, 3, tbill_fn<TbillKind::Yield>, F, false},
      {"TBILLEQ", S, "TBILLEQ(settlement, maturity, discount)", "Bond-equivalent yield of a Treasury bill.", 3, 3, tbill_fn<TbillKind::Eq>, F, false},
      {"PRICEMAT", S, "PRICEMAT(settlement, maturity, issue, rate, yld, [basis])", "Price per 100 face value of a security paying interest at maturity.", 5, 6, maturity_fn<pricemat>, F, false},
      {"YIELDMAT", S, "YIELDMAT(settlement, maturity, issue, rate, pr, [basis])", "Annual yield of a security paying interest at maturity.", 5, 6, maturity_fn<yieldmat>, F, false},
      {"PRICE", S, "PRICE(settlement, maturity, rate, yld, redemption, frequency, [basis])", "Price per 100 face value of a security paying periodic interest.", 6, 7, bond_fn<price>, F, false},
      {"YIELD", S, "YIELD(settlement, maturity, rate, pr, redemption, frequency, [basis])", "Yield of a security paying periodic interest.", 6, 7, bond_fn<yield>, F, false},
      {"DURATION", S, "DURATION(settlement, maturity, coupon, yld, frequency, [basis])", "Macaulay duration of a security with periodic interest.", 5, 6, duration_fn<duration>, F, false},
      {"MDURATION", S, "MDURATION(settlement, maturity, coupon, yld, frequency, [basis])", "Modified duration of a security with periodic interest.", 5, 6, duration_fn<mduration>, F, false},
      {"ODDFPRICE", S, "ODDFPRICE(settlement, maturity, issue, first_coupon, rate, yld, redemption, frequency, [basis])", "Price per 100 face value of a security with an odd first period.", 8, 9, odd_first_fn<oddfprice>, F, false},
      {"ODDFYIELD", S, "ODDFYIELD(settlement, maturity, issue, first_coupon, rate, pr, redemption, frequency, [basis])", "Yield of a security with an odd first period.", 8, 9, odd_first_fn<oddfyield>, F, false},
      {"ODDLPRICE", S, "ODDLPRICE(settlement, maturity, last_interest, rate, yld, redemption, frequency, [basis])", "Price per 100 face value of a security with an odd last period.", 7, 8, odd_last_fn<oddlprice>, F, false},
      {"ODDLYIELD", S, "ODDLYIELD(settlement, maturity, last_interest, rate, pr, redemption, frequency, [basis])", "Yield of a security with an odd last period.", 7, 8, odd_last_fn<oddlyield>, F, false},
  };
}

}  // namespace vorlane::functions::finance
