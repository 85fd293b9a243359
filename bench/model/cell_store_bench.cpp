// The cell store on a 1,000,000-cell sheet: 10,000 rows x 100 columns, numbers
// with every fifth cell a text.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>
#include <string>

#include "vorlane/model/cell_store.hpp"

using namespace vorlane::model;
using vorlane::core::RangeRef;
using vorlane::core::Value;

// Heap bytes in use, from the allocator's own statistics (for bytes per cell).
static std::int64_t heap_in_use() {
  const struct mallinfo2 mi = mallinfo2();
  return std::int64_t(mi.uordblks + mi.hblkhd);
}

namespace {

constexpr std::uint32_t kRows = 10000;
constexpr std::uint32_t kCols = 100;

Cell make_cell(std::uint32_t r, std::uint32_t c) {
  if ((r * kCols + c) % 5 == 0) return Cell{Value::text("item " + std::to_string(r % 977)), {}, 0};
  return Cell{Value::number(r * 0.5 + c), {}, 0};
}

CellStore build() {
  CellStore s;
  for (std::uint32_t r = 0; r < kRows; ++r)
    for (std::uint32_t c = 0; c < kCols; ++c) cell_store_set(s, r, c, make_cell(r, c));
  return s;
}

const CellStore& shared_store() {
  static const CellStore s = build();
  return s;
}

void BM_Build(benchmark::State& state) {
  for (auto _ : state) {
    const std::int64_t before = heap_in_use();
    CellStore s = build();
    const std::int64_t after = heap_in_use();
    benchmark::DoNotOptimize(s.len());
    state.counters["bytes_per_cell"] = double(after - before) / double(s.len());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_RandomGet(benchmark::State& state) {
  const CellStore& s = shared_store();
  std::mt19937 rng(1);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> probes(1 << 16);
  for (auto& p : probes) p = {rng() % kRows, rng() % kCols};
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [r, c] = probes[i++ & (probes.size() - 1)];
    benchmark::DoNotOptimize(cell_store_get(s, r, c));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomGet);

void BM_RangeWalk(benchmark::State& state) {
  const CellStore& s = shared_store();
  for (auto _ : state) {
    double sum = 0;
    cell_store_for_each_in(s, RangeRef{{0, 0}, {kRows - 1, kCols - 1}}, [&](std::uint32_t, std::uint32_t, const Cell& c) {
      if (c.value.is_number()) sum += c.value.as_number();
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_RangeWalk)->Unit(benchmark::kMillisecond);

void BM_RangeIter(benchmark::State& state) {
  const CellStore& s = shared_store();
  for (auto _ : state) {
    double sum = 0;
    for (CellItem it : cell_store_range_iter(s, RangeRef{{0, 0}, {kRows - 1, kCols - 1}}))
      if (it.cell.value.is_number()) sum += it.cell.value.as_number();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_RangeIter)->Unit(benchmark::kMillisecond);

// One column of the sheet, as a SUM over B:B reads it.
void BM_ColumnWalk(benchmark::State& state) {
  const CellStore& s = shared_store();
  for (auto _ : state) {
    double sum = 0;
    cell_store_for_each_in(s, RangeRef{{0, 1}, {vorlane::core::kMaxRow, 1}},
                           [&](std::uint32_t, std::uint32_t, const Cell& c) {
                             if (c.value.is_number()) sum += c.value.as_number();
                           });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ColumnWalk)->Unit(benchmark::kMicrosecond);

void BM_UsedRange(benchmark::State& state) {
  const CellStore& s = shared_store();
  for (auto _ : state) benchmark::DoNotOptimize(cell_store_bounds(s));
}
BENCHMARK(BM_UsedRange)->Unit(benchmark::kMicrosecond);

// Inserting one row near the top of a store that a snapshot shares (the usual case:
// the undo history holds the previous workbook).
void BM_ShiftRowsShared(benchmark::State& state) {
  const CellStore& base = shared_store();
  for (auto _ : state) {
    CellStore s = base;
    cell_store_shift_rows(s, 5, 1);
    benchmark::DoNotOptimize(s.len());
  }
}
BENCHMARK(BM_ShiftRowsShared)->Unit(benchmark::kMillisecond);

void BM_ShiftRowsUnique(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CellStore s = build();
    state.ResumeTiming();
    cell_store_shift_rows(s, 5, 1);
    benchmark::DoNotOptimize(s.len());
    state.PauseTiming();
    s = CellStore();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShiftRowsUnique)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CloneEditDiff(benchmark::State& state) {
  const CellStore& base = shared_store();
  std::uint32_t r = 0;
  for (auto _ : state) {
    CellStore next = base;
    cell_store_set(next, r, 7, Cell{Value::number(-1), {}, 0});
    auto changed = cell_store_diff(base, next);
    benchmark::DoNotOptimize(changed.data());
    r = (r + 997) % kRows;
  }
}
BENCHMARK(BM_CloneEditDiff)->Unit(benchmark::kMicrosecond);

void BM_WriteBackAll(benchmark::State& state) {
  // Recalculation writes every formula result back through get_mut.
  CellStore s = shared_store();
  double v = 0;
  for (auto _ : state) {
    for (std::uint32_t r = 0; r < kRows; ++r)
      for (std::uint32_t c = 1; c < kCols; c += 5)
        if (Cell* cell = cell_store_get_mut(s, r, c)) cell->value = Value::number(v);
    v += 1;
  }
  state.SetItemsProcessed(state.iterations() * kRows * (kCols / 5));
}
BENCHMARK(BM_WriteBackAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
