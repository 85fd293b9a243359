// Step recognition and position arithmetic of forecast timelines.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "vorlane/core/dates.hpp"
#include "vorlane/functions/forecast_timeline.hpp"

namespace vorlane::functions {

namespace {

using core::CellError;

std::int64_t month_index(const core::DateTimeParts& p) noexcept {
  return static_cast<std::int64_t>(p.year) * 12 + p.month - 1;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

std::expected<EtsTimeline, CellError> detect_timeline(std::span<const double> points, bool date1904) {
  if (points.size() < 2) return std::unexpected(CellError::Num);

  double c = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < points.size(); ++i) c = std::min(c, points[i] - points[i - 1]);
  if (c > 0 && std::isfinite(c)) {
    bool whole = true;
    for (std::size_t i = 1; i < points.size() && whole; ++i) {
      const double ratio = (points[i] - points[i - 1]) / c;
      whole = std::fabs(ratio - std::round(ratio)) <= 1e-6;
    }
    if (whole) {
      EtsTimeline t;
      t.kind = EtsTimelineKind::Numeric;
      t.origin = points[0];
      t.step = c;
      t.date1904 = date1904;
      return t;
    }
  }

  // Dates a whole number of months apart: all on month ends, or all on one day of the month.
  bool all_month_end = true;
  bool all_same_day = true;
  std::int32_t first_day = 0;
  std::int64_t step = 0;
  std::int64_t previous_month = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double x = points[i];
    if (x != std::floor(x)) return std::unexpected(CellError::Num);
    const auto p = core::serial_to_datetime(date1904, x);
    if (!p || p->day == 0) return std::unexpected(CellError::Num);
    if (p->day != core::days_in_month(p->year, p->month, date1904)) all_month_end = false;
    if (i == 0) first_day = p->day;
    if (p->day != first_day) all_same_day = false;
    const std::int64_t m = month_index(*p);
    if (i > 0) {
      const std::int64_t diff = m - previous_month;
      if (diff <= 0) return std::unexpected(CellError::Num);
      step = std::gcd(step, diff);
    }
    previous_month = m;
  }
  if (!all_month_end && !all_same_day) return std::unexpected(CellError::Num);
  const auto first = core::serial_to_datetime(date1904, std::floor(points[0]));
  if (!first || step <= 0) return std::unexpected(CellError::Num);

  EtsTimeline t;
  t.kind = all_same_day ? EtsTimelineKind::SameDay : EtsTimelineKind::MonthEnd;
  t.anchor_month = month_index(*first);
  t.anchor_day = first->day;
  t.step_months = step;
  t.date1904 = date1904;
  return t;
}

std::optional<double> timeline_position(const EtsTimeline& timeline, double x) noexcept {
  if (timeline.kind == EtsTimelineKind::Numeric) return (x - timeline.origin) / timeline.step;
  const double d = std::floor(x);
  const auto p = core::serial_to_datetime(timeline.date1904, d);
  if (!p || p->day == 0) return std::nullopt;
  const double dim = core::days_in_month(p->year, p->month, timeline.date1904);
  const double t = timeline.kind == EtsTimelineKind::MonthEnd ? dim : std::min(dim, double(timeline.anchor_day));
  const double months = static_cast<double>(month_index(*p) - timeline.anchor_month);
  return (months + (x - d + p->day - t) / dim) / static_cast<double>(timeline.step_months);
}

std::optional<double> ets_timeline_date(const EtsTimeline& timeline, std::int64_t last, std::uint32_t k) noexcept {
  std::int64_t d = 0;
  if (__builtin_add_overflow(last, static_cast<std::int64_t>(k), &d)) return std::nullopt;
  if (timeline.kind == EtsTimelineKind::Numeric) {
    const double r = timeline.origin + static_cast<double>(d) * timeline.step;
    if (!std::isfinite(r)) return std::nullopt;
    return r;
  }
  std::int64_t m = 0;
  if (__builtin_mul_overflow(d, timeline.step_months, &m) || __builtin_add_overflow(m, timeline.anchor_month, &m))
    return std::nullopt;
  const std::int64_t year = floor_div(m, 12);
  const int month = static_cast<int>(m - year * 12) + 1;
  if (year < 1900 || year > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  const int dim = core::days_in_month(year, month, timeline.date1904);
  const int day = timeline.kind == EtsTimelineKind::MonthEnd ? dim : std::min<int>(timeline.anchor_day, dim);
  return core::date_to_serial(timeline.date1904, year, month, day);
}

std::optional<ForecastSheetTimeline> forecast_sheet_timeline(std::span<const double> values, bool date1904) {
  if (values.empty()) return std::nullopt;
  for (double v : values) {
    if (!std::isfinite(v)) return std::nullopt;
  }
  std::vector<double> points(values.begin(), values.end());
  std::stable_sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  auto timeline = detect_timeline(points, date1904);
  if (!timeline) return std::nullopt;
  const auto last = timeline_position(*timeline, points.back());
  if (!last) return std::nullopt;
  const double p = std::round(*last);
  if (!(p >= 0) || p >= 200'000) return std::nullopt;
  if ((p + 1 - static_cast<double>(points.size())) > 0.3 * (p + 1)) return std::nullopt;
  return ForecastSheetTimeline{*timeline, static_cast<std::int64_t>(p)};
}

}  // namespace vorlane::functions
