// Costs of the iterative and schedule-walking date and financial functions, called
// through the function table as the evaluator calls them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vorlane/functions/registry.hpp"

namespace {

using vorlane::core::Array;
using vorlane::core::Value;
using vorlane::functions::CallArg;

struct Context final : vorlane::functions::FunctionContext {
  bool date1904() const override { return false; }
  double now() override { return 45292; }
  double random() override { return 0.5; }
  std::optional<bool> eval_criterion_formula(std::uint64_t, std::uint64_t, const Array&, std::uint64_t) override {
    return std::nullopt;
  }
};

Value row(std::vector<Value> values) {
  const auto n = values.size();
  return Value::array(Array{1, n, std::move(values)});
}

void run(benchmark::State& state, const char* name, const std::vector<CallArg>& args) {
  Context ctx;
  const auto* spec = vorlane::functions::lookup_function(name);
  for (auto _ : state) benchmark::DoNotOptimize(vorlane::functions::call_function(*spec, args, ctx));
}

std::vector<Value> flows(std::size_t n) {
  std::vector<Value> v;
  v.push_back(Value::number(-static_cast<double>(n) * 80));
  for (std::size_t i = 1; i < n; ++i) v.push_back(Value::number(100 + std::sin(static_cast<double>(i)) * 20));
  return v;
}

void BM_Irr(benchmark::State& state) {
  run(state, "IRR", {{row(flows(static_cast<std::size_t>(state.range(0)))), false}});
}
BENCHMARK(BM_Irr)->Arg(10)->Arg(1000);

void BM_Xirr(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<Value> dates;
  for (std::size_t i = 0; i < n; ++i) dates.push_back(Value::number(40000 + 30.0 * static_cast<double>(i)));
  run(state, "XIRR", {{row(flows(n)), false}, {row(std::move(dates)), false}});
}
BENCHMARK(BM_Xirr)->Arg(10)->Arg(1000);

void BM_RateFallback(benchmark::State& state) {
  run(state, "RATE", {{Value::number(100), false}, {Value::number(0), false}, {Value::number(-1), false},
                      {Value::number(1e250), false}});
}
BENCHMARK(BM_RateFallback);

void BM_WorkdayWithHolidays(benchmark::State& state) {
  std::vector<Value> holidays;
  for (int i = 0; i < state.range(0); ++i) holidays.push_back(Value::number(45292 + 7.0 * i + 2));
  run(state, "WORKDAY", {{Value::number(45292), false}, {Value::number(1'000'000), false},
                         {row(std::move(holidays)), false}});
}
BENCHMARK(BM_WorkdayWithHolidays)->Arg(0)->Arg(200);

void BM_Yield(benchmark::State& state) {
  run(state, "YIELD", {{Value::number(39493), false}, {Value::number(50000), false}, {Value::number(0.0575), false},
                       {Value::number(95.04287), false}, {Value::number(100), false}, {Value::number(2), false},
                       {Value::number(1), false}});
}
BENCHMARK(BM_Yield);

void BM_OddFirstYield(benchmark::State& state) {
  run(state, "ODDFYIELD", {{Value::number(39763), false}, {Value::number(44256), false}, {Value::number(39736), false},
                           {Value::number(39873), false}, {Value::number(0.0575), false}, {Value::number(84.5), false},
                           {Value::number(100), false}, {Value::number(2), false}, {Value::number(1), false}});
}
BENCHMARK(BM_OddFirstYield);

}  // namespace

BENCHMARK_MAIN();
