// Costs of the statistical kernels on large inputs: the sorting kernels, the mode and bin
// counting (which must not be quadratic), the quantile searches and least squares.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/distributions.hpp"
#include "vorlane/functions/function_entry.hpp"
#include "vorlane/functions/order_stats.hpp"
#include "vorlane/functions/registry.hpp"
#include "vorlane/functions/regression.hpp"

namespace {

using namespace vorlane;

std::vector<double> random_numbers(std::size_t n, int distinct) {
  std::mt19937_64 rng(42);
  std::uniform_int_distribution<int> pick(0, distinct - 1);
  std::vector<double> xs(n);
  for (double& x : xs) x = pick(rng) * 0.5;
  return xs;
}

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

void BM_ModeValues(benchmark::State& state) {
  const auto xs = random_numbers(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(0) / 2));
  for (auto _ : state) benchmark::DoNotOptimize(functions::mode_values(xs));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ModeValues)->Arg(1000)->Arg(100000)->Arg(1000000);

void BM_Median(benchmark::State& state) {
  const auto xs = random_numbers(static_cast<std::size_t>(state.range(0)), 1 << 30);
  for (auto _ : state) benchmark::DoNotOptimize(functions::median_of(xs));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Median)->Arg(20)->Arg(100000)->Arg(1000000);

void BM_Frequency(benchmark::State& state) {
  const auto data = column_of(random_numbers(static_cast<std::size_t>(state.range(0)), 100000));
  const auto bins = column_of(random_numbers(static_cast<std::size_t>(state.range(1)), 100000));
  const functions::FunctionSpec* spec = functions::lookup_function("FREQUENCY");
  const std::vector<functions::CallArg> args{{data, true}, {bins, true}};
  NullContext ctx;
  for (auto _ : state) benchmark::DoNotOptimize(functions::call_function(*spec, args, ctx));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frequency)->Args({100000, 10})->Args({100000, 10000})->Args({1000000, 1000});

void BM_NormalInverse(benchmark::State& state) {
  double p = 0.0001;
  for (auto _ : state) {
    benchmark::DoNotOptimize(functions::normal_inverse(p));
    p = p > 0.999 ? 0.0001 : p + 0.0001;
  }
}
BENCHMARK(BM_NormalInverse);

void BM_QuantileSearch(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(functions::chisq_right_inverse(0.05, 10));
    benchmark::DoNotOptimize(functions::t_right_inverse(0.025, 10));
    benchmark::DoNotOptimize(functions::f_right_inverse(0.05, 3, 10));
  }
}
BENCHMARK(BM_QuantileSearch);

void BM_BinomialCdf(benchmark::State& state) {
  const double n = static_cast<double>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(functions::binomial_cdf(n / 2, n, 0.5));
}
BENCHMARK(BM_BinomialCdf)->Arg(100)->Arg(10000)->Arg(20000);

void BM_LeastSquares(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t k = static_cast<std::size_t>(state.range(1));
  const auto y = random_numbers(n, 1000);
  const auto rows = random_numbers(n * k, 1000);
  for (auto _ : state) benchmark::DoNotOptimize(functions::least_squares_fit(y, rows, k, true));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LeastSquares)->Args({10000, 1})->Args({10000, 8});

}  // namespace
BENCHMARK_MAIN();
