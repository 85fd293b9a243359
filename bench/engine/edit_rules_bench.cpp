// The shared rules that run once per cell or per formula inside large edits:
// pasting a block of formulas (rewrite and style remap per cell), renaming a
// sheet across many formula texts, removing repeated solver cells, and walking
// a dense band through a window.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "vorlane/engine/cell_walks.hpp"
#include "vorlane/engine/formula_rewrite.hpp"
#include "vorlane/engine/list_rules.hpp"
#include "vorlane/model/sheet.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;

namespace {

std::vector<mdl::Formula> block_formulas(int n) {
  std::vector<mdl::Formula> out;
  out.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i)
    out.push_back(mdl::formula_from_text(fmt::format("SUM(A{0}:C{0})*$D$1+IF(B{0}>0,Sheet2!E{0},0)", i + 1)));
  return out;
}

// A copied block of formulas pasted 10 rows down and 2 columns right, each
// cell's style carried from another workbook's table of 20 styles.
void BM_PasteFormulaBlock(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto formulas = block_formulas(n);
  mdl::StyleTable source = mdl::style_table_default();
  for (int i = 1; i < 20; ++i) {
    mdl::Style s = mdl::default_style();
    s.font.size = float(8 + i);
    source.styles.push_back(s);
  }
  for (auto _ : state) {
    mdl::StyleTable target = mdl::style_table_default();
    eng::PasteContext ctx;
    ctx.source_styles = &source;
    std::size_t kept = 0;
    for (int i = 0; i < n; ++i) {
      ctx.source = {std::uint32_t(i), 5};
      ctx.target = {std::uint32_t(i + 10), 7};
      auto f = eng::adjust_pasted_formula(ctx, &formulas[std::size_t(i)]);
      kept += bool(f) + eng::remap_pasted_style(ctx, target, mdl::StyleId(i % 20));
    }
    benchmark::DoNotOptimize(kept);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PasteFormulaBlock)->Arg(10'000);

void BM_RenameSheetInFormulas(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<std::string> texts;
  for (const auto& f : block_formulas(n)) texts.push_back(f.text);
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const auto& t : texts) bytes += eng::rename_sheet_in_formula("Sheet2", "Data 2024", t).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RenameSheetInFormulas)->Arg(10'000);

// Solver variable ranges that overlap heavily: 200,000 positions, half repeated.
void BM_DedupSolverCells(benchmark::State& state) {
  std::vector<cr::CellRef> cells;
  eng::append_range_walk_positions({{0, 0}, {999, 99}}, cells);
  eng::append_range_walk_positions({{500, 0}, {1499, 99}}, cells);
  for (auto _ : state) {
    auto copy = cells;
    eng::dedup_cells_unordered(copy);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(cells.size()));
}
BENCHMARK(BM_DedupSolverCells);

// A full band of 64 rows x 1,000 columns walked through a 32-row, 100-column window.
void BM_BandWalkWindow(benchmark::State& state) {
  mdl::Sheet sheet = mdl::sheet_new("S");
  for (std::uint32_t r = 0; r < 64; ++r)
    for (std::uint32_t c = 0; c < 1000; ++c) {
      mdl::Cell cell;
      cell.value = cr::Value::number(double(r * 1000 + c));
      mdl::sheet_set_cell(sheet, r, c, std::move(cell));
    }
  const mdl::Band& band = *sheet.cells.find_band(0)->band;
  for (auto _ : state) {
    eng::BandWalk walk(band, 0, {16, 47}, {450, 549});
    double sum = 0;
    while (auto item = eng::cell_tree_iter_next(walk)) sum += item->cell->value.as_number();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 32 * 100);
}
BENCHMARK(BM_BandWalkWindow);

}  // namespace
BENCHMARK_MAIN();
