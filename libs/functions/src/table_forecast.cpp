// The forecast builder of the function table: the exponential-smoothing forecasts.
#include "forecast/ets_functions.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

namespace {

// Values and timeline are taken whole; the target and the option codes are lifted.
constexpr std::uint8_t kKindsTargetFirstStorage[] = {1, 0, 0, 1};
constexpr std::uint8_t kKindsSeriesFirstStorage[] = {0, 0, 1};
constexpr std::span<const std::uint8_t> kKindsTargetFirst{kKindsTargetFirstStorage};
constexpr std::span<const std::uint8_t> kKindsSeriesFirst{kKindsSeriesFirstStorage};

}  // namespace

std::vector<FunctionSpec> forecast_function_table() {
  // clang-format off
  return {
      {"FORECAST.ETS", kKindsTargetFirst, "FORECAST.ETS(target_date, values, timeline, [seasonality], [data_completion], [aggregation])", "Forecasts a value by additive (AAA) exponential smoothing.", 3, 6, ets::fn_forecast_ets, FunctionCategory::Statistical, false},
      {"FORECAST.ETS.CONFINT", kKindsTargetFirst, "FORECAST.ETS.CONFINT(target_date, values, timeline, [confidence_level], [seasonality], [data_completion], [aggregation])", "Half-width of the confidence interval around a FORECAST.ETS value.", 3, 7, ets::fn_forecast_ets_confint, FunctionCategory::Statistical, false},
      {"FORECAST.ETS.SEASONALITY", kKindsSeriesFirst, "FORECAST.ETS.SEASONALITY(values, timeline, [data_completion], [aggregation])", "Length of the repeating pattern detected in a time series.", 2, 4, ets::fn_forecast_ets_seasonality, FunctionCategory::Statistical, false},
      {"FORECAST.ETS.STAT", kKindsSeriesFirst, "FORECAST.ETS.STAT(values, timeline, statistic_type, [seasonality], [data_completion], [aggregation])", "A statistic of the FORECAST.ETS model: 1 alpha, 2 beta, 3 gamma, 4 MASE, 5 SMAPE, 6 MAE, 7 RMSE, 8 step size.", 3, 6, ets::fn_forecast_ets_stat, FunctionCategory::Statistical, false},
  };
  // clang-format on
}

}  // namespace vorlane::functions
