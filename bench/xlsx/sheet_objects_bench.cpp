// Saving and opening a sheet full of notes and comment threads, and one with
// many small tables: the parts that hang from a worksheet.
#include <benchmark/benchmark.h>

#include <string>

#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"
#include "vorlane/xlsx/xlsx_writer.hpp"

using namespace vorlane;

namespace {

// n notes by 200 authors, every tenth cell a thread with three replies.
model::Workbook commented_book(std::uint32_t n) {
  model::Workbook wb = model::workbook_new();
  model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
  for (std::uint32_t i = 0; i < n; ++i) {
    model::Comment c;
    c.author = "Author " + std::to_string(i % 200);
    c.text = "Note number " + std::to_string(i) + "\nwith a second line";
    if (i % 10 == 0) {
      c.threaded = true;
      c.replies = {{"Reviewer " + std::to_string(i % 37), "first"}, {"Author 1", "second"}, {"Author 2", "third"}};
      c.dates = {"2024-03-01T10:15:00.00", "2024-03-01T11:00:00.00"};
    }
    s.comments.emplace(core::CellRef{i / 20, i % 20}, std::move(c));
  }
  return wb;
}

// n tables of 3 columns and 10 rows, side by side down the sheet.
model::Workbook tabled_book(std::uint32_t n) {
  model::Workbook wb = model::workbook_new();
  model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
  for (std::uint32_t i = 0; i < n; ++i) {
    model::Table t;
    t.name = "Table " + std::to_string(i % 50);  // repeated names made unique on the sheet
    const std::uint32_t row = (i / 10) * 12, col = (i % 10) * 4;
    t.range = {{row, col}, {row + 10, col + 2}};
    t.header_row = true;
    t.filter_button = true;
    t.columns = {{"Item"}, {"Amount"}, {"Price", {}, "[@Amount]*2"}};
    s.tables.push_back(std::move(t));
  }
  return wb;
}

void write_and_read(benchmark::State& state, const model::Workbook& wb) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = xlsx::write_xlsx(wb, xlsx::XlsxPackageKind::Workbook);
    if (!out) {
      state.SkipWithError(out.error().text().c_str());
      break;
    }
    bytes = out->size();
    auto back = xlsx::read_xlsx(*out);
    if (!back) state.SkipWithError(back.error().text().c_str());
    benchmark::DoNotOptimize(back);
  }
  state.counters["archive_MB"] = double(bytes) / 1e6;
  state.counters["objects_per_s"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CommentsWriteRead(benchmark::State& state) {
  write_and_read(state, commented_book(std::uint32_t(state.range(0))));
}

void BM_TablesWriteRead(benchmark::State& state) { write_and_read(state, tabled_book(std::uint32_t(state.range(0)))); }

}  // namespace

BENCHMARK(BM_CommentsWriteRead)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablesWriteRead)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
