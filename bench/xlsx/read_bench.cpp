// Opening an XLSX workbook of a million cells: 20 % texts (shared strings, half
// of them repeated labels), 5 % formulas with cached results, the rest numbers,
// with a few styles. The package is made once by the writer; each iteration
// reads it into a workbook. Reports the time, the archive size and the memory
// the read needs at its peak beyond the bytes of the file.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "vorlane/core/rc.hpp"
#include "vorlane/model/cell.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"
#include "vorlane/xlsx/xlsx_writer.hpp"

using namespace vorlane;

namespace {

constexpr std::uint32_t kCols = 20;

std::string package(std::uint32_t cells) {
  model::Workbook wb = model::workbook_new();
  model::Style money = model::default_style();
  money.num_fmt = core::SharedText("#,##0.00");
  const model::StyleId money_id = model::style_table_intern(wb.styles, money);
  model::Style bold = model::default_style();
  bold.font.bold = true;
  const model::StyleId bold_id = model::style_table_intern(wb.styles, bold);
  model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
  const std::uint32_t rows = cells / kCols;
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t c = 0; c < kCols; ++c) {
      model::Cell cell;
      const std::uint32_t kind = (r * kCols + c) % 20;
      if (kind < 4) {
        cell.value = core::Value::text(kind < 2 ? "item-" + std::to_string(r) + "-" + std::to_string(c)
                                                : "category " + std::to_string(r % 250));
        if (kind == 3) cell.style = bold_id;
      } else if (kind == 4) {
        const std::string text = c == 0 ? "SUM(B1:B" + std::to_string(r + 1) + ")"
                                        : core::column_letters(c - 1) + std::to_string(r + 1) + "*1.05+1";
        cell.formula = core::make_rc<model::Formula>(model::formula_from_text(text));
        cell.value = core::Value::number(r * 1.05 + c);
      } else {
        cell.value = core::Value::number(kind % 2 ? double(r) : r * 0.37 + c / 7.0);
        if (kind == 7) cell.style = money_id;
      }
      model::cell_store_set(s.cells, r, c, std::move(cell));
    }
  }
  auto out = xlsx::write_xlsx(wb, xlsx::XlsxPackageKind::Workbook);
  return out ? std::move(*out) : std::string();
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

void BM_ReadMillionCells(benchmark::State& state) {
  const std::string bytes = package(std::uint32_t(state.range(0)));
  if (const char* keep = std::getenv("VORLANE_BENCH_KEEP")) std::ofstream(keep, std::ios::binary) << bytes;
  if (bytes.empty()) {
    state.SkipWithError("the package could not be written");
    return;
  }
  long peak_kb = 0, kept_kb = 0;
  std::uint64_t cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);  // the previous iteration's workbook is gone; start from what the process holds now
    reset_peak();
    const long before = status_kb("VmRSS:");
    state.ResumeTiming();
    auto read = xlsx::read_xlsx(bytes);
    state.PauseTiming();
    if (!read) {
      state.SkipWithError(read.error().text().c_str());
      break;
    }
    peak_kb = std::max(peak_kb, status_kb("VmHWM:") - before);
    kept_kb = status_kb("VmRSS:") - before;
    cells = read->workbook.sheets[0]->cells.len();
    state.ResumeTiming();
    benchmark::DoNotOptimize(read);
  }
  state.counters["archive_MB"] = double(bytes.size()) / 1e6;
  state.counters["cells"] = double(cells);
  state.counters["peak_extra_MB"] = double(peak_kb) / 1024;
  state.counters["workbook_MB"] = double(kept_kb) / 1024;
  state.counters["cells_per_s"] = benchmark::Counter(double(cells), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ReadMillionCells)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
