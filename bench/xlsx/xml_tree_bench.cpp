// Parsing of a large worksheet part (100,000 rows x 10 cells, about 50 MB) into
// the element tree with rows streamed, as the worksheet reader does; and the
// same part with a damaged text in every 100th row, which the reader recovers from.
// Reports the heap allocations per cell.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "vorlane/xlsx/xml_tree.hpp"

// Counts heap allocations. GCC flags malloc/free in replaced operators as
// mismatched when it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace vorlane::xlsx;

std::string sheet_xml(bool damaged) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>";
  char buf[160];
  for (int r = 1; r <= 100'000; ++r) {
    s += "<row r=\"" + std::to_string(r) + "\" spans=\"1:10\">";
    for (int c = 0; c < 10; ++c) {
      const char col = char('A' + c);
      if (c == 3) {
        std::snprintf(buf, sizeof buf, "<c r=\"%c%d\" t=\"inlineStr\"><is><t>%s %d</t></is></c>", col, r,
                      damaged && r % 100 == 0 ? "AT&T" : "text", r);
      } else if (c == 5) {
        std::snprintf(buf, sizeof buf, "<c r=\"%c%d\" s=\"2\"><f>SUM(A%d:C%d)</f><v>%d</v></c>", col, r, r, r, r * 3);
      } else {
        std::snprintf(buf, sizeof buf, "<c r=\"%c%d\" t=\"s\"><v>%d</v></c>", col, r, r * 10 + c);
      }
      s += buf;
    }
    s += "</row>";
  }
  s += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
       "footer=\"0.3\"/></worksheet>";
  return s;
}

void parse(benchmark::State& state, bool damaged) {
  const std::string xml = sheet_xml(damaged);
  const std::string_view streamed[] = {"row"};
  std::size_t cells = 0;
  XmlStreamHandler handler = [&cells](XmlElement row) -> XlsxResult<void> {
    cells += row.children.size();
    return {};
  };
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    cells = 0;
    const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
    auto root = parse_xml_tree(xml, streamed, handler);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    if (!root) state.SkipWithError(root.error().text().c_str());
    benchmark::DoNotOptimize(root);
  }
  state.counters["cells"] = double(cells);
  state.counters["allocs_per_cell"] = double(allocations) / double(state.iterations()) / double(cells ? cells : 1);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(xml.size()));
}

void BM_ParseWorksheetStreamed(benchmark::State& state) { parse(state, false); }
void BM_ParseDamagedWorksheetStreamed(benchmark::State& state) { parse(state, true); }
BENCHMARK(BM_ParseWorksheetStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDamagedWorksheetStreamed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
