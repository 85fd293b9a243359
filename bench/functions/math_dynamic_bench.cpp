// Math and dynamic-array functions on large inputs: conditional sums over
// arrays and over cell areas, SUM, matrix products, sorting, distinct rows
// and grouping.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "vorlane/functions/cell_area.hpp"
#include "vorlane/functions/registry.hpp"

namespace {

using vorlane::core::Array;
using vorlane::core::Value;
using namespace vorlane::functions;

// A sparse column held as (row, value) pairs, walked like a cell store.
class SparseArea : public CellArea {
 public:
  SparseArea(std::uint64_t rows, std::vector<std::pair<std::uint64_t, Value>> cells)
      : rows_(rows), cells_(std::move(cells)) {}
  std::uint64_t rows() const override { return rows_; }
  std::uint64_t cols() const override { return 1; }
  bool for_each_stored(CellVisitor visit) override {
    for (const auto& [r, v] : cells_)
      if (!visit(r, 0, v)) break;
    return true;
  }
  Value value_at(std::uint64_t r, std::uint64_t) override {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), r, [](const auto& e, std::uint64_t x) { return e.first < x; });
    return it != cells_.end() && it->first == r ? it->second : Value();
  }
  Value read() override {
    Array a{rows_, 1, std::vector<Value>(rows_)};
    for (const auto& [r, v] : cells_) a.data[r] = v;
    return Value::array(std::move(a));
  }

 private:
  std::uint64_t rows_;
  std::vector<std::pair<std::uint64_t, Value>> cells_;
};

class BenchContext : public FunctionContext {
 public:
  std::vector<CellArea*> areas;
  bool date1904() const override { return false; }
  double now() override { return 45292; }
  double random() override { return 0.5; }
  std::optional<bool> eval_criterion_formula(std::uint64_t, std::uint64_t, const Array&, std::uint64_t) override {
    return std::nullopt;
  }
  CellArea* arg_area(std::size_t i) override { return i < areas.size() ? areas[i] : nullptr; }
};

// Every `step`-th row holds a value: keys "k0".."k9", amounts 0..99.
std::vector<std::pair<std::uint64_t, Value>> column(std::uint64_t rows, std::uint64_t step, bool keys) {
  std::vector<std::pair<std::uint64_t, Value>> out;
  for (std::uint64_t r = 0; r < rows; r += step)
    out.emplace_back(r, keys ? Value::text("k" + std::to_string(r % 10)) : Value::number(double(r % 100)));
  return out;
}

Value as_array(SparseArea& a) { return a.read(); }

void run(benchmark::State& state, BenchContext& ctx, const char* name, const std::vector<CallArg>& args) {
  const FunctionSpec* spec = lookup_function(name);
  for (auto _ : state) benchmark::DoNotOptimize(call_function(*spec, args, ctx));
}

// SUMIF over a 1,000,000-row column of which one row in `step` is stored.
void BM_SumifArrays(benchmark::State& state) {
  const std::uint64_t rows = 1'000'000, step = static_cast<std::uint64_t>(state.range(0));
  SparseArea keys(rows, column(rows, step, true)), amounts(rows, column(rows, step, false));
  BenchContext ctx;
  std::vector<CallArg> args{{as_array(keys), true}, {Value::text("k3"), false}, {as_array(amounts), true}};
  run(state, ctx, "SUMIF", args);
}
BENCHMARK(BM_SumifArrays)->Arg(1)->Arg(100);

// The same, counting the reading of both columns into arrays on every call.
void BM_SumifArraysRead(benchmark::State& state) {
  const std::uint64_t rows = 1'000'000, step = static_cast<std::uint64_t>(state.range(0));
  SparseArea keys(rows, column(rows, step, true)), amounts(rows, column(rows, step, false));
  BenchContext ctx;
  const FunctionSpec* spec = lookup_function("SUMIF");
  for (auto _ : state) {
    std::vector<CallArg> args{{as_array(keys), true}, {Value::text("k3"), false}, {as_array(amounts), true}};
    benchmark::DoNotOptimize(call_function(*spec, args, ctx));
  }
}
BENCHMARK(BM_SumifArraysRead)->Arg(1)->Arg(100);

void BM_SumifAreas(benchmark::State& state) {
  const std::uint64_t rows = 1'000'000, step = static_cast<std::uint64_t>(state.range(0));
  SparseArea keys(rows, column(rows, step, true)), amounts(rows, column(rows, step, false));
  BenchContext ctx;
  ctx.areas = {&keys, nullptr, &amounts};
  std::vector<CallArg> args{{Value(), true}, {Value::text("k3"), false}, {Value(), true}};
  run(state, ctx, "SUMIF", args);
}
BENCHMARK(BM_SumifAreas)->Arg(1)->Arg(100);

void BM_CountifsAreas(benchmark::State& state) {
  const std::uint64_t rows = 1'000'000;
  SparseArea keys(rows, column(rows, 1, true)), amounts(rows, column(rows, 1, false));
  BenchContext ctx;
  ctx.areas = {&keys, nullptr, &amounts};
  std::vector<CallArg> args{{Value(), true}, {Value::text("k3"), false}, {Value(), true}, {Value::text(">50"), false}};
  run(state, ctx, "COUNTIFS", args);
}
BENCHMARK(BM_CountifsAreas);

void BM_SumArray(benchmark::State& state) {
  SparseArea amounts(1'000'000, column(1'000'000, 1, false));
  BenchContext ctx;
  std::vector<CallArg> args{{as_array(amounts), true}};
  run(state, ctx, "SUM", args);
}
BENCHMARK(BM_SumArray);

void BM_Mmult(benchmark::State& state) {
  const std::uint64_t n = static_cast<std::uint64_t>(state.range(0));
  Array a{n, n, {}};
  for (std::uint64_t i = 0; i < n * n; ++i) a.data.push_back(Value::number(double(i % 7) + 0.5));
  BenchContext ctx;
  std::vector<CallArg> args{{Value::array(a), true}, {Value::array(a), true}};
  run(state, ctx, "MMULT", args);
}
BENCHMARK(BM_Mmult)->Arg(100)->Arg(300);

// 100,000 rows of mixed numbers and texts, many repeats.
Value mixed_rows(std::uint64_t rows, std::uint64_t cols) {
  std::mt19937 rng(7);
  Array a{rows, cols, {}};
  for (std::uint64_t i = 0; i < rows * cols; ++i)
    a.data.push_back(rng() % 2 ? Value::number(double(rng() % 1000)) : Value::text("t" + std::to_string(rng() % 1000)));
  return Value::array(std::move(a));
}

void BM_Sort(benchmark::State& state) {
  BenchContext ctx;
  std::vector<CallArg> args{{mixed_rows(100'000, 2), true}};
  run(state, ctx, "SORT", args);
}
BENCHMARK(BM_Sort);

void BM_Unique(benchmark::State& state) {
  BenchContext ctx;
  std::vector<CallArg> args{{mixed_rows(100'000, 1), true}};
  run(state, ctx, "UNIQUE", args);
}
BENCHMARK(BM_Unique);

void BM_Groupby(benchmark::State& state) {
  BenchContext ctx;
  Array amounts{100'000, 1, {}};
  for (std::uint64_t i = 0; i < 100'000; ++i) amounts.data.push_back(Value::number(double(i % 13)));
  std::vector<CallArg> args{{mixed_rows(100'000, 1), true}, {Value::array(std::move(amounts)), true},
                            {Value::text("SUM"), false}};
  run(state, ctx, "GROUPBY", args);
}
BENCHMARK(BM_Groupby);

}  // namespace

BENCHMARK_MAIN();
