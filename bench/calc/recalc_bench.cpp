// Recalculation of a large sheet: 500,000 constants and 500,000 formulas
// (=A{n}*2 and =A{n}*$H$1, =SUM(A{n}:A{n+99}), whole-column SUMs, SUMIFs over
// 100,000 rows); full recalculation, edits, a 100,000-long chain, and
// conditional sums over sparse whole columns.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "vorlane/calc/recalc.hpp"
#include "vorlane/model/cell_store.hpp"

namespace {

using namespace vorlane;
using calc::CellKey;

constexpr std::uint32_t kConstants = 500'000;
constexpr std::uint32_t kScaled = 100'000;     // =A{n}*$H$1: all read H1
constexpr std::uint32_t kDoubled = 298'000;    // =A{n}*2
constexpr std::uint32_t kWindowSums = 100'000;  // =SUM(A{n}:A{n+99})
constexpr std::uint32_t kColumnSums = 1'000;    // =SUM(A:A)
constexpr std::uint32_t kSumifs = 1'000;        // =SUMIF(A1:A100000,">"&n,A1:A100000)

void set_formula(model::Sheet& s, std::uint32_t row, std::uint32_t col, const std::string& text) {
  model::Cell c;
  c.formula = core::make_rc<model::Formula>(model::formula_from_text(text));
  model::sheet_set_cell(s, row, col, std::move(c));
}

model::Workbook big_sheet() {
  model::Workbook wb = model::workbook_new();
  model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
  for (std::uint32_t r = 0; r < kConstants; ++r) model::sheet_set_value(s, r, 0, core::Value::number(r % 1000));
  model::sheet_set_value(s, 0, 7, core::Value::number(3));
  for (std::uint32_t r = 0; r < kScaled; ++r) set_formula(s, r, 1, "=A" + std::to_string(r + 1) + "*$H$1");
  for (std::uint32_t r = 0; r < kDoubled; ++r) set_formula(s, kScaled + r, 1, "=A" + std::to_string(kScaled + r + 1) + "*2");
  for (std::uint32_t r = 0; r < kWindowSums; ++r)
    set_formula(s, r, 2, "=SUM(A" + std::to_string(r + 1) + ":A" + std::to_string(r + 100) + ")");
  for (std::uint32_t r = 0; r < kColumnSums; ++r) set_formula(s, r, 3, "=SUM(A:A)");
  for (std::uint32_t r = 0; r < kSumifs; ++r)
    set_formula(s, r, 4, "=SUMIF(A1:A100000,\">\"&" + std::to_string(r) + ",A1:A100000)");
  return wb;
}

double peak_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void BM_FullRecalculation(benchmark::State& state) {
  const model::Workbook base = big_sheet();
  for (auto _ : state) {
    state.PauseTiming();
    model::Workbook wb = base;
    calc::RecalcContext ctx;
    state.ResumeTiming();
    calc::recalc_all(ctx, wb);
    benchmark::DoNotOptimize(ctx.evaluated_count);
    state.counters["formulas"] = double(ctx.evaluated_count);
  }
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Edited {
  model::Workbook wb;
  calc::RecalcContext ctx;
};

Edited& computed_sheet() {
  static Edited e = [] {
    Edited x{big_sheet(), {}};
    calc::recalc_all(x.ctx, x.wb);
    return x;
  }();
  return e;
}

// H1 feeds the 100,000 scaled formulas.
void BM_EditFeeding100kDependents(benchmark::State& state) {
  Edited& e = computed_sheet();
  double v = 3;
  for (auto _ : state) {
    model::sheet_set_value(model::sheet_make_mut(e.wb.sheets[0]), 0, 7, core::Value::number(++v));
    calc::recalc_changed(e.ctx, e.wb, {CellKey{0, 0, 7}});
    state.counters["evaluated"] = double(e.ctx.evaluated_count);
  }
}
BENCHMARK(BM_EditFeeding100kDependents)->Unit(benchmark::kMillisecond);

// Clearing one constant that window sums, column sums and SUMIFs read.
void BM_ClearOneCell(benchmark::State& state) {
  Edited& e = computed_sheet();
  for (auto _ : state) {
    model::sheet_remove_cell(model::sheet_make_mut(e.wb.sheets[0]), 50'000, 0);
    calc::recalc_changed(e.ctx, e.wb, {CellKey{0, 50'000, 0}});
    state.counters["evaluated"] = double(e.ctx.evaluated_count);
    state.PauseTiming();
    model::sheet_set_value(model::sheet_make_mut(e.wb.sheets[0]), 50'000, 0, core::Value::number(7));
    calc::recalc_changed(e.ctx, e.wb, {CellKey{0, 50'000, 0}});
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ClearOneCell)->Unit(benchmark::kMillisecond);

// Conditional sums over whole columns with one value every 100 rows on a sheet
// used down to row 500,000: with every row holding a cell in column A (arg 0)
// they scan arrays that all formulas share; with only the values' rows
// populated (arg 1) they walk the stored rows.
void BM_SparseColumnSumifs(benchmark::State& state) {
  const bool other_rows_filled = state.range(0) == 0;
  model::Workbook base = model::workbook_new();
  {
    model::Sheet& s = model::sheet_make_mut(base.sheets[0]);
    if (other_rows_filled)
      for (std::uint32_t r = 0; r < 500'000; ++r) model::sheet_set_value(s, r, 0, core::Value::number(r));
    else
      model::sheet_set_value(s, 499'999, 0, core::Value::number(1));
    for (std::uint32_t r = 0; r < 500'000; r += 100) {
      model::sheet_set_value(s, r, 2, core::Value::number(r % 997));
      model::sheet_set_value(s, r, 3, core::Value::number(1));
    }
    for (std::uint32_t r = 0; r < 200; ++r)
      set_formula(s, r, 5, "=SUMIF(C:C,\">\"&" + std::to_string(r * 5) + ",D:D)+COUNTIFS(C:C,\"<\"&" +
                               std::to_string(r) + ",D:D,1)");
  }
  for (auto _ : state) {
    state.PauseTiming();
    model::Workbook wb = base;
    calc::RecalcContext ctx;
    state.ResumeTiming();
    calc::recalc_all(ctx, wb);
    benchmark::DoNotOptimize(ctx.evaluated_count);
  }
}
BENCHMARK(BM_SparseColumnSumifs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A running balance down 100,000 rows (reading upwards), and a chain whose
// head needs the whole chain first (reading downwards).
void BM_Chain(benchmark::State& state) {
  const bool downwards = state.range(0) != 0;
  model::Workbook base = model::workbook_new();
  {
    model::Sheet& s = model::sheet_make_mut(base.sheets[0]);
    const std::uint32_t n = 100'000;
    model::sheet_set_value(s, downwards ? n - 1 : 0, 0, core::Value::number(1));
    for (std::uint32_t r = 0; r + 1 < n; ++r) {
      const std::uint32_t row = downwards ? r : r + 1;
      set_formula(s, row, 0, "=A" + std::to_string(downwards ? r + 2 : r + 1) + "+1");
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    model::Workbook wb = base;
    calc::RecalcContext ctx;
    state.ResumeTiming();
    calc::recalc_all(ctx, wb);
    benchmark::DoNotOptimize(ctx.evaluated_count);
  }
}
BENCHMARK(BM_Chain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
