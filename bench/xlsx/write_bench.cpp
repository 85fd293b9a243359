// Saving a workbook of a million cells as XLSX: 30 % texts, 20 % formulas with
// cached results, the rest numbers. Reports the time of a whole save, the
// archive size and the memory the save needs at its peak over the workbook.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "vorlane/core/rc.hpp"
#include "vorlane/model/cell.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/xlsx_writer.hpp"

using namespace vorlane;

namespace {

constexpr std::uint32_t kCols = 20;

model::Workbook book(std::uint32_t cells) {
  model::Workbook wb = model::workbook_new();
  model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
  const std::uint32_t rows = cells / kCols;
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t c = 0; c < kCols; ++c) {
      model::Cell cell;
      const std::uint32_t kind = (r * kCols + c) % 10;
      if (kind < 3) {
        // Repeated labels and unique ids, as in exported ledgers.
        cell.value = core::Value::text(kind == 0 ? "id-" + std::to_string(r) : "category " + std::to_string(r % 250));
      } else if (kind < 5) {
        const std::string text = c == 0 ? "SUM(B1:B" + std::to_string(r + 1) + ")"
                                        : core::column_letters(c - 1) + std::to_string(r + 1) + "*1.05+1";
        cell.formula = core::make_rc<model::Formula>(model::formula_from_text(text));
        cell.value = core::Value::number(r * 1.05 + c);
      } else {
        cell.value = core::Value::number(kind == 5 ? double(r) : r * 0.37 + c / 7.0);
      }
      model::cell_store_set(s.cells, r, c, std::move(cell));
    }
  }
  return wb;
}

// Resident-set figures of this process in kB ("VmRSS", "VmHWM").
long status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size() + 1));
  return -1;
}

// Starts a new peak at the present resident size.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_WriteMillionCells(benchmark::State& state) {
  const model::Workbook wb = book(std::uint32_t(state.range(0)));
  std::size_t bytes = 0;
  long extra_kb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    reset_peak();
    const long before = status_kb("VmRSS:");
    state.ResumeTiming();
    auto out = xlsx::write_xlsx(wb, xlsx::XlsxPackageKind::Workbook);
    if (!out) state.SkipWithError(out.error().text().c_str());
    bytes = out ? out->size() : 0;
    benchmark::DoNotOptimize(out);
    state.PauseTiming();
    extra_kb = std::max(extra_kb, status_kb("VmHWM:") - before);
    state.ResumeTiming();
  }
  state.counters["archive_MB"] = double(bytes) / 1e6;
  state.counters["peak_extra_MB"] = double(extra_kb) / 1024;
  state.counters["cells_per_s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_WriteMillionCells)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
