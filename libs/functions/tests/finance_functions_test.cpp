// Financial functions: reference flags, argument order, lifting, limits and the shared
// day-count and search kernels, beside the oracle table of date_finance_oracle_test.
#include <cmath>

#include "finance/annuity.hpp"
#include "finance/daycount.hpp"
#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(FinanceFunctions, FaceValueDefaultsOnlyWhenOmitted) {
  expect_cases(std::initializer_list<CallCase>{
      {"ACCRINTM(39539,39614,0.1,1000,3)", "20.547945205479451"},
      {"ACCRINTM(39539,39614,0.1,,3)", "20.547945205479451"},
      {"ACCRINTM(39539,39614,0.1)", "20.555555555555554"},
      {"ACCRINTM(39539,39614,0.1,@,3)", "#NUM!"},  // an empty cell is a face value of 0
      {"ACCRINT(39508,39691,39569,0.1,,2,0)", "16.666666666666664"},
      {"ACCRINT(39508,39691,39569,0.1,@,2,0)", "#NUM!"},
  });
}

TEST(FinanceFunctions, CashFlowValuesFromReferences) {
  expect_cases(std::initializer_list<CallCase>{
      // Texts and booleans in cells are skipped; typed ones count.
      {R"(NPV(0.1,@{1,"5",TRUE,3}))", "3.3884297520661155"},
      {R"(NPV(0.1,@1,"2"))", "2.5619834710743801"},
      {R"(NPV(0.1,@{1,#DIV/0!}))", "#DIV/0!"},
      {R"(IRR(@{-100,"x",,110}))", "0.1"},
      {R"(IRR({-100,#N/A,110}))", "#N/A"},
      {"FVSCHEDULE(1,@{0.1;;0.2})", "1.32"},  // an empty cell is skipped
      {R"(FVSCHEDULE(1,{0.1,""}))", "#VALUE!"},
      {"FVSCHEDULE(1,{0.1,TRUE})", "#VALUE!"},
      {"FVSCHEDULE(1,#N/A)", "#N/A"},
      {"XNPV(0.1,{-100,#REF!},{1,#N/A})", "#REF!"},  // value before date, index by index
      {"XNPV(0.1,{-100,110},{1,#N/A})", "#N/A"},
      {"XNPV(0.1,{-100,110},{1,TRUE})", "#VALUE!"},
      {"XNPV(0.1,-100,1)", "-100"},
      {"XIRR({-100,110},{1,366},@)", "0.1"},
  });
}

TEST(FinanceFunctions, FirstErrorInArgumentOrder) {
  expect_cases(std::initializer_list<CallCase>{
      {"PRICE(#N/A,43000,0.05,0.06,100,2)", "#N/A"},
      {"PRICE(45000,44000,#DIV/0!,0.06,100,2)", "#DIV/0!"},  // values are read before being checked
      {"PRICE(-1,45000,#N/A,0.06,100,2)", "#NUM!"},          // a date is checked as it is read
      {"PRICE(40000,45000,0.05,0.06,100,3,#N/A)", "#NUM!"},  // the frequency before the basis
      {"PRICE(40000,45000,0.05,0.06,100,2,#N/A)", "#N/A"},
      {"PMT(#N/A,#DIV/0!,1)", "#N/A"},
      {"PMT(0.1,0,#DIV/0!)", "#DIV/0!"},
      {"NPV(-1,#N/A)", "#DIV/0!"},
      {"XNPV(-1,#N/A,1)", "#NUM!"},
      {"EUROCONVERT(1,\"DEM\",\"EUR\",#N/A)", "#N/A"},
      {"EUROCONVERT(#REF!,\"XXX\",\"EUR\")", "#REF!"},
  });
}

TEST(FinanceFunctions, OptionalArgumentsOmittedOrEmpty) {
  expect_cases(std::initializer_list<CallCase>{
      {"PMT(0.1,10,1000,,)", "-162.74539488251155"},
      {"PMT(0.1,10,1000,@,@1)", "-147.9503589841014"},
      {"RATE(10,-100,800,,,)", "0.04277497803511126"},  // an empty guess reads 0
      {"DDB(2400,300,10,1,)", "#NUM!"},                // an empty factor reads 0
      {"EUROCONVERT(100,\"FRF\",\"DEM\",FALSE,)", "29.82"},
      {"EUROCONVERT(100,\"FRF\",\"DEM\",FALSE,@)", "#VALUE!"},  // an empty cell is precision 0
      {"EUROCONVERT(1,\"EUR\",\"ITL\",@)", "1936"},
      {"COUPNUM(40568,40862,2,)", "2"},
  });
}

TEST(FinanceFunctions, ArraysLift) {
  expect_cases(std::initializer_list<CallCase>{
      {"PMT({0.1;0},10,1000)", "{-162.74539488251155;-100}"},
      {"RATE({10,20},-100,800)", "{0.04277497803511126,0.10929848210723156}"},
      {"IRR({-100,110},{0.2,0.3})", "{0.1,0.1}"},
      {"COUPNCD(40568,40862,{1,2,4})", "{40862,40678,40589}"},
  });
}

TEST(FinanceFunctions, LoopLimits) {
  expect_cases(std::initializer_list<CallCase>{
      {"CUMIPMT(0.0001,20000000,1000,1,10000002,0)", "#NUM!"},
      {"CUMIPMT(0.0001,1E+16,1000,1,2,0)", "#NUM!"},
      {"DB(1000,10,20000000,10000001)", "#NUM!"},
      {"VDB(1000,0,20000000,0,15000000)", "#NUM!"},
      {"AMORDEGRC(2400,39679,39813,300,1000001,0.15,1)", "#NUM!"},
      {"COUPNUM(100,2958465,4)", "32399"},
      {"COUPNUM(1,2958465,4)", "#NUM!"},  // the coupon before 1 January 1900 has no date,
  });
}

TEST(FinanceFunctions, DatedFunctionsIgnoreTheDateSystem) {
  const char* calls[] = {
      "PRICE(39493,43054,0.0575,0.065,100,2,1)",
      "ACCRINT(39083,39263,39522,0.08,1000,2,1)",
      "COUPPCD(40568,40862,2,1)",
      "ODDLPRICE(39485,39614,39370,0.0375,0.0405,100,2,1)",
      "AMORLINC(2400,39679,39813,300,1,0.15,1)",
      R"(XNPV(0.09,{-10000,2750},{"2008-01-01","2009-01-01"}))",
  };
  for (const char* call : calls) {
    TestContext a, b;
    b.use_1904 = true;
    EXPECT_TRUE(same_value(call_text(a, call), call_text(b, call))) << call;
  }
}

TEST(DayCountKernels, ThirtyDayMonthRulesStayApart) {
  using namespace finance;
  const double feb28_2021 = 44255, mar31_2021 = 44286, jan15_2021 = 44211, jan31_2021 = 44227;
  EXPECT_EQ(days_30_360_us(feb28_2021, mar31_2021), 30.0);   // both ends move to the 30th
  EXPECT_EQ(days_30_360_us(jan15_2021, jan31_2021), 16.0);   // 31 stays: the start is before the 30th
  EXPECT_EQ(days_30_360_eu(feb28_2021, mar31_2021), 32.0);
  EXPECT_EQ(days_30_360_us(mar31_2021, feb28_2021), -32.0);  // only a start at February's end moves
  // The date functions' own 30/360 reading keeps the end's 31st after a February end.
  TestContext ctx;
  EXPECT_TRUE(same_value(call_text(ctx, "YEARFRAC(44255,44286,0)"), num(31.0 / 360)));
  EXPECT_TRUE(same_value(call_text(ctx, "DAYS360(44255,44286)"), num(30)));
  // Serial 0 reads as day 1.
  EXPECT_EQ(days_30_360_us(0, 31), 30.0);
}

TEST(DayCountKernels, ActualYearFractions) {
  using namespace finance;
  const double jan1_2024 = 45292, jan1_2025 = 45658, mar1_2023 = 44986, mar1_2024 = 45352;
  EXPECT_EQ(year_fraction(jan1_2024, jan1_2025, 1), 1.0);
  EXPECT_EQ(year_fraction(mar1_2023, mar1_2024, 1), 1.0);  // 366 days over 366
  EXPECT_EQ(year_fraction(jan1_2025, jan1_2024, 1), year_fraction(jan1_2024, jan1_2025, 1));
  for (int basis = 0; basis <= 4; ++basis)
    EXPECT_EQ(year_fraction(44000, 45555, basis), year_fraction(45555, 44000, basis)) << basis;
  // Spans reaching 9999 average over years up to 1 January 10000, which has no serial.
  auto last = year_fraction(2957000, 2958465, 1);
  ASSERT_TRUE(last);
  EXPECT_NEAR(*last, 1465.0 / ((2958466.0 - 2956640.0) / 5), 1e-12);
}

TEST(DayCountKernels, CouponDatesCountBackFromMaturity) {
  using namespace finance;
  // Maturity 31 May 2015 (a month end): every coupon date is a month end.
  auto cd = coupon_dates(40568, 42155, 2);
  ASSERT_TRUE(cd);
  EXPECT_EQ(cd->previous, 40512);  // 30 November 2010
  EXPECT_EQ(cd->next, 40694);      // 31 May 2011
  EXPECT_EQ(cd->count, 9);
  // Settlement on a coupon date: that date is the previous one.
  cd = coupon_dates(40694, 42155, 2);
  ASSERT_TRUE(cd);
  EXPECT_EQ(cd->previous, 40694);
  EXPECT_EQ(cd->count, 8);
  EXPECT_EQ(coupon_dates(42155, 42155, 2), std::unexpected(CellError::Num));
  // A schedule reaching back before 1900 has no dates.
  EXPECT_EQ(coupon_dates(1, 200, 1), std::unexpected(CellError::Num));
}

TEST(RateSearch, FallsBackToBisectionAndFailsWithoutSignChange) {
  using finance::rate_search;
  // Newton from every start value is thrown off by the pole at -1; the grid brackets the root.
  auto r = rate_search([](double x) { return std::cbrt(x - 2.5); }, 0.1);
  ASSERT_TRUE(r);
  EXPECT_NEAR(*r, 2.5, 1e-12);
  EXPECT_EQ(rate_search([](double x) { return x * x + 1; }, 0.1), std::unexpected(CellError::Num));
  // A guess where f is not a number still allows the search.
  auto s = rate_search([](double x) { return x <= -1 ? NAN : x - 0.05; }, -2);
  ASSERT_TRUE(s);
  EXPECT_NEAR(*s, 0.05, 1e-12);
}

}  // namespace
}  // namespace vorlane::functions
