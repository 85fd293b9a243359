// CSV export of a sheet of 1,000,000 cells (100,000 rows by 10 columns): General
// numbers, texts (some needing quotes), numbers with a format, dates and empty
// positions, as a data sheet holds them. Reports bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "vorlane/engine/delimited_export.hpp"
#include "vorlane/engine/html_export.hpp"
#include "vorlane/model/workbook.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;

namespace {

mdl::Workbook build(std::uint32_t rows) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Style money = mdl::default_style();
  money.num_fmt = cr::SharedText("#,##0.00");
  const mdl::StyleId money_id = mdl::style_table_intern(wb.styles, money);
  mdl::Style date = mdl::default_style();
  date.num_fmt = cr::SharedText("yyyy-mm-dd");
  const mdl::StyleId date_id = mdl::style_table_intern(wb.styles, date);
  const cr::Value names[] = {cr::Value::text("north"), cr::Value::text("south, east"), cr::Value::text("say \"x\"")};

  mdl::Sheet& sh = mdl::sheet_make_mut(wb.sheets[0]);
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t c = 0; c < 10; ++c) {
      mdl::Cell cell;
      switch (c) {
        case 0: cell.value = cr::Value::number(r + 1); break;
        case 1: cell.value = names[r % 3]; break;
        case 2: cell.value = cr::Value::number(r * 1.37 + 0.01); cell.style = money_id; break;
        case 3: cell.value = cr::Value::number(40000 + r % 3000); cell.style = date_id; break;
        case 4: cell.value = cr::Value::boolean(r % 2 == 0); break;
        case 5: if (r % 4 == 0) continue; cell.value = cr::Value::number(0.1 * r); break;
        default: cell.value = cr::Value::number(double(r) / (c + 1)); break;
      }
      mdl::sheet_set_cell(sh, r, c, std::move(cell));
    }
  }
  return wb;
}

const mdl::Workbook& workbook() {
  static const mdl::Workbook wb = build(100'000);
  return wb;
}

void BM_CsvExportMillionCells(benchmark::State& state) {
  const mdl::Workbook& wb = workbook();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = eng::export_delimited(wb, *wb.sheets[0], ',');
    if (!out) state.SkipWithError("export failed");
    bytes = out ? out->size() : 0;
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
  state.counters["cells"] = 1'000'000;
}
BENCHMARK(BM_CsvExportMillionCells)->Unit(benchmark::kMillisecond);

void BM_HtmlPageMillionCells(benchmark::State& state) {
  const mdl::Workbook& wb = workbook();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = eng::export_html_page(wb, 0);
    bytes = out ? out->size() : 0;
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_HtmlPageMillionCells)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
