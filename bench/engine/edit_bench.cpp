// 1,000 single-cell edits through the dispatcher on a workbook of 1,000,000
// cells, with the undo history full (100 entries): latency per edit, and the
// peak resident memory of the process afterwards.
//
// Two layouts of the same million cells: a long sheet (100,000 rows x 10 columns,
// the last column formulas over the row) and a wide one (1,000 x 1,000 numbers),
// where every edit copies a 64-row band of 64,000 cells.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <string>

#include "vorlane/engine/body.hpp"
#include "vorlane/engine/dispatch.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/engine/session.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;

namespace {

eng::CommandResult handle_bench_set(eng::Session& s, const eng::Json& params) {
  auto cell = eng::resolve_cell_param_in_active(s, params, "cell");
  if (!cell) return std::unexpected(cell.error());
  const cr::CellRef at = cell->value_or(cr::CellRef{});
  const double v = eng::param_number(params, "value").value_or(0);
  return eng::run_command_body(s, [&](eng::EditContext& ctx) -> eng::CommandResult {
    const std::uint64_t sheet = ctx.workbook.active_sheet;
    mdl::sheet_set_value(mdl::sheet_make_mut(ctx.workbook.sheets[sheet]), at.row, at.col, cr::Value::number(v));
    ctx.changed.push_back({sheet, at.row, at.col});
    return eng::Json(nullptr);
  });
}

void register_once() {
  static const bool done = [] {
    eng::register_runtime_command({std::nullopt, "bench.setCell", "Set Cell", {}, "{cell, value}",
                                   eng::available_with_workbook, handle_bench_set, true, true});
    return true;
  }();
  (void)done;
}

mdl::Workbook build(std::uint32_t rows, std::uint32_t cols, bool formulas) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sh = mdl::sheet_make_mut(wb.sheets[0]);
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t c = 0; c < cols; ++c) {
      mdl::Cell cell;
      if (formulas && c + 1 == cols) {
        cell.formula = cr::make_rc<mdl::Formula>(
            mdl::formula_from_text("SUM(A" + std::to_string(r + 1) + ":" + cr::column_letters(cols - 2) +
                                   std::to_string(r + 1) + ")"));
      } else {
        cell.value = cr::Value::number(double(r) * 0.5 + c);
      }
      mdl::cell_store_set(sh.cells, r, c, std::move(cell));
    }
  }
  return wb;
}

double peak_rss_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_SingleCellEdits(benchmark::State& state) {
  register_once();
  const auto rows = std::uint32_t(state.range(0)), cols = std::uint32_t(state.range(1));
  eng::Session s;
  eng::add_document(s, eng::make_document(build(rows, cols, state.range(2) != 0), std::nullopt, "Bench"));
  std::uint32_t i = 0;
  for (auto _ : state) {
    // Edits spread over the sheet, so most touch a band no snapshot has copied yet.
    const std::uint32_t row = (i * 7919u) % rows, col = i % (cols > 1 ? cols - 1 : 1);
    eng::Json params{{"cell", cr::write_cell_a1({row, col})}, {"value", double(i)}};
    auto r = eng::execute(s, "bench.setCell", params);
    if (!r) state.SkipWithError(eng::command_error_text(r.error()).c_str());
    ++i;
  }
  state.counters["undo_entries"] = double(s.active_document()->undo.size());
  state.counters["peak_rss_MB"] = peak_rss_mb();
  state.counters["cells"] = double(s.active_document()->current->sheets[0]->cells.len());
}

}  // namespace

BENCHMARK(BM_SingleCellEdits)
    ->Args({100'000, 10, 1})
    ->Args({1'000, 1'000, 0})
    ->Iterations(1'000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
