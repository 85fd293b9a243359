// The styles part of workbooks with many styles: numbering fonts, fills,
// borders and number formats through their hash indexes, and the
// differential-format list that conditional formats and colour filters fill.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vorlane/xlsx/auto_filter_write.hpp"
#include "vorlane/xlsx/styles_write.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

namespace {

// n distinct styles drawn from a few hundred fonts, a thousand fills, a dozen
// borders and forty number formats, as in a large formatted report.
model::Workbook book(int n) {
  model::Workbook wb = model::workbook_new();
  for (int i = 0; i < n; ++i) {
    model::Style s;
    s.font.size = float(6 + i % 300);
    s.font.bold = i % 7 == 0;
    s.fill = {model::PatternType::Solid, model::Color::from_rgb(std::uint32_t(i % 1000) * 16411u), {}};
    s.borders.bottom = {model::BorderStyle(i % 14), {}};
    s.num_fmt = core::SharedText("0." + std::string(std::size_t(i % 40), '0'));
    s.align.indent = std::uint8_t(i / 12000);
    model::style_table_intern(wb.styles, std::move(s));
  }
  return wb;
}

void BM_WriteStyles(benchmark::State& state) {
  const model::Workbook wb = book(int(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    StylesPart p = write_styles(wb, {}, {});
    bytes = p.xml.size();
    benchmark::DoNotOptimize(p);
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(wb.styles.styles.size()));
  state.counters["part_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteStyles)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

// Every rule of a large workbook registers its formatting; most repeat.
void BM_DxfIndex(benchmark::State& state) {
  const int rules = int(state.range(0));
  std::vector<model::Style> formats;
  for (int i = 0; i < rules; ++i) {
    model::Style s;
    s.font.color = model::Color::from_rgb(std::uint32_t(i % 5000) * 7919u);
    s.fill = {model::PatternType::Solid, model::Color::from_rgb(std::uint32_t(i % 3) * 0x404040u), {}};
    formats.push_back(std::move(s));
  }
  for (auto _ : state) {
    DxfList dxfs;
    for (const auto& s : formats) benchmark::DoNotOptimize(dxf_index(dxfs, s));
    benchmark::DoNotOptimize(dxfs.size());
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * rules);
}
BENCHMARK(BM_DxfIndex)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AutoFilterColours(benchmark::State& state) {
  std::vector<model::FilterColumn> criteria;
  for (std::uint32_t i = 0; i < 200; ++i)
    criteria.push_back({i, {model::FilterCriterion::FillColor{model::Color::from_rgb(i * 65537u)}}});
  const core::RangeRef range{{0, 0}, {100000, 199}};
  for (auto _ : state) {
    DxfList dxfs;
    benchmark::DoNotOptimize(write_auto_filter(range, criteria, dxfs));
  }
}
BENCHMARK(BM_AutoFilterColours);

}  // namespace

BENCHMARK_MAIN();
