#pragma once
// Additive (AAA) exponential smoothing behind the FORECAST.ETS functions: the
// smoothing error of one set of weights, the model fit, and the preparation of an
// evenly spaced series from values and timeline points.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "vorlane/functions/args.hpp"
#include "vorlane/functions/forecast_timeline.hpp"

namespace vorlane::functions::ets {

// ---------------------------------------------------------------- smoothing

struct SmoothingState {
  std::vector<double> seasonal;  // m offsets; empty without a season
  double level = 0;
  double trend = 0;
};

struct SmoothingParams {
  double alpha = 0;
  double beta = 0;
  double gamma = 0;
};

// Sum of squared one-step errors of additive smoothing from the given state;
// +infinity when the sum is not finite, 0 for an empty series.
double ets_additive_sse(std::span<const double> series, const SmoothingState& state, const SmoothingParams& params);

struct EtsModel {
  std::vector<double> seasonal;  // offsets at the end of the data
  double level = 0;
  double trend = 0;
  double sse = 0;
  std::vector<double> residuals;
  double alpha = 0;
  double beta = 0;
  double gamma = 0;
  std::size_t m = 0;  // season length used (0 without a season)
  std::size_t n = 0;
};

// The initial state: seasonal offsets by decomposition, level and trend by regression.
SmoothingState ets_initial_state(std::span<const double> values, std::size_t m);

// Fits the weights (grid, then a bounded simplex) and runs the final pass. A season
// length below 2 fits without a season.
EtsModel fit_ets(std::span<const double> values, std::size_t season);

// ---------------------------------------------------------------- series preparation

enum class AggregationKind : std::uint8_t { Average, Count, CountA, Max, Median, Min, Sum };
enum class SeasonMode : std::uint8_t { Auto, None, Fixed };
enum class FillMissing : std::uint8_t { Interpolate, Zeros };

struct EtsOptions {
  SeasonMode season_mode = SeasonMode::Auto;
  std::size_t season_length = 0;  // for Fixed
  FillMissing fill = FillMissing::Interpolate;
  AggregationKind aggregation = AggregationKind::Average;
  friend bool operator==(const EtsOptions&, const EtsOptions&) = default;
};

inline constexpr std::size_t kMaxEtsPoints = 200'000;

struct EtsSeries {
  std::vector<double> values;
  EtsTimeline timeline;
  double step_size = 0;
  std::size_t season = 0;
};

// The values of one position's points into the slot; none leaves it missing.
std::optional<double> aggregate_slot(std::vector<double>& present, AggregationKind kind);
// Straight-line filling between known slots, the nearest known value at either end.
void interpolate_missing(std::vector<std::optional<double>>& slots);
// The season length of a series found by autocorrelation of its residuals from a
// straight line; 0 when none stands out.
std::size_t detect_season(std::span<const double> values);

FnExpected<EtsSeries> build_ets_series(std::span<const CallArg> args, FunctionContext& ctx, std::size_t values_index,
                                       std::size_t timeline_index, const EtsOptions& options);

// The options of a call; positions beyond the count or not given take the defaults.
FnExpected<EtsOptions> read_ets_options(std::span<const CallArg> args, std::optional<std::size_t> season_index,
                                        std::size_t completion_index, std::size_t aggregation_index);

// ---------------------------------------------------------------- shared preparations

// One prepared series and, once asked for, its fit. Calls over the same values,
// timeline and options share one (see ets_cache.cpp), so that a column of forecasts
// over one series prepares and fits it once per recalculation.
class EtsPrepared {
 public:
  const FnExpected<EtsSeries>& series() const noexcept { return series_; }
  // The fit of the series; the series must have been built successfully.
  const EtsModel& model() const;

 private:
  friend class EtsCache;
  friend std::shared_ptr<const EtsPrepared> prepare_ets(std::span<const CallArg>, FunctionContext&, std::size_t,
                                                        std::size_t, const EtsOptions&);
  mutable std::once_flag series_once_;
  mutable std::once_flag model_once_;
  FnExpected<EtsSeries> series_{std::unexpected(core::CellError::Num)};
  mutable EtsModel model_;
};

std::shared_ptr<const EtsPrepared> prepare_ets(std::span<const CallArg> args, FunctionContext& ctx,
                                               std::size_t values_index, std::size_t timeline_index,
                                               const EtsOptions& options);

// How many preparations the cache holds now (for tests).
std::size_t ets_cache_size() noexcept;

}  // namespace vorlane::functions::ets
