// Worksheet entries of annuities, cash-flow series, fractional prices, depreciation and
// the euro conversion.
#include <cmath>

#include "finance/annuity.hpp"
#include "finance/cashflow.hpp"
#include "finance/depreciation.hpp"
#include "finance/finance_args.hpp"
#include "finance/finance_entries.hpp"
#include "finance/fractional.hpp"

namespace vorlane::functions::finance {

namespace {

using core::Value;
using Args = std::span<const CallArg>;

// Payments at the start of the period for any non-zero type.
double timing(double type) { return type != 0 ? 1 : 0; }

Value fn_pmt(Args args, FunctionContext&) {
  ArgReader r(args);
  const double rate = r.number(0), n = r.number(1), pv = r.number(2), fv = r.number_or(3, 0), type = r.number_or(4, 0);
  if (!r.ok()) return r.fail();
  return number_result(pmt(rate, n, pv, fv, timing(type)));
}

template <Num (*Kernel)(double, double, double, double, double, double)>
Value period_payment_fn(Args args) {
  ArgReader r(args);
  const double rate = r.number(0), per = r.number(1), n = r.number(2), pv = r.number(3), fv = r.number_or(4, 0),
               type = r.number_or(5, 0);
  if (!r.ok()) return r.fail();
  return number_result(Kernel(rate, per, n, pv, fv, timing(type)));
}
Value fn_ipmt(Args args, FunctionContext&) { return period_payment_fn<ipmt>(args); }
Value fn_ppmt(Args args, FunctionContext&) { return period_payment_fn<ppmt>(args); }

Value fn_pv(Args args, FunctionContext&) {
  ArgReader r(args);
  const double rate = r.number(0), n = r.number(1), p = r.number(2), fv = r.number_or(3, 0), type = r.number_or(4, 0);
  if (!r.ok()) return r.fail();
  return number_result(pv_of(rate, n, p, fv, timing(type)));
}

Value fn_fv(Args args, FunctionContext&) {
  ArgReader r(args);
  const double rate = r.number(0), n = r.number(1), p = r.number(2), pv = r.number_or(3, 0), type = r.number_or(4, 0);
  if (!r.ok()) return r.fail();
  return number_result(fv_of(rate, n, p, pv, timing(type)));
}

Value fn_nper(Args args, FunctionContext&) {
  ArgReader r(args);
  const double rate = r.number(0), p = r.number(1), pv = r.number(2), fv = r.number_or(3, 0), type = r.number_or(4, 0);
  if (!r.ok()) return r.fail();
  return number_result(nper(rate, p, pv, fv, timing(type)));
}

Value fn_rate(Args args, FunctionContext&) {
  ArgReader r(args);
  const double n = r.number(0), p = r.number(1), pv = r.number(2), fv = r.number_or(3, 0), type = r.number_or(4, 0),
               guess = r.number_or(5, 0.1);
  if (!r.ok()) return r.fail();
  return number_result(rate(n, p, pv, fv, timing(type), guess));
}

template <bool Principal>
Value cumulative_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double rate = r.number(0), n = r.number(1), pv = r.number(2), start = r.number(3), end = r.number(4),
               type = r.number(5);
  if (!r.ok()) return r.fail();
  return number_result(cumulative_payment(rate, n, pv, start, end, type, Principal));
}

// Functions of a fixed number of required numbers.
template <class Kernel, std::size_t... I>
Value numbers_fn(Args args, Kernel kernel, std::index_sequence<I...>) {
  ArgReader r(args);
  const double x[] = {r.number(I)...};
  if (!r.ok()) return r.fail();
  return number_result(kernel(x[I]...));
}
template <std::size_t N, class Kernel>
Value numbers_fn(Args args, Kernel kernel) {
  return numbers_fn(args, kernel, std::make_index_sequence<N>{});
}

Value fn_ispmt(Args args, FunctionContext&) { return numbers_fn<4>(args, ispmt); }
Value fn_effect(Args args, FunctionContext&) { return numbers_fn<2>(args, effect); }
Value fn_nominal(Args args, FunctionContext&) { return numbers_fn<2>(args, nominal); }
Value fn_pduration(Args args, FunctionContext&) { return numbers_fn<3>(args, pduration); }
Value fn_rri(Args args, FunctionContext&) { return numbers_fn<3>(args, rri); }
Value fn_dollarde(Args args, FunctionContext&) { return numbers_fn<2>(args, dollarde); }
Value fn_dollarfr(Args args, FunctionContext&) { return numbers_fn<2>(args, dollarfr); }
Value fn_sln(Args args, FunctionContext&) { return numbers_fn<3>(args, sln); }
Value fn_syd(Args args, FunctionContext&) { return numbers_fn<4>(args, syd); }

Value fn_npv(Args args, FunctionContext&) {
  auto rate = arg_number(args, 0);
  if (!rate) return result_to_value(rate.error());
  if (*rate == -1) return result_to_value(CellError::Div0);
  auto values = collect_numbers(args.subspan(1));
  if (!values) return result_to_value(values.error());
  return number_result(npv(*rate, *values));
}

Value fn_xnpv(Args args, FunctionContext&) {
  auto rate = arg_number(args, 0);
  if (!rate) return result_to_value(rate.error());
  if (*rate <= -1) return result_to_value(CellError::Num);
  auto flows = xnpv_inputs(args[1].value, args[2].value);
  if (!flows) return result_to_value(flows.error());
  return number_result(xnpv(*rate, *flows));
}

Value fn_irr(Args args, FunctionContext&) {
  auto values = value_numbers(args[0].value);
  if (!values) return result_to_value(values.error());
  auto guess = arg_number_or(args, 1, 0.1);
  if (!guess) return result_to_value(guess.error());
  return number_result(irr(*values, *guess));
}

Value fn_xirr(Args args, FunctionContext&) {
  auto flows = xnpv_inputs(args[0].value, args[1].value);
  if (!flows) return result_to_value(flows.error());
  auto guess = arg_number_or(args, 2, 0.1);
  if (!guess) return result_to_value(guess.error());
  return number_result(xirr(*flows, *guess));
}

Value fn_mirr(Args args, FunctionContext&) {
  auto values = value_numbers(args[0].value);
  if (!values) return result_to_value(values.error());
  ArgReader r(args);
  const double finance_rate = r.number(1), reinvest_rate = r.number(2);
  if (!r.ok()) return r.fail();
  return number_result(mirr(*values, finance_rate, reinvest_rate));
}

Value fn_fvschedule(Args args, FunctionContext&) {
  auto principal = arg_number(args, 0);
  if (!principal) return result_to_value(principal.error());
  const auto schedule = collect_arg_values(args.subspan(1));
  return number_result(fvschedule(*principal, schedule));
}

Value fn_db(Args args, FunctionContext&) {
  ArgReader r(args);
  const double cost = r.number(0), salvage = r.number(1), life = r.number(2), period = r.number(3),
               month = r.number_or(4, 12);
  if (!r.ok()) return r.fail();
  return number_result(db(cost, salvage, life, period, month));
}

Value fn_ddb(Args args, FunctionContext&) {
  ArgReader r(args);
  const double cost = r.number(0), salvage = r.number(1), life = r.number(2), period = r.number(3),
               factor = r.number_or(4, 2);
  if (!r.ok()) return r.fail();
  return number_result(ddb(cost, salvage, life, period, factor));
}

Value fn_vdb(Args args, FunctionContext&) {
  ArgReader r(args);
  const double cost = r.number(0), salvage = r.number(1), life = r.number(2), start = r.number(3), end = r.number(4),
               factor = r.number_or(5, 2);
  const bool no_switch = r.boolean_or(6, false);
  if (!r.ok()) return r.fail();
  return number_result(vdb(cost, salvage, life, start, end, factor, no_switch));
}

template <Num (*Kernel)(double, double, double, double, double, double, int)>
Value french_depreciation_fn(Args args, FunctionContext&) {
  ArgReader r(args);
  const double cost = r.number(0), purchased = r.serial(1), first_period = r.serial(2), salvage = r.number(3),
               period = r.number(4), rate = r.number(5);
  const int basis = r.basis(6);
  if (!r.ok()) return r.fail();
  return number_result(Kernel(cost, purchased, first_period, salvage, period, rate, basis));
}

FnExpected<const EuroCurrency*> euro_currency_arg(Args args, std::size_t i) {
  auto text = arg_text(args, i);
  if (!text) return std::unexpected(text.error());
  const EuroCurrency* c = find_euro_currency(*text);
  if (!c) return std::unexpected(CellError::Value);
  return c;
}

Value fn_euroconvert(Args args, FunctionContext&) {
  auto number = arg_number(args, 0);
  if (!number) return result_to_value(number.error());
  auto source = euro_currency_arg(args, 1);
  if (!source) return result_to_value(source.error());
  auto target = euro_currency_arg(args, 2);
  if (!target) return result_to_value(target.error());
  bool full_precision = false;
  if (args.size() >= 4) {
    auto b = core::value_to_bool(scalar_of(args[3].value));
    if (!b) return result_to_value(b.error());
    full_precision = *b;
  }
  std::optional<int> triangulation;
  if (args.size() >= 5 && (!args[4].value.is_empty() || args[4].from_reference)) {
    auto p = arg_number(args, 4);
    if (!p) return result_to_value(p.error());
    const double digits = std::trunc(*p);
    if (!(digits >= 3)) return result_to_value(CellError::Value);
    triangulation = static_cast<int>(std::min(digits, 17.0));
  }
  return number_result(euroconvert(*number, **source, **target, full_precision, triangulation));
}

constexpr std::uint8_t kKindsNpv[] = {1, 0};
constexpr std::uint8_t kKindsXnpv[] = {1, 0, 0};
constexpr std::uint8_t kKindsIrr[] = {0, 1};
constexpr std::uint8_t kKindsXirr[] = {0, 0, 1};
constexpr std::uint8_t kKindsMirr[] = {0, 1, 1};
constexpr std::uint8_t kKindsFvschedule[] = {1, 0};

}  // namespace

std::vector<FunctionSpec> periodic_entries() {
  constexpr auto F = FunctionCategory::Financial;
  const auto S = kArgKindsScalar;
  return {
      {"PMT", S, "PMT(rate, nper, pv, [fv], [type])", "Periodic payment for a loan or annuity with constant payments and rate.", 3, 5, fn_pmt, F, false},
      {"IPMT", S, "IPMT(rate, per, nper, pv, [fv], [type])", "Interest part of a given period's payment.", 4, 6, fn_ipmt, F, false},
      {"PPMT", S, "PPMT(rate, per, nper, pv, [fv], [type])", "Principal part of a given period's payment.", 4, 6, fn_ppmt, F, false},
      {"PV", S, "PV(rate, nper, pmt, [fv], [type])", "Present value of a series of equal future payments.", 3, 5, fn_pv, F, false},
      {"FV", S, "FV(rate, nper, pmt, [pv], [type])", "Future value of an investment with constant payments and rate.", 3, 5, fn_fv, F, false},
      {"NPER", S, "NPER(rate, pmt, pv, [fv], [type])", "Number of periods needed to pay off or accumulate an amount.", 3, 5, fn_nper, F, false},
      {"RATE", S, "RATE(nper, pmt, pv, [fv], [type], [guess])", "Interest rate per period of an annuity, found iteratively.", 3, 6, fn_rate, F, false},
      {"CUMIPMT", S, "CUMIPMT(rate, nper, pv, start_period, end_period, type)", "Total interest paid between two periods.", 6, 6, cumulative_fn<false>, F, false},
      {"CUMPRINC", S, "CUMPRINC(rate, nper, pv, start_period, end_period, type)", "Total principal repaid between two periods.", 6, 6, cumulative_fn<true>, F, false},
      {"NPV", kKindsNpv, "NPV(rate, value1, [value2], ...)", "Net present value of periodic cash flows at a discount rate.", 2, kVariadic, fn_npv, F, false},
      {"XNPV", kKindsXnpv, "XNPV(rate, values, dates)", "Net present value of cash flows on specific dates.", 3, 3, fn_xnpv, F, false},
      {"IRR", kKindsIrr, "IRR(values, [guess])", "Internal rate of return of periodic cash flows.", 1, 2, fn_irr, F, false},
      {"XIRR", kKindsXirr, "XIRR(values, dates, [guess])", "Internal rate of return of cash flows on specific dates.", 2, 3, fn_xirr, F, false},
      {"MIRR", kKindsMirr, "MIRR(values, finance_rate, reinvest_rate)", "Modified internal rate of return using separate borrow and reinvest rates.", 3, 3, fn_mirr, F, false},
      {"FVSCHEDULE", kKindsFvschedule, "FVSCHEDULE(principal, schedule)", "Future value of a principal after a series of compound rates.", 2, 2, fn_fvschedule, F, false},
      {"EFFECT", S, "EFFECT(nominal_rate, npery)", "Effective annual rate from a nominal rate and compounding periods.", 2, 2, fn_effect, F, false},
      {"NOMINAL", S, "NOMINAL(effect_rate, npery)", "Nominal annual rate from an effective rate and compounding periods.", 2, 2, fn_nominal, F, false},
      {"ISPMT", S, "ISPMT(rate, per, nper, pv)", "Interest paid in a period of a loan with even principal payments.", 4, 4, fn_ispmt, F, false},
      {"PDURATION", S, "PDURATION(rate, pv, fv)", "Periods needed for an investment to grow to a target value.", 3, 3, fn_pduration, F, false},
      {"RRI", S, "RRI(nper, pv, fv)", "Equivalent interest rate for the growth of an investment.", 3, 3, fn_rri, F, false},
      {"DOLLARDE", S, "DOLLARDE(fractional_dollar, fraction)", "Converts a fractional price notation to a decimal number.", 2, 2, fn_dollarde, F, false},
      {"DOLLARFR", S, "DOLLARFR(decimal_dollar, fraction)", "Converts a decimal price to fractional notation.", 2, 2, fn_dollarfr, F, false},
      {"SLN", S, "SLN(cost, salvage, life)", "Straight-line depreciation for one period.", 3, 3, fn_sln, F, false},
      {"SYD", S, "SYD(cost, salvage, life, per)", "Sum-of-years'-digits depreciation for a period.", 4, 4, fn_syd, F, false},
      {"DB", S, "DB(cost, salvage, life, period, [month])", "Fixed-declining-balance depreciation for a period.", 4, 5, fn_db, F, false},
      {"DDB", S, "DDB(cost, salvage, life, period, [factor])", "Double-declining-balance (or other factor) depreciation for a period.", 4, 5, fn_ddb, F, false},
      {"VDB", S, "VDB(cost, salvage, life, start_period, end_period, [factor], [no_switch])", "Declining-balance depreciation over any span of periods, switching to straight line.", 5, 7, fn_vdb, F, false},
      {"AMORLINC", S, "AMORLINC(cost, date_purchased, first_period, salvage, period, rate, [basis])", "French linear depreciation prorated for the first period.", 6, 7, french_depreciation_fn<amorlinc>, F, false},
      {"AMORDEGRC", S, "AMORDEGRC(cost, date_purchased, first_period, salvage, period, rate, [basis])", "French degressive depreciation with a life-based coefficient.", 6, 7, french_depreciation_fn<amordegrc>, F, false},
  };
}

std::vector<FunctionSpec> euro_entries() {
  return {
      {"EUROCONVERT", kArgKindsScalar, "EUROCONVERT(number, source, target, [full_precision], [triangulation_precision])", "Converts between the euro and the former euro member currencies at the fixed rates.", 3, 5, fn_euroconvert, FunctionCategory::AddIn, false},
  };
}

}  // namespace vorlane::functions::finance
