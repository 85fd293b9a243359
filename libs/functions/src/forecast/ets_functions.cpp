// FORECAST.ETS, FORECAST.ETS.CONFINT, FORECAST.ETS.SEASONALITY and FORECAST.ETS.STAT.
#include <cmath>

#include "forecast/ets.hpp"
#include "forecast/ets_functions.hpp"
#include "vorlane/functions/distributions.hpp"

namespace vorlane::functions::ets {

namespace {

using core::CellError;
using core::Value;

// Steps from the last position of the series to the target; #NUM! before the data.
FnExpected<double> steps_ahead(const EtsSeries& series, double target) {
  const auto pos = timeline_position(series.timeline, target);
  if (!pos) return std::unexpected(CellError::Num);
  const double h = *pos - static_cast<double>(series.values.size() - 1);
  if (!std::isfinite(h) || h < -1e-9) return std::unexpected(CellError::Num);
  return h;
}

// The model's forecast k whole steps after the last position.
double forecast_at(const EtsModel& model, double k) {
  double season = 0;
  if (model.m > 0) {
    const double m = static_cast<double>(model.m);
    const double phase = std::fmod(std::fmod(k, m) + static_cast<double>((model.n - 1) % model.m), m);
    season = model.seasonal[static_cast<std::size_t>(phase)];
  }
  return model.level + k * model.trend + season;
}

}  // namespace

Value fn_forecast_ets(std::span<const CallArg> args, FunctionContext& ctx) {
  auto target = arg_number(args, 0);
  if (!target) return result_to_value(target.error());
  auto options = read_ets_options(args, 3, 4, 5);
  if (!options) return result_to_value(options.error());
  const auto prepared = prepare_ets(args, ctx, 1, 2, *options);
  const auto& series = prepared->series();
  if (!series) return result_to_value(series.error());
  auto h = steps_ahead(*series, *target);
  if (!h) return result_to_value(h.error());
  const EtsModel& model = prepared->model();
  const double v = std::max(*h, 0.0);
  const double w = std::floor(v);
  const double at_w = forecast_at(model, w);
  if (v == w) return number_result(at_w);
  return number_result(at_w + (v - w) * (forecast_at(model, w + 1) - at_w));
}

Value fn_forecast_ets_confint(std::span<const CallArg> args, FunctionContext& ctx) {
  auto target = arg_number(args, 0);
  if (!target) return result_to_value(target.error());
  double level = 0.95;
  if (arg_given(args, 3)) {
    auto c = arg_number(args, 3);
    if (!c) return result_to_value(c.error());
    if (!(*c > 0 && *c < 1)) return result_to_value(CellError::Num);
    level = *c;
  }
  auto options = read_ets_options(args, 4, 5, 6);
  if (!options) return result_to_value(options.error());
  const auto prepared = prepare_ets(args, ctx, 1, 2, *options);
  const auto& series = prepared->series();
  if (!series) return result_to_value(series.error());
  auto h = steps_ahead(*series, *target);
  if (!h) return result_to_value(h.error());
  const double z = normal_inverse((1 + level) / 2);
  const EtsModel& model = prepared->model();

  // Sum over the steps j = 1 .. D beyond the first of (a + ab·j + g·[m divides j])².
  const double d = std::max(std::ceil(std::max(*h, 0.0)), 1.0) - 1;
  const double a = model.alpha;
  const double ab = model.alpha * model.beta;
  const double g = model.gamma;
  double sum = a * a * d + a * ab * d * (d + 1) + ab * ab * d * (d + 1) * (2 * d + 1) / 6;
  if (model.m != 0) {
    const double m = static_cast<double>(model.m);
    const double k = std::floor(d / m);
    sum = sum + g * g * k + 2 * g * (a * k + ab * m * k * (k + 1) / 2);
  }
  const double n = model.n == 0 ? 1.0 : static_cast<double>(model.n);
  const double variance = (1 + sum) * model.sse / n;
  return number_result(z * std::sqrt(std::max(variance, 0.0)));
}

Value fn_forecast_ets_seasonality(std::span<const CallArg> args, FunctionContext& ctx) {
  auto options = read_ets_options(args, std::nullopt, 2, 3);
  if (!options) return result_to_value(options.error());
  const auto prepared = prepare_ets(args, ctx, 0, 1, *options);
  const auto& series = prepared->series();
  if (!series) return result_to_value(series.error());
  return number_result(static_cast<double>(series->season));
}

Value fn_forecast_ets_stat(std::span<const CallArg> args, FunctionContext& ctx) {
  auto type_number = arg_number(args, 2);
  if (!type_number) return result_to_value(type_number.error());
  if (!std::isfinite(*type_number)) return result_to_value(CellError::Num);
  const double type = std::trunc(*type_number);
  if (!(type >= 1 && type <= 8)) return result_to_value(CellError::Num);
  auto options = read_ets_options(args, 3, 4, 5);
  if (!options) return result_to_value(options.error());
  const auto prepared = prepare_ets(args, ctx, 0, 1, *options);
  const auto& series = prepared->series();
  if (!series) return result_to_value(series.error());
  if (type == 8) return number_result(series->step_size);

  const EtsModel& model = prepared->model();
  const auto& e = model.residuals;
  const auto& y = series->values;
  const double n = e.empty() ? 1.0 : static_cast<double>(e.size());
  switch (static_cast<int>(type)) {
    case 1: return number_result(model.alpha);
    case 2: return number_result(model.beta);
    case 3: return number_result(model.gamma);
    case 7: {
      double s = 0;
      for (double x : e) s += x * x;
      return number_result(std::sqrt(s / n));
    }
    case 5: {
      double s = 0;
      std::size_t count = 0;
      for (std::size_t t = 0; t < e.size(); ++t) {
        const double denominator = (std::fabs(y[t] - e[t]) + std::fabs(y[t])) / 2;
        if (denominator > 0) {
          s += std::fabs(e[t]) / denominator;
          ++count;
        }
      }
      return number_result(count ? s / static_cast<double>(count) : 0.0);
    }
    default: break;
  }
  double abs_sum = 0;
  for (double x : e) abs_sum += std::fabs(x);
  const double mae = abs_sum / n;
  if (type == 6) return number_result(mae);
  double change = 0;
  for (std::size_t t = 1; t < y.size(); ++t) change += std::fabs(y[t] - y[t - 1]);
  const double mean_change = y.size() > 1 ? change / static_cast<double>(y.size() - 1) : 0.0;
  if (mean_change == 0) return result_to_value(CellError::Div0);
  return number_result(mae / mean_change);
}

}  // namespace vorlane::functions::ets
