// Cell edits on a workbook whose side records are large: 100,000 custom row
// heights, a 100,000-element spilled array, 2,000 styles, a 4 MB picture and
// 5,000 merged areas. Each edit makes a new snapshot and keeps the old one for
// undo, so what a snapshot copies shows in both latency and peak memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "vorlane/engine/dispatch.hpp"
#include "vorlane/engine/session.hpp"
#include "vorlane/model/workbook.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;

namespace {

double peak_rss_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

mdl::Workbook build() {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sh = mdl::sheet_make_mut(wb.sheets[0]);
  for (std::uint32_t r = 0; r < 100000; ++r) {
    mdl::LineInfo info;
    info.size = 21.0f + float(r % 3);
    info.custom = true;
    sh.rows[r] = info;
  }
  for (std::uint32_t i = 0; i < 2000; ++i) {
    mdl::Style st = mdl::default_style();
    st.font.size = 8.0 + i * 0.01;
    mdl::style_table_intern(wb.styles, std::move(st));
  }
  mdl::Image img;
  img.id = 1;
  img.mime = "image/png";
  img.data.assign(4u << 20, 0x5A);
  sh.images.push_back(std::move(img));
  for (std::uint32_t i = 0; i < 5000; ++i) sh.merges.push_back({{i * 2, 20}, {i * 2 + 1, 21}});
  return wb;
}

void BM_EditsWithLargeSideRecords(benchmark::State& state) {
  eng::Session s;
  eng::add_document(s, eng::make_document(build(), std::nullopt, "Bench"));
  if (!eng::execute(s, "cell.set", {{"cell", "K1"}, {"input", "=SEQUENCE(100000)"}}))
    state.SkipWithError("setup failed");
  std::uint32_t i = 0;
  for (auto _ : state) {
    const std::string cell = "B" + std::to_string(1 + (i % 500));
    auto r = eng::execute(s, "cell.set", {{"cell", cell}, {"input", std::to_string(i)}});
    if (!r) state.SkipWithError("edit failed");
    ++i;
  }
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(BM_EditsWithLargeSideRecords)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
