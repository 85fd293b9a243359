// The edit commands on large inputs: typed entry on a million-cell sheet,
// a formula filled over 200,000 cells, a 500 x 100 block of values, clearing
// a whole column, and Ctrl+arrow over a long column.
#include <benchmark/benchmark.h>

#include <string>

#include "vorlane/engine/dispatch.hpp"
#include "vorlane/engine/session.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;

namespace {

// rows x cols numbers, the last column a SUM over the row.
eng::Session session_with(std::uint32_t rows, std::uint32_t cols) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sh = mdl::sheet_make_mut(wb.sheets[0]);
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t c = 0; c < cols; ++c) {
      mdl::Cell cell;
      if (c + 1 == cols && cols > 1)
        cell.formula = cr::make_rc<mdl::Formula>(mdl::formula_from_text(
            "SUM(A" + std::to_string(r + 1) + ":" + cr::column_letters(cols - 2) + std::to_string(r + 1) + ")"));
      else
        cell.value = cr::Value::number(double(r) + c);
      mdl::cell_store_set(sh.cells, r, c, std::move(cell));
    }
  }
  eng::Session s;
  eng::add_document(s, eng::make_document(std::move(wb), std::nullopt, "Bench"));
  return s;
}

void check(benchmark::State& state, const eng::CommandResult& r) {
  if (!r) state.SkipWithError(eng::command_error_text(r.error()).c_str());
}

void BM_CellSetTyped(benchmark::State& state) {
  eng::Session s = session_with(100'000, 10);
  const char* inputs[] = {"42", "3/14/2024", "15%", "=A1*2+B1", "=SUM(A1:A100", "text"};
  std::uint32_t i = 0;
  for (auto _ : state) {
    const eng::Json p{{"cell", cr::write_cell_a1({(i * 7919u) % 100'000u, 2})}, {"input", inputs[i % 6]}};
    check(state, eng::execute(s, "cell.set", p));
    ++i;
  }
}

void BM_RangeFillFormula(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    eng::Session s = session_with(200'000, 2);
    state.ResumeTiming();
    check(state, eng::execute(s, "range.fill", eng::Json{{"range", "D1:D200000"}, {"input", "=A1*2+$B$1"}}));
  }
  state.SetItemsProcessed(state.iterations() * 200'000);
}

void BM_RangeSetValues(benchmark::State& state) {
  eng::Json rows = eng::Json::array();
  for (int r = 0; r < 500; ++r) {
    eng::Json row = eng::Json::array();
    for (int c = 0; c < 100; ++c) row.push_back(c % 3 == 0 ? eng::Json("t" + std::to_string(c)) : eng::Json(r * c));
    rows.push_back(std::move(row));
  }
  eng::Session s = session_with(1'000, 10);
  for (auto _ : state) check(state, eng::execute(s, "range.setValues", eng::Json{{"range", "B2"}, {"values", rows}}));
  state.SetItemsProcessed(state.iterations() * 50'000);
}

void BM_ClearContentsColumn(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    eng::Session s = session_with(200'000, 3);
    state.ResumeTiming();
    check(state, eng::execute(s, "edit.clearContents", eng::Json{{"range", "A:A"}}));
  }
}

void BM_JumpDownLongColumn(benchmark::State& state) {
  eng::Session s = session_with(200'000, 1);
  for (auto _ : state) {
    s.active_document()->selection = eng::single_cell_selection(0, 0);
    check(state, eng::execute(s, "selection.move", eng::Json{{"dr", 1}, {"jump", true}}));
  }
}

}  // namespace

BENCHMARK(BM_CellSetTyped)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeFillFormula)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeSetValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearContentsColumn)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpDownLongColumn)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
