// Costs of the exponential-smoothing forecasts (preparation, season search, fit, and a
// column of forecasts sharing one fit) and of the slowest engineering functions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/function_entry.hpp"
#include "vorlane/functions/recalculation.hpp"
#include "vorlane/functions/registry.hpp"

namespace {

using namespace vorlane;

class NullContext : public functions::FunctionContext {
 public:
  bool date1904() const override { return false; }
  double now() override { return 0; }
  double random() override { return 0.5; }
  std::optional<bool> eval_criterion_formula(std::uint64_t, std::uint64_t, const core::Array&,
                                             std::uint64_t) override {
    return std::nullopt;
  }
};

core::Value column_of(const std::vector<double>& xs) {
  std::vector<core::Value> vs;
  vs.reserve(xs.size());
  for (double x : xs) vs.push_back(core::Value::number(x));
  return core::Value::array(core::Array{xs.size(), 1, std::move(vs)});
}

// A monthly-like series: trend, a season of 12 and a little deterministic noise.
struct Series {
  functions::CallArg values;
  functions::CallArg timeline;
};

Series seasonal_series(std::size_t n) {
  std::vector<double> y(n);
  std::vector<double> t(n);
  for (std::size_t i = 0; i < n; ++i) {
    t[i] = static_cast<double>(i + 1);
    y[i] = 100 + 0.05 * static_cast<double>(i) + 10 * std::sin(static_cast<double>(i) * 0.5235987755982988) +
           std::fmod(static_cast<double>(i) * 7.31, 3.0);
  }
  return {{column_of(y), true}, {column_of(t), true}};
}

core::Value call(const char* name, std::vector<functions::CallArg> args) {
  static NullContext ctx;
  return functions::call_function(*functions::lookup_function(name), args, ctx);
}

// Preparation with the season search (no fit).
void BM_EtsSeasonality(benchmark::State& state) {
  const Series s = seasonal_series(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    functions::begin_recalculation();
    benchmark::DoNotOptimize(call("FORECAST.ETS.SEASONALITY", {s.values, s.timeline}));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EtsSeasonality)->Arg(100)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Preparation and fit with a fixed season of 12.
void BM_EtsFit(benchmark::State& state) {
  const Series s = seasonal_series(static_cast<std::size_t>(state.range(0)));
  const functions::CallArg type{core::Value::number(1), false};
  const functions::CallArg season{core::Value::number(12), false};
  for (auto _ : state) {
    functions::begin_recalculation();
    benchmark::DoNotOptimize(call("FORECAST.ETS.STAT", {s.values, s.timeline, type, season}));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EtsFit)->Arg(100)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A column of 100 forecasts over one series of 2,000 points in one recalculation: the
// series is prepared and fitted once.
void BM_EtsForecastColumn(benchmark::State& state) {
  const Series s = seasonal_series(2000);
  const functions::CallArg season{core::Value::number(12), false};
  for (auto _ : state) {
    functions::begin_recalculation();
    for (int k = 1; k <= 100; ++k) {
      const functions::CallArg target{core::Value::number(2000 + k), false};
      benchmark::DoNotOptimize(call("FORECAST.ETS", {target, s.values, s.timeline, season}));
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EtsForecastColumn)->Unit(benchmark::kMillisecond);

void BM_Bessel(benchmark::State& state, const char* name, double x, double n) {
  const functions::CallArg xs{core::Value::number(x), false};
  const functions::CallArg ns{core::Value::number(n), false};
  for (auto _ : state) benchmark::DoNotOptimize(call(name, {xs, ns}));
}
BENCHMARK_CAPTURE(BM_Bessel, j_small, "BESSELJ", 2.5, 1);
BENCHMARK_CAPTURE(BM_Bessel, j_large_x, "BESSELJ", 1.5e6, 3);
BENCHMARK_CAPTURE(BM_Bessel, j_high_order, "BESSELJ", 10, 100000);
BENCHMARK_CAPTURE(BM_Bessel, y_small, "BESSELY", 2.5, 5);
BENCHMARK_CAPTURE(BM_Bessel, i_large, "BESSELI", 600, 2);
BENCHMARK_CAPTURE(BM_Bessel, k_small_x, "BESSELK", 0.01, 2);

}  // namespace
BENCHMARK_MAIN();
