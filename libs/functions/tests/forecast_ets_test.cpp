// Exponential-smoothing forecasts: the smoothing error, the fit, the timeline, the
// series preparation and the four worksheet functions.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "forecast/ets.hpp"
#include "function_test_support.hpp"
#include "vorlane/core/dates.hpp"
#include "vorlane/functions/distributions.hpp"
#include "vorlane/functions/forecast_timeline.hpp"
#include "vorlane/functions/recalculation.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;
using namespace ets;

double serial(int y, int m, int d) { return *core::date_to_serial(false, y, m, d); }

// A column of numbers as an argument from a range.
CallArg column(const std::vector<double>& xs) {
  std::vector<Value> v;
  for (double x : xs) v.push_back(num(x));
  return ref(arr(xs.size(), 1, std::move(v)));
}

std::vector<double> iota_from(double start, std::size_t n, double step = 1) {
  std::vector<double> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(start + step * static_cast<double>(i));
  return out;
}

Value call(std::string_view name, std::vector<CallArg> args, bool date1904 = false) {
  TestContext ctx;
  ctx.use_1904 = date1904;
  return call_with(ctx, name, args);
}

// The 1, 5, 9, 5 pattern repeated, with an optional trend per step.
std::vector<double> pattern(std::size_t repeats, double trend = 0) {
  static constexpr double kCycle[] = {1, 5, 9, 5};
  std::vector<double> out;
  for (std::size_t i = 0; i < 4 * repeats; ++i) out.push_back(kCycle[i % 4] + trend * static_cast<double>(i));
  return out;
}

// ---------------------------------------------------------------- smoothing error

TEST(EtsSmoothingError, EdgeCases) {
  SmoothingState state{{1.0, -1.0}, 10.0, 2.0};
  const SmoothingParams zero{0, 0, 0};
  EXPECT_EQ(ets_additive_sse({}, state, {0.3, 0.2, 0.1}), 0.0);

  // With zero weights the forecast at t is level + (t + 1)·trend + s[t mod m].
  const std::vector<double> y = {13, 13, 20, 17};
  double expected = 0;
  for (std::size_t t = 0; t < y.size(); ++t) {
    const double f = 10 + 2.0 * static_cast<double>(t + 1) + state.seasonal[t % 2];
    expected += (y[t] - f) * (y[t] - f);
  }
  EXPECT_DOUBLE_EQ(ets_additive_sse(y, state, zero), expected);

  // No season: level + trend.
  SmoothingState plain{{}, 1.0, 1.0};
  EXPECT_EQ(ets_additive_sse(std::vector<double>{2, 3, 4}, plain, {0.5, 0.5, 0}), 0.0);

  // The caller's offsets are untouched.
  ets_additive_sse(y, state, {0.4, 0.3, 0.9});
  EXPECT_EQ(state.seasonal, (std::vector<double>{1.0, -1.0}));

  // Overflow and NaN give +infinity.
  EXPECT_EQ(ets_additive_sse(std::vector<double>{1e300, 1}, plain, zero), INFINITY);
  SmoothingState nan_state{{NAN, 0}, 0, 0};
  EXPECT_EQ(ets_additive_sse(std::vector<double>{1, 2}, nan_state, zero), INFINITY);
}

// ---------------------------------------------------------------- fit

TEST(EtsFit, ConstantSeriesKeepsTheFirstGridPoint) {
  const EtsModel m = fit_ets(std::vector<double>(12, 7.0), 0);
  EXPECT_EQ(m.alpha, 0.05);
  EXPECT_EQ(m.beta, 0.05);
  EXPECT_EQ(m.gamma, 0.0);
  EXPECT_EQ(m.sse, 0.0);
  EXPECT_TRUE(m.seasonal.empty());
  EXPECT_DOUBLE_EQ(m.level, 7.0);
  EXPECT_EQ(m.residuals.size(), 12u);
}

TEST(EtsFit, SeasonLengthBelowTwoFitsWithoutSeason) {
  for (std::size_t season : {0u, 1u}) {
    const EtsModel m = fit_ets(pattern(3), season);
    EXPECT_EQ(m.gamma, 0.0);
    EXPECT_EQ(m.m, 0u);
    EXPECT_TRUE(m.seasonal.empty());
  }
}

TEST(EtsFit, ShortSeriesTakesOffsetsFromLineResiduals) {
  // 6 values, season 4: residuals of the straight line averaged by position, centred.
  const std::vector<double> y = {3, 1, 4, 1, 5, 9};
  const SmoothingState s = ets_initial_state(y, 4);
  // Line through (t, y): slope 19.5 / 17.5, through the means.
  const double slope = 19.5 / 17.5;
  const double intercept = 23.0 / 6 - 2.5 * slope;
  double r[6];
  for (int t = 0; t < 6; ++t) r[t] = y[t] - (intercept + slope * t);
  double b[4] = {(r[0] + r[4]) / 2, (r[1] + r[5]) / 2, r[2], r[3]};
  const double mean = (b[0] + b[1] + b[2] + b[3]) / 4;
  ASSERT_EQ(s.seasonal.size(), 4u);
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(s.seasonal[j], b[j] - mean, 1e-12);
  EXPECT_NEAR(s.seasonal[0] + s.seasonal[1] + s.seasonal[2] + s.seasonal[3], 0.0, 1e-12);
}

TEST(EtsFit, DecompositionOffsetsAndStartLine) {
  // A pure seasonal pattern: offsets are the pattern minus its mean, the start line flat.
  const SmoothingState s = ets_initial_state(pattern(4), 4);
  ASSERT_EQ(s.seasonal.size(), 4u);
  EXPECT_NEAR(s.seasonal[0], -4, 1e-12);
  EXPECT_NEAR(s.seasonal[1], 0, 1e-12);
  EXPECT_NEAR(s.seasonal[2], 4, 1e-12);
  EXPECT_NEAR(s.seasonal[3], 0, 1e-12);
  EXPECT_NEAR(s.level, 5, 1e-12);
  EXPECT_NEAR(s.trend, 0, 1e-12);
}

TEST(EtsFit, WeightsStayInTheUnitBox) {
  const EtsModel m = fit_ets(pattern(6, 0.37), 4);
  for (double w : {m.alpha, m.beta, m.gamma}) {
    EXPECT_GE(w, 0.0);
    EXPECT_LE(w, 1.0);
  }
  EXPECT_EQ(m.seasonal.size(), 4u);
  EXPECT_EQ(m.n, 24u);
}

TEST(EtsFit, OverflowingSeriesKeepsTheStartingWeights) {
  const std::vector<double> huge = {1e200, -1e200, 3e200, -2e200, 1e200, 5e200};
  const EtsModel plain = fit_ets(huge, 0);
  EXPECT_EQ(plain.alpha, 0.5);
  EXPECT_EQ(plain.beta, 0.1);
  EXPECT_EQ(plain.gamma, 0.0);
  EXPECT_EQ(plain.sse, INFINITY);
  const EtsModel seasonal = fit_ets(huge, 2);
  EXPECT_EQ(seasonal.alpha, 0.5);
  EXPECT_EQ(seasonal.beta, 0.1);
  EXPECT_EQ(seasonal.gamma, 0.1);
}

// ---------------------------------------------------------------- timeline

TEST(EtsTimeline, NumericSteps) {
  auto t = detect_timeline(std::vector<double>{1, 2, 3, 4}, false);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, EtsTimelineKind::Numeric);
  EXPECT_EQ(t->origin, 1);
  EXPECT_EQ(t->step, 1);
  EXPECT_EQ(*timeline_position(*t, 2.5), 1.5);

  auto gaps = detect_timeline(std::vector<double>{1, 4, 5}, false);
  ASSERT_TRUE(gaps);
  EXPECT_EQ(gaps->step, 1);
  EXPECT_EQ(*timeline_position(*gaps, 4), 3);

  EXPECT_EQ(detect_timeline(std::vector<double>{0, 0.5, 1.25}, false).error(), CellError::Num);
  EXPECT_EQ(detect_timeline(std::vector<double>{5}, false).error(), CellError::Num);

  // Whole days 19 apart are numeric before they are dates.
  auto days = detect_timeline(std::vector<double>{serial(2023, 1, 1), serial(2023, 1, 20)}, false);
  ASSERT_TRUE(days);
  EXPECT_EQ(days->kind, EtsTimelineKind::Numeric);
  EXPECT_EQ(days->step, 19);
}

TEST(EtsTimeline, MonthEnds) {
  const std::vector<double> ends = {serial(2023, 1, 31), serial(2023, 2, 28), serial(2023, 3, 31),
                                    serial(2023, 4, 30)};
  auto t = detect_timeline(ends, false);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, EtsTimelineKind::MonthEnd);
  EXPECT_EQ(t->step_months, 1);
  for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_EQ(*timeline_position(*t, ends[i]), double(i));
  EXPECT_EQ(*ets_timeline_date(*t, 3, 1), serial(2023, 5, 31));
  EXPECT_EQ(*ets_timeline_date(*t, 3, 10), serial(2024, 2, 29));
  // Mid-month days are fractions of the month.
  EXPECT_NEAR(*timeline_position(*t, serial(2023, 5, 15)), 3 + 15.0 / 31, 1e-12);

  // 31 January, 31 March, 31 May: month ends and one day of the month: SameDay, step 2.
  auto odd = detect_timeline(std::vector<double>{serial(2023, 1, 31), serial(2023, 3, 31), serial(2023, 5, 31)},
                             false);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->kind, EtsTimelineKind::SameDay);
  EXPECT_EQ(odd->step_months, 2);
  EXPECT_EQ(*ets_timeline_date(*odd, 2, 1), serial(2023, 7, 31));

  // Anchored on 31 July, one month a step: the step after 31 August is 30 September,
  // the anchor day clamped. (The two points alone are 31 whole days apart: numeric.)
  EtsTimeline summer;
  summer.kind = EtsTimelineKind::SameDay;
  summer.anchor_month = 2023 * 12 + 6;
  summer.anchor_day = 31;
  summer.step_months = 1;
  EXPECT_EQ(*ets_timeline_date(summer, 1, 1), serial(2023, 9, 30));
  EXPECT_EQ(*ets_timeline_date(summer, 1, 2), serial(2023, 10, 31));
  EXPECT_EQ(detect_timeline(std::vector<double>{serial(2023, 7, 31), serial(2023, 8, 31)}, false)->kind,
            EtsTimelineKind::Numeric);

  // Serial 60, 29 February 1900, is a month end of the 1900 system.
  auto early = detect_timeline(std::vector<double>{31, 60, 91}, false);
  ASSERT_TRUE(early);
  EXPECT_EQ(early->kind, EtsTimelineKind::MonthEnd);
  EXPECT_EQ(*ets_timeline_date(*early, 2, 1), 121);
}

TEST(EtsTimeline, SameDayAndFailures) {
  auto t = detect_timeline(std::vector<double>{serial(2023, 1, 15), serial(2023, 3, 15), serial(2023, 4, 15)}, false);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, EtsTimelineKind::SameDay);
  EXPECT_EQ(t->step_months, 1);
  EXPECT_EQ(*timeline_position(*t, serial(2023, 2, 15)), 1);

  // Neither all month ends nor one day of the month; two points in one month; not dates.
  EXPECT_FALSE(detect_timeline(std::vector<double>{serial(2023, 1, 15), serial(2023, 2, 16), serial(2023, 4, 15)}, false));
  EXPECT_FALSE(detect_timeline(std::vector<double>{serial(2023, 1, 1), serial(2023, 1, 3), serial(2023, 1, 8)}, false));
  EXPECT_FALSE(detect_timeline(std::vector<double>{-3, -1.5, 1}, false));
  // Day 0 of the 1900 system is no date.
  EXPECT_FALSE(detect_timeline(std::vector<double>{0, 31.5, 91}, false));
  // A target that is no readable date has no position.
  EXPECT_FALSE(timeline_position(*t, -5));
  EXPECT_FALSE(ets_timeline_date(*t, std::numeric_limits<std::int64_t>::max(), 1));
}

TEST(EtsTimeline, Date1904Months) {
  const double jan = *core::date_to_serial(true, 2020, 1, 31);
  const double feb = *core::date_to_serial(true, 2020, 2, 29);
  const double apr = *core::date_to_serial(true, 2020, 4, 30);
  auto t = detect_timeline(std::vector<double>{jan, feb, apr}, true);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, EtsTimelineKind::MonthEnd);
  EXPECT_EQ(*timeline_position(*t, apr), 3);
  EXPECT_EQ(*ets_timeline_date(*t, 3, 1), *core::date_to_serial(true, 2020, 5, 31));
  EXPECT_EQ(*ets_timeline_date(*t, 3, 10), *core::date_to_serial(true, 2021, 2, 28));
}

TEST(EtsTimeline, ForecastSheetTimeline) {
  auto ok = forecast_sheet_timeline(std::vector<double>{4, 1, 3, 2, 2}, false);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->last_position, 3);
  EXPECT_EQ(*ets_timeline_date(ok->timeline, ok->last_position, 1), 5);
  EXPECT_FALSE(forecast_sheet_timeline(std::vector<double>{1, 2, 3, 7}, false));  // 3 of 7 missing
  EXPECT_FALSE(forecast_sheet_timeline(std::vector<double>{}, false));
  EXPECT_FALSE(forecast_sheet_timeline(std::vector<double>{1, NAN, 3}, false));
  EXPECT_TRUE(forecast_sheet_timeline(std::vector<double>{1, 2, 3, 5}, false));  // 1 of 5 missing
}

// ---------------------------------------------------------------- series preparation

FnExpected<EtsSeries> series_of(std::vector<CallArg> args, EtsOptions options = {}) {
  TestContext ctx;
  return build_ets_series(args, ctx, 0, 1, options);
}

TEST(EtsSeriesPreparation, PositionsMissingAndFilling) {
  auto s = series_of({column({10, 20, 30, 40}), column({1, 2, 3, 4})});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->values, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(s->step_size, 1);
  EXPECT_EQ(s->season, 0u);

  // Out of order, one position missing: interpolated, or 0.
  auto gap = series_of({column({40, 10, 30}), column({4, 1, 3})});
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->values, (std::vector<double>{10, 20, 30, 40}));
  EtsOptions zeros;
  zeros.fill = FillMissing::Zeros;
  auto zero = series_of({column({10, 30, 40}), column({1, 3, 4})}, zeros);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->values, (std::vector<double>{10, 0, 30, 40}));

  // 2 of 5 missing is too many.
  EXPECT_EQ(series_of({column({1, 2, 3}), column({1, 4, 5})}).error(), CellError::Num);
  // Fewer than two distinct points.
  EXPECT_EQ(series_of({column({1, 2}), column({3, 3})}).error(), CellError::Num);
}

TEST(EtsSeriesPreparation, AggregationOfSharedPoints) {
  auto with = [](AggregationKind kind) {
    EtsOptions o;
    o.aggregation = kind;
    return series_of({column({1, 5, 2, 9, 4}), column({1, 1, 1, 2, 3})}, o);
  };
  struct Case {
    AggregationKind kind;
    double first;
  } cases[] = {{AggregationKind::Average, 8.0 / 3}, {AggregationKind::Sum, 8}, {AggregationKind::Count, 3},
               {AggregationKind::CountA, 3},        {AggregationKind::Max, 5}, {AggregationKind::Min, 1},
               {AggregationKind::Median, 2}};
  for (const auto& c : cases) {
    auto s = with(c.kind);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->values[0], c.first) << int(c.kind);
  }
  std::vector<double> even = {4, 1, 3, 2};
  EXPECT_EQ(*aggregate_slot(even, AggregationKind::Median), 2.5);
  std::vector<double> none;
  EXPECT_FALSE(aggregate_slot(none, AggregationKind::Average));
  EXPECT_EQ(*aggregate_slot(none, AggregationKind::Count), 0);
}

TEST(EtsSeriesPreparation, EmptyValuesAtAPoint) {
  // Position 1 has only an empty value: missing under Average, 0 under Count.
  std::vector<CallArg> args = {ref(arr(4, 1, {num(1), Value(), num(3), num(4)})), column({1, 2, 3, 4})};
  auto avg = series_of(args);
  ASSERT_TRUE(avg);
  EXPECT_EQ(avg->values, (std::vector<double>{1, 2, 3, 4}));
  EtsOptions count;
  count.aggregation = AggregationKind::Count;
  auto counted = series_of(args, count);
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->values, (std::vector<double>{1, 0, 1, 1}));
}

TEST(EtsSeriesPreparation, PairingErrors) {
  EXPECT_EQ(series_of({column({1, 2, 3}), column({1, 2, 3, 4})}).error(), CellError::NA);
  EXPECT_EQ(series_of({ref(V(R"({1;"x";3})")), column({1, 2, 3})}).error(), CellError::Value);
  EXPECT_EQ(series_of({ref(V("{1;2;3}")), ref(V("{1;#REF!;3}"))}).error(), CellError::Ref);
  EXPECT_EQ(series_of({ref(V("{1;#DIV/0!;3}")), ref(V("{1;#REF!;3}"))}).error(), CellError::Ref);
  EXPECT_EQ(series_of({ref(V("{1;#DIV/0!;3}")), column({1, 2, 3})}).error(), CellError::Div0);
  EXPECT_EQ(series_of({ref(V("{1;TRUE;3}")), column({1, 2, 3})}).error(), CellError::Value);
  // A number without a timeline point is no pair.
  EXPECT_EQ(series_of({column({1, 2, 3}), ref(arr(3, 1, {num(1), Value(), num(3)}))}).error(), CellError::Value);
  // Both empty: ignored.
  auto skipped = series_of({ref(arr(4, 1, {num(1), Value(), num(2), num(3)})),
                            ref(arr(4, 1, {num(1), Value(), num(2), num(3)}))});
  ASSERT_TRUE(skipped);
  EXPECT_EQ(skipped->values, (std::vector<double>{1, 2, 3}));
  // Too many points.
  EXPECT_EQ(series_of({column(std::vector<double>(200'001, 1.0)), column(iota_from(1, 200'001))}).error(),
            CellError::Num);
}

TEST(EtsSeriesPreparation, SeasonDetection) {
  EXPECT_EQ(detect_season(iota_from(1, 24)), 0u);  // a straight line
  EXPECT_EQ(detect_season(pattern(6)), 4u);
  EXPECT_EQ(detect_season(pattern(6, 0.1)), 4u);
  EXPECT_EQ(detect_season(std::vector<double>{1, 5, 9}), 0u);

  // A fixed season is used as given, even longer than the data.
  EtsOptions fixed;
  fixed.season_mode = SeasonMode::Fixed;
  fixed.season_length = 12;
  auto s = series_of({column({1, 2, 3, 4, 5, 6}), column({1, 2, 3, 4, 5, 6})}, fixed);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->season, 12u);
  // Fewer than four positions under Auto: no season.
  auto few = series_of({column({1, 5, 9}), column({1, 2, 3})});
  ASSERT_TRUE(few);
  EXPECT_EQ(few->season, 0u);
}

TEST(EtsSeriesPreparation, MonthEndStepSizeIsMeanDays) {
  const std::vector<double> ends = {serial(2023, 1, 31), serial(2023, 2, 28), serial(2023, 3, 31),
                                    serial(2023, 4, 30)};
  auto s = series_of({column({1, 2, 3, 4}), column(ends)});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->timeline.kind, EtsTimelineKind::MonthEnd);
  EXPECT_DOUBLE_EQ(s->step_size, (ends[3] - ends[0]) / 3);
}

// ---------------------------------------------------------------- worksheet functions

TEST(ForecastEts, StraightLine) {
  const CallArg values = column(iota_from(2, 8, 2));
  const CallArg timeline = column(iota_from(1, 8));
  const Value at9 = call("FORECAST.ETS", {lit(num(9)), values, timeline});
  ASSERT_TRUE(at9.is_number()) << show(at9);
  EXPECT_NEAR(at9.as_number(), 18, 1e-9);
  EXPECT_EQ(call("FORECAST.ETS.SEASONALITY", {values, timeline}), num(0));

  // Between steps: the midpoint of the neighbouring forecasts; before the end: #NUM!.
  const double at8 = call("FORECAST.ETS", {lit(num(8)), values, timeline}).as_number();
  EXPECT_DOUBLE_EQ(call("FORECAST.ETS", {lit(num(8.5)), values, timeline}).as_number(), (at8 + at9.as_number()) / 2);
  EXPECT_EQ(call("FORECAST.ETS", {lit(num(7)), values, timeline}), err(CellError::Num));
  EXPECT_EQ(call("FORECAST.ETS", {lit(num(7.9999999999)), values, timeline}).is_number(), true);
}

TEST(ForecastEts, LastPositionIsLevelPlusSeason) {
  const auto y = pattern(6, 0.1);
  const CallArg values = column(y);
  const CallArg timeline = column(iota_from(1, 24));
  const EtsModel m = fit_ets(y, 4);
  const Value last = call("FORECAST.ETS", {lit(num(24)), values, timeline});
  EXPECT_DOUBLE_EQ(last.as_number(), m.level + m.seasonal[23 % 4]);
  const Value next = call("FORECAST.ETS", {lit(num(25)), values, timeline});
  EXPECT_DOUBLE_EQ(next.as_number(), m.level + m.trend + m.seasonal[0]);
  EXPECT_NEAR(next.as_number(), 1 + 2.4, 0.05);  // the pattern continues: 1 + 0.1 * 24
  const Value far = call("FORECAST.ETS", {lit(num(30)), values, timeline});
  EXPECT_DOUBLE_EQ(far.as_number(), m.level + 6 * m.trend + m.seasonal[(23 + 6) % 4]);
}

TEST(ForecastEts, OptionCodes) {
  const CallArg values = column(pattern(6, 0.1));
  const CallArg timeline = column(iota_from(1, 24));
  auto f = [&](std::vector<CallArg> extra) {
    std::vector<CallArg> args = {lit(num(27)), values, timeline};
    args.insert(args.end(), extra.begin(), extra.end());
    return call("FORECAST.ETS", args);
  };
  const Value automatic = f({});
  EXPECT_EQ(f({lit(num(1))}), automatic);
  EXPECT_EQ(f({lit(num(1.9))}), automatic);
  EXPECT_EQ(f({lit(Value())}), automatic);  // omitted
  EXPECT_EQ(f({lit(num(4))}), automatic);   // the detected length
  EXPECT_NE(f({lit(num(0))}), automatic);
  EXPECT_EQ(f({ref(Value())}), f({lit(num(0))}));  // an empty cell reads 0: no season
  EXPECT_EQ(f({lit(num(1)), lit(num(1)), lit(num(0))}), automatic);  // aggregation 0 is Average

  const struct {
    std::vector<CallArg> extra;
    Value want;
  } bad[] = {
      {{lit(num(-1))}, err(CellError::Num)},
      {{lit(num(8761))}, err(CellError::Num)},
      {{lit(num(1)), lit(num(2))}, err(CellError::Num)},
      {{lit(num(1)), lit(num(1)), lit(num(8))}, err(CellError::Num)},
      {{lit(txt("x"))}, err(CellError::Value)},
      {{lit(err(CellError::NA)), lit(num(9))}, err(CellError::NA)},
      {{lit(num(1)), lit(num(5)), lit(err(CellError::Ref))}, err(CellError::Num)},
  };
  for (const auto& c : bad) EXPECT_EQ(f(c.extra), c.want) << show(c.want);
  // The target is read first.
  EXPECT_EQ(call("FORECAST.ETS", {lit(err(CellError::Ref)), values, timeline, lit(num(-1))}), err(CellError::Ref));
  EXPECT_EQ(call("FORECAST.ETS", {lit(txt("abc")), values, timeline}), err(CellError::Value));
}

TEST(ForecastEts, MonthEndTimeline) {
  std::vector<double> ends;
  std::vector<double> y;
  for (int i = 0; i < 12; ++i) {
    ends.push_back(*core::date_to_serial(false, 2022, i + 2, 0));  // last day of month i + 1
    y.push_back(100 + 3 * i);
  }
  const CallArg values = column(y);
  const CallArg timeline = column(ends);
  const Value next = call("FORECAST.ETS", {lit(num(serial(2023, 1, 31))), values, timeline});
  ASSERT_TRUE(next.is_number());
  EXPECT_NEAR(next.as_number(), 136, 1e-6);
  // Mid-month lies between the two month ends.
  const Value mid = call("FORECAST.ETS", {lit(num(serial(2023, 1, 15))), values, timeline});
  EXPECT_GT(mid.as_number(), 133);
  EXPECT_LT(mid.as_number(), 136);
  // Step size: mean days per step.
  EXPECT_DOUBLE_EQ(call("FORECAST.ETS.STAT", {values, timeline, lit(num(8))}).as_number(),
                   (ends.back() - ends.front()) / 11);
  // A target that is not a date of the 1900 system.
  EXPECT_EQ(call("FORECAST.ETS", {lit(num(-10)), values, timeline}), err(CellError::Num));
}

TEST(ForecastEtsConfint, LevelsAndFirstStep) {
  const auto y = std::vector<double>{3, 5, 4, 6, 8, 7, 9, 12, 10, 13};
  const CallArg values = column(y);
  const CallArg timeline = column(iota_from(1, 10));
  const EtsModel m = fit_ets(y, 0);
  const double z = normal_inverse(0.975);
  const Value first = call("FORECAST.ETS.CONFINT", {lit(num(11)), values, timeline});
  EXPECT_DOUBLE_EQ(first.as_number(), z * std::sqrt(m.sse / 10));
  EXPECT_EQ(call("FORECAST.ETS.CONFINT", {lit(num(11)), values, timeline, lit(num(0.95))}), first);
  EXPECT_EQ(call("FORECAST.ETS.CONFINT", {lit(num(10.5)), values, timeline}), first);

  // Further out the interval widens by the sum of squared gains.
  const double a = m.alpha;
  const double ab = m.alpha * m.beta;
  double g = 0;
  for (int j = 1; j <= 3; ++j) g += (a + ab * j) * (a + ab * j);
  const Value fourth = call("FORECAST.ETS.CONFINT", {lit(num(14)), values, timeline});
  EXPECT_NEAR(fourth.as_number(), z * std::sqrt((1 + g) * m.sse / 10), 1e-12);

  for (double bad : {0.0, 1.0, -0.5, 1.5}) {
    EXPECT_EQ(call("FORECAST.ETS.CONFINT", {lit(num(11)), values, timeline, lit(num(bad))}), err(CellError::Num));
  }
  EXPECT_EQ(call("FORECAST.ETS.CONFINT", {lit(num(11)), values, timeline, ref(Value())}), err(CellError::Num));
  EXPECT_EQ(call("FORECAST.ETS.CONFINT", {lit(num(9)), values, timeline}), err(CellError::Num));
  // Overflowing data: the fit's sum of squares is infinite.
  EXPECT_EQ(call("FORECAST.ETS.CONFINT",
                 {lit(num(5)), column({1e200, -1e200, 3e200, -2e200}), column(iota_from(1, 4)), lit(num(0.9)),
                  lit(num(0))}),
            err(CellError::Num));
}

TEST(ForecastEtsConfint, SeasonalGain) {
  const auto y = pattern(6, 0.1);
  const CallArg values = column(y);
  const CallArg timeline = column(iota_from(1, 24));
  const EtsModel m = fit_ets(y, 4);
  const double a = m.alpha;
  const double ab = m.alpha * m.beta;
  double g = 0;
  for (int j = 1; j <= 9; ++j) {
    const double term = a + ab * j + (j % 4 == 0 ? m.gamma : 0.0);
    g += term * term;
  }
  const Value v = call("FORECAST.ETS.CONFINT", {lit(num(34)), values, timeline, lit(num(0.8))});
  EXPECT_NEAR(v.as_number(), normal_inverse(0.9) * std::sqrt((1 + g) * m.sse / 24), 1e-9 * v.as_number());
}

TEST(ForecastEtsSeasonality, DetectsThePattern) {
  EXPECT_EQ(call("FORECAST.ETS.SEASONALITY", {column(pattern(6)), column(iota_from(1, 24))}), num(4));
  EXPECT_EQ(call("FORECAST.ETS.SEASONALITY", {column(pattern(6, 0.1)), column(iota_from(1, 24))}), num(4));
  EXPECT_EQ(call("FORECAST.ETS.SEASONALITY", {column({1, 5, 9}), column({1, 2, 3})}), num(0));
  EXPECT_EQ(call("FORECAST.ETS.SEASONALITY", {column({1, 5, 9}), column({1, 2, 3, 4})}), err(CellError::NA));
  EXPECT_EQ(call("FORECAST.ETS.SEASONALITY", {column({1, 5, 9}), column({1, 2, 3}), lit(num(2))}),
            err(CellError::Num));
}

TEST(ForecastEtsStat, Statistics) {
  const auto y = std::vector<double>{3, 5, 4, 6, 8, 7, 9, 12, 10, 13};
  const CallArg values = column(y);
  const CallArg timeline = column(iota_from(1, 10));
  const EtsModel m = fit_ets(y, 0);
  auto stat = [&](double type) { return call("FORECAST.ETS.STAT", {values, timeline, lit(num(type))}); };
  EXPECT_EQ(stat(1), num(m.alpha));
  EXPECT_EQ(stat(2), num(m.beta));
  EXPECT_EQ(stat(3), num(0));
  double abs_sum = 0;
  double sq = 0;
  double smape = 0;
  for (std::size_t t = 0; t < 10; ++t) {
    abs_sum += std::fabs(m.residuals[t]);
    sq += m.residuals[t] * m.residuals[t];
    smape += std::fabs(m.residuals[t]) / ((std::fabs(y[t] - m.residuals[t]) + std::fabs(y[t])) / 2);
  }
  double change = 0;
  for (std::size_t t = 1; t < 10; ++t) change += std::fabs(y[t] - y[t - 1]);
  EXPECT_DOUBLE_EQ(stat(6).as_number(), abs_sum / 10);
  EXPECT_DOUBLE_EQ(stat(7).as_number(), std::sqrt(sq / 10));
  EXPECT_DOUBLE_EQ(stat(4).as_number(), (abs_sum / 10) / (change / 9));
  EXPECT_DOUBLE_EQ(stat(5).as_number(), smape / 10);
  EXPECT_EQ(stat(8), num(1));
  EXPECT_EQ(stat(8.9), num(1));
  EXPECT_EQ(stat(9), err(CellError::Num));
  EXPECT_EQ(stat(0), err(CellError::Num));
  EXPECT_EQ(call("FORECAST.ETS.STAT", {column({1, 2, 3, 4}), column({1, 3, 5, 7}), lit(num(8))}), num(2));
  // MASE of a series without change.
  EXPECT_EQ(call("FORECAST.ETS.STAT", {column({5, 5, 5, 5}), column({1, 2, 3, 4}), lit(num(4))}),
            err(CellError::Div0));
  // The type is read before the options and the series.
  EXPECT_EQ(call("FORECAST.ETS.STAT", {column({1, 2}), column({1, 2, 3}), lit(num(9)), lit(num(-1))}),
            err(CellError::Num));
  EXPECT_EQ(call("FORECAST.ETS.STAT", {column({1, 2}), column({1, 2, 3}), lit(num(1))}), err(CellError::NA));
}

TEST(ForecastEts, TargetsLiftOverAnArray) {
  const CallArg values = column(iota_from(2, 8, 2));
  const CallArg timeline = column(iota_from(1, 8));
  const Value v = call("FORECAST.ETS", {lit(V("{9,10}")), values, timeline});
  ASSERT_TRUE(v.is_array()) << show(v);
  EXPECT_NEAR(v.as_array().data[0].as_number(), 18, 1e-9);
  EXPECT_NEAR(v.as_array().data[1].as_number(), 20, 1e-9);
}

// ---------------------------------------------------------------- shared preparations

TEST(EtsCache, SharedWithinARecalculationAndDroppedAfter) {
  begin_recalculation();
  EXPECT_EQ(ets_cache_size(), 0u);
  const CallArg values = column(pattern(6, 0.1));
  const CallArg timeline = column(iota_from(1, 24));
  const Value a = call("FORECAST.ETS", {lit(num(25)), values, timeline});
  const Value b = call("FORECAST.ETS", {lit(num(26)), values, timeline});
  // Same content in other arrays, and the seasonality, which fits nothing, share it too.
  const Value c = call("FORECAST.ETS", {lit(num(25)), column(pattern(6, 0.1)), column(iota_from(1, 24))});
  call("FORECAST.ETS.SEASONALITY", {values, timeline});
  EXPECT_EQ(ets_cache_size(), 1u);
  EXPECT_EQ(a, c);
  // Other options, another date system or other content each prepare their own.
  call("FORECAST.ETS", {lit(num(25)), values, timeline, lit(num(0))});
  call("FORECAST.ETS", {lit(num(25)), values, timeline}, true);
  std::vector<double> changed = pattern(6, 0.1);
  changed[5] += 1e-12;
  const Value d = call("FORECAST.ETS", {lit(num(25)), column(changed), timeline});
  EXPECT_EQ(ets_cache_size(), 4u);
  EXPECT_NE(a, d);
  begin_recalculation();
  EXPECT_EQ(ets_cache_size(), 0u);
  EXPECT_EQ(call("FORECAST.ETS", {lit(num(25)), values, timeline}), a);
  // Calls refused on their sizes alone hold nothing.
  EXPECT_EQ(call("FORECAST.ETS", {lit(num(25)), values, column(iota_from(1, 23))}), err(CellError::NA));
  EXPECT_EQ(ets_cache_size(), 1u);

  // Bounded: many distinct series evict the oldest.
  for (int i = 0; i < 100; ++i) call("FORECAST.ETS", {lit(num(25)), column(pattern(6, 0.01 * i)), timeline});
  EXPECT_LE(ets_cache_size(), 32u);
  begin_recalculation();
}

TEST(EtsCache, ConcurrentCallsAgree) {
  begin_recalculation();
  const CallArg values = column(pattern(50, 0.2));
  const CallArg timeline = column(iota_from(1, 200));
  const Value want = call("FORECAST.ETS", {lit(num(210)), values, timeline});
  begin_recalculation();
  std::vector<Value> got(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < got.size(); ++i) {
    threads.emplace_back([&, i] { got[i] = call("FORECAST.ETS", {lit(num(210)), values, timeline}); });
  }
  for (auto& t : threads) t.join();
  for (const Value& v : got) EXPECT_EQ(v, want);
  begin_recalculation();
}

}  // namespace
}  // namespace vorlane::functions
