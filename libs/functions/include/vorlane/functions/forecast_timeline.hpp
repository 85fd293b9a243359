#pragma once
// The timeline of an exponential-smoothing forecast: recognises the step of a set
// of timeline points (a constant numeric step, or whole months on month ends or on
// one day of the month) and maps points to step positions and back. Shared by the
// FORECAST.ETS functions and the forecast-sheet command, which dates its rows with it.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "vorlane/core/value.hpp"

namespace vorlane::functions {

enum class EtsTimelineKind : std::uint8_t { MonthEnd = 0, SameDay = 1, Numeric = 2 };

struct EtsTimeline {
  EtsTimelineKind kind = EtsTimelineKind::Numeric;
  // Numeric: the earliest point and the (positive) step.
  double origin = 0;
  double step = 1;
  // Month kinds: year * 12 + month - 1 and day of month of the earliest point, the step
  // in whole months, and the date system the serials are read in.
  std::int64_t anchor_month = 0;
  std::int32_t anchor_day = 1;
  std::int64_t step_months = 1;
  bool date1904 = false;
};

// The timeline of distinct points in ascending order (at least two), or #NUM! when
// they have no recognisable step.
std::expected<EtsTimeline, core::CellError> detect_timeline(std::span<const double> points, bool date1904);

// The fractional step position of x (0 at the earliest point); none for a date that
// cannot be read on a month timeline.
std::optional<double> timeline_position(const EtsTimeline& timeline, double x) noexcept;

// The timeline value (a date serial or a number) of position last + k; none when it
// does not exist (overflow, a date outside the date system).
std::optional<double> ets_timeline_date(const EtsTimeline& timeline, std::int64_t last, std::uint32_t k) noexcept;

struct ForecastSheetTimeline {
  EtsTimeline timeline;
  std::int64_t last_position = 0;
};

// The timeline of a history's timeline values (any order, duplicates allowed) and the
// position of its last point; none when the values have no usable step or more than
// 30 % of the positions up to the last one hold no point.
std::optional<ForecastSheetTimeline> forecast_sheet_timeline(std::span<const double> values, bool date1904);

}  // namespace vorlane::functions
