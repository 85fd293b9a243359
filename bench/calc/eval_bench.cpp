// Evaluation through a host over stored values: a million small formulas, and a
// whole-column SUM over a million used rows.
#include <benchmark/benchmark.h>

#include "test_host.hpp"
#include "vorlane/calc/eval.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/functions/registry.hpp"

namespace {

using namespace vorlane;

constexpr std::uint32_t kRows = 1'000'000;

// A{n} and B{n} hold numbers for every row.
const model::Workbook& numbers_workbook() {
  static const model::Workbook wb = [] {
    model::Workbook w = model::workbook_new();
    model::Sheet& s = model::sheet_make_mut(w.sheets[0]);
    for (std::uint32_t r = 0; r < core::kRowCount; ++r) {
      model::sheet_set_value(s, r, 0, core::Value::number(r));
      if (r < kRows) model::sheet_set_value(s, r, 1, core::Value::number(0.5 * r));
    }
    return w;
  }();
  return wb;
}

// 1,000,000 formulas =A{n}*2+B{n}, each parsed once as a cell's formula would be.
void BM_MillionSmallFormulas(benchmark::State& state) {
  const model::Workbook& wb = numbers_workbook();
  std::vector<formula::Expr> trees;
  trees.reserve(kRows);
  for (std::uint32_t r = 0; r < kRows; ++r) {
    const std::string n = std::to_string(r + 1);
    trees.push_back(*formula::parse_formula("A" + n + "*2+B" + n));
  }
  calc::testing::StoredValueHost host(wb);
  for (auto _ : state) {
    double total = 0;
    for (std::uint32_t r = 0; r < kRows; ++r) {
      core::Value v = calc::eval_formula_value(host, trees[r], 0, r, 2);
      total += v.as_number();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}
BENCHMARK(BM_MillionSmallFormulas)->Unit(benchmark::kMillisecond);

// A whole column of 1,048,576 used rows, streamed through the host's visit.
void BM_WholeColumnAggregate(benchmark::State& state, const char* text) {
  const model::Workbook& wb = numbers_workbook();
  if (!functions::lookup_function(std::string_view(text).substr(0, std::string_view(text).find('(')))) {
    state.SkipWithError("function not in the table yet");
    return;
  }
  const formula::Expr tree = *formula::parse_formula(text);
  calc::testing::StoredValueHost host(wb);
  for (auto _ : state) benchmark::DoNotOptimize(calc::eval_formula_value(host, tree, 0, 0, 5));
  state.SetItemsProcessed(std::int64_t(state.iterations()) * core::kRowCount);
}
BENCHMARK_CAPTURE(BM_WholeColumnAggregate, sum, "SUM(A:A)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregate, count, "COUNT(A:A)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregate, average, "AVERAGE(A:A)")->Unit(benchmark::kMillisecond);

// The same column read as an array by an operator (clipped, then built whole).
void BM_WholeColumnAsArray(benchmark::State& state) {
  const model::Workbook& wb = numbers_workbook();
  const formula::Expr tree = *formula::parse_formula("A:A*1");
  calc::testing::StoredValueHost host(wb);
  for (auto _ : state) benchmark::DoNotOptimize(calc::eval_formula_value(host, tree, 0, 0, 5));
  state.SetItemsProcessed(std::int64_t(state.iterations()) * core::kRowCount);
}
BENCHMARK(BM_WholeColumnAsArray)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
