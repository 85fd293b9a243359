// Date and time functions: what the oracle table cannot show (reference flags, lifting,
// the current time, argument order) and the working-day cores against a day-by-day count.
#include <algorithm>
#include <random>

#include "datetime/date_kernels.hpp"
#include "function_test_support.hpp"
#include "vorlane/functions/date_args.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(DateFunctions, NowAndTodayFollowTheDateSystem) {
  TestContext ctx;
  ctx.now_serial = 45292.75;
  expect_cases(ctx, std::initializer_list<CallCase>{{"NOW()", "45292.75"}, {"TODAY()", "45292"}});
  ctx.use_1904 = true;
  expect_cases(ctx, std::initializer_list<CallCase>{{"NOW()", "43830.75"}, {"TODAY()", "43830"}});
}

TEST(DateFunctions, TextIsReadInTheWorkbookSystemOnlyByDatevalueAndTimevalue) {
  TestContext ctx;
  expect_cases(ctx, std::initializer_list<CallCase>{
                        {R"(DATEVALUE("2024-03-15"))", "45366"},
                        {R"(YEAR("2024-03-15"))", "2024"},
                        {R"(DATEVALUE(#N/A))", "#N/A"},
                        {R"(DATEVALUE({"2024-03-15","x"}))", R"({45366,#VALUE!})"},
                        {R"(TIMEVALUE("18:00"))", "0.75"},
                    });
  ctx.use_1904 = true;
  // DATEVALUE reads in the workbook's system; other date arguments always read text as 1900 dates.
  expect_cases(ctx, std::initializer_list<CallCase>{{R"(DATEVALUE("2024-03-15"))", "43904"},
                                                    {R"(DAYS("2024-03-15", 43904))", "1462"}});
}

TEST(DateFunctions, ArraysLiftElementByElement) {
  expect_cases(std::initializer_list<CallCase>{
      {"YEAR({45292,45658})", "{2024,2025}"},
      {"EDATE({45322;45351},{1,12})", "{45351,45688;45380,45716}"},
      {"WEEKDAY(45306,{1,2,3})", "{2,1,0}"},
  });
}

TEST(DateFunctions, FirstErrorInArgumentOrder) {
  expect_cases(std::initializer_list<CallCase>{
      {"DATE(#N/A,1,1)", "#N/A"},
      {"DATE(10000,#DIV/0!,1)", "#DIV/0!"},  // all three are read before any range check
      {"DATEDIF(-1,#N/A,\"Y\")", "#NUM!"},   // a date is checked before the next argument is read
      {"DATEDIF(45292,45300,#REF!)", "#REF!"},
      {"DAYS360(45292,\"x\")", "#VALUE!"},
      {"YEARFRAC(45292,45300,#N/A)", "#N/A"},
      {"WORKDAY(45292,#N/A,-1)", "#N/A"},
      {"WORKDAY(45292,10000001,#N/A)", "#NUM!"},
  });
}

TEST(DateFunctions, OptionalArgumentsOmittedOrEmpty) {
  expect_cases(std::initializer_list<CallCase>{
      {"YEARFRAC(45292,45382)", "0.25"},
      {"YEARFRAC(45292,45382,)", "0.25"},     // omitted: basis 0
      {"YEARFRAC(45292,45382,@)", "0.25"},    // an empty cell reads 0
      {"YEARFRAC(45292,45382,@3)", "0.2465753424657534"},
      {"WEEKDAY(45306,@)", "#NUM!"},          // present but empty reads 0, not the default
      {"DAYS360(45322,45382,)", "60"},
  });
}

TEST(WorkingDays, HolidaysFromReferencesAndValues) {
  expect_cases(std::initializer_list<CallCase>{
      {"NETWORKDAYS(45292,45322,@{45299;;45300})", "21"},  // empty cells are ignored
      {"NETWORKDAYS(45292,45322,@{\"2024-01-08\"})", "22"},
      {"NETWORKDAYS(45292,45322,45299)", "22"},
      {"NETWORKDAYS(45292,45322,{45299,TRUE})", "22"},      // TRUE is serial 1, outside the span
      {"NETWORKDAYS(45292,45322,@{\"abc\"})", "#VALUE!"},
      {"NETWORKDAYS(45292,45322,@{-1})", "#NUM!"},
      {"NETWORKDAYS(45292,45322,@{45299;#N/A})", "#N/A"},
      {"NETWORKDAYS(45292,45322,@{2958466})", "#NUM!"},
      {"WORKDAY(45296,1,@{45299;45299;;45300})", "45301"},
  });
}

TEST(WorkingDays, WeekendArgumentOfTheIntlForms) {
  expect_cases(std::initializer_list<CallCase>{
      {"NETWORKDAYS.INTL(45292,45322,,{45299})", "22"},  // omitted weekend: Saturday and Sunday
      {"NETWORKDAYS.INTL(45292,45322,@)", "#NUM!"},      // an empty cell reads as code 0
      {"NETWORKDAYS.INTL(45292,45322,1.9)", "23"},
      {"NETWORKDAYS.INTL(#N/A,45322,\"abc\")", "#VALUE!"},  // the weekend is read first
      {"WORKDAY.INTL(#N/A,1,#DIV/0!)", "#DIV/0!"},
      {"NETWORKDAYS.INTL(45292,45322,{11,12})", "{27,26}"},
  });
}

TEST(DateArgs, WeekendDays) {
  using W = WeekendDays;
  constexpr W sat_sun = {true, false, false, false, false, false, true};
  struct Case {
    std::optional<CallArg> arg;
    FnExpected<W> want;
  } cases[] = {
      {std::nullopt, sat_sun},
      {lit(Value()), sat_sun},
      {ref(Value()), std::unexpected(CellError::Num)},
      {lit(num(1.9)), sat_sun},
      {lit(num(11)), W{true, false, false, false, false, false, false}},
      {lit(num(17)), W{false, false, false, false, false, false, true}},
      {lit(num(3)), W{false, true, true, false, false, false, false}},
      {lit(boolean(true)), sat_sun},
      {lit(boolean(false)), std::unexpected(CellError::Num)},
      {lit(txt("0000011")), sat_sun},
      {lit(txt("0000111")), W{true, false, false, false, false, true, true}},
      {lit(txt("1000000")), W{false, true, false, false, false, false, false}},
      {lit(txt("0000000")), W{}},
      {lit(txt("1111111")), std::unexpected(CellError::Value)},
      {lit(txt("000001")), std::unexpected(CellError::Value)},
      {lit(txt("00000a1")), std::unexpected(CellError::Value)},
      {lit(txt("2")), std::unexpected(CellError::Value)},
      {lit(err(CellError::NA)), std::unexpected(CellError::NA)},
      {lit(V("{12,1}")), W{false, true, false, false, false, false, false}},
      {lit(num(8)), std::unexpected(CellError::Num)},
      {lit(num(-1)), std::unexpected(CellError::Num)},
      {lit(num(9007199254740994.0)), std::unexpected(CellError::Num)},
  };
  for (const auto& c : cases) {
    auto got = weekend_days(c.arg ? &*c.arg : nullptr);
    EXPECT_EQ(got, c.want) << (c.arg ? show(c.arg->value) : "none");
  }
}

TEST(DateArgs, DateTextValue) {
  TestContext ctx;
  const CallArg date = lit(txt("2024-03-15")), time = lit(txt("12:30")), plain = lit(txt("5")),
                number = lit(num(45000)), percent = lit(txt("50%")), error = lit(err(CellError::Ref));
  auto d = date_text_value(&date, ctx);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->serial, 45366);
  EXPECT_NE(d->format.find_first_of("dy"), std::string_view::npos);
  auto t = date_text_value(&time, ctx);
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->serial, 0.5208333333333334, 1e-15);
  EXPECT_NE(t->format.find('h'), std::string_view::npos);
  EXPECT_EQ(date_text_value(&plain, ctx), std::unexpected(CellError::Value));
  EXPECT_EQ(date_text_value(&number, ctx), std::unexpected(CellError::Value));
  EXPECT_EQ(date_text_value(&percent, ctx), std::unexpected(CellError::Value));
  EXPECT_EQ(date_text_value(&error, ctx), std::unexpected(CellError::Ref));
  EXPECT_EQ(date_text_value(nullptr, ctx), std::unexpected(CellError::Value));
  ctx.use_1904 = true;
  auto d1904 = date_text_value(&date, ctx);
  ASSERT_TRUE(d1904);
  EXPECT_EQ(d1904->serial, 45366 - 1462);
}

// Day-by-day references for the working-day cores.
bool working(std::int64_t s, bool f, const datetime::WeekendMask& w, const std::vector<std::int64_t>& hol) {
  return !w[static_cast<std::size_t>(datetime::weekday_index(s, f))] && !std::binary_search(hol.begin(), hol.end(), s);
}

TEST(WorkingDays, CoresMatchADayByDayCount) {
  std::mt19937 rng(20240101);
  for (int round = 0; round < 400; ++round) {
    const bool f = round % 2 == 1;
    datetime::WeekendMask w{};
    for (auto& flag : w) flag = rng() % 4 == 0;
    if (std::all_of(w.begin(), w.end(), [](bool b) { return b; })) w[3] = false;
    const std::int64_t a = 40000 + static_cast<std::int64_t>(rng() % 400);
    const std::int64_t b = 40000 + static_cast<std::int64_t>(rng() % 400);
    std::vector<std::int64_t> hol;
    for (int i = 0; i < static_cast<int>(rng() % 30); ++i) hol.push_back(40000 + static_cast<std::int64_t>(rng() % 450));
    std::sort(hol.begin(), hol.end());
    hol.erase(std::unique(hol.begin(), hol.end()), hol.end());

    std::int64_t count = 0;
    for (std::int64_t s = std::min(a, b); s <= std::max(a, b); ++s) count += working(s, f, w, hol);
    EXPECT_EQ(datetime::networkdays(f, a, b, w, hol), static_cast<double>(a <= b ? count : -count)) << round;

    const int days = static_cast<int>(rng() % 301) - 150;
    std::int64_t pos = a;
    for (int left = std::abs(days); left > 0;) {
      pos += days > 0 ? 1 : -1;
      if (working(pos, f, w, hol)) --left;
    }
    EXPECT_EQ(datetime::workday(f, a, days, w, hol), static_cast<double>(pos)) << round << " days " << days;
  }
}

TEST(WorkingDays, LongMovesStayExact) {
  // Ten million working days from serial 1 leave the calendar; two million stay inside it.
  expect_cases(std::initializer_list<CallCase>{
      {"WORKDAY(1,10000000)", "#NUM!"},
      {"WORKDAY(2,400000)", "560002"},  // a Monday plus 80,000 weeks
      {"WORKDAY(560002,-400000)", "2"},
  });
}

}  // namespace
}  // namespace vorlane::functions
