// format_value over 1,000,000 values with each of 20 common codes, plus compilation and the
// caches, so that regressions in the per-cell path show up.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "vorlane/model/cell.hpp"
#include "vorlane/numfmt/cache.hpp"
#include "vorlane/numfmt/cell_text.hpp"
#include "vorlane/numfmt/digits.hpp"
#include "vorlane/numfmt/render.hpp"

using namespace vorlane;
using namespace vorlane::numfmt;

namespace {

constexpr const char* kCodes[20] = {
    "General",          "0",                "0.00",           "#,##0",
    "#,##0.00",         "0%",               "0.00%",          "0.00E+00",
    "# ?/?",            "# ?" "?/??",          "m/d/yyyy",       "d-mmm-yy",
    "h:mm AM/PM",       "[h]:mm:ss",        "yyyy-mm-dd hh:mm:ss.000",
    "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)",
    "[Red][<0]-0.0;[Blue]0.0", "#,##0,\"K\"",  "000-00-0000",    "@",
};

// Mixed magnitudes and signs, as in real sheets: counts, prices, ratios and date serials.
const std::vector<core::Value>& values() {
  static const std::vector<core::Value> v = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<core::Value> out;
    out.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
      double x;
      switch (i % 5) {
        case 0: x = std::floor(unit(rng) * 100000); break;
        case 1: x = std::round(unit(rng) * 1e6) / 100 - 2000; break;
        case 2: x = unit(rng) - 0.3; break;
        case 3: x = 30000 + unit(rng) * 20000; break;
        default: x = (unit(rng) - 0.5) * std::pow(10, unit(rng) * 20 - 8); break;
      }
      out.push_back(core::Value::number(x));
    }
    return out;
  }();
  return v;
}

void BM_FormatValue(benchmark::State& state) {
  const auto& vals = values();
  const SharedNumberFormat f = compile_number_format(kCodes[state.range(0)]);
  state.SetLabel(kCodes[state.range(0)]);
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const auto& v : vals) bytes += format_value(v, *f, false).text.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * vals.size()));
}
BENCHMARK(BM_FormatValue)->DenseRange(0, 19)->Unit(benchmark::kMillisecond);

void BM_FormatValueAllCodes(benchmark::State& state) {
  const auto& vals = values();
  std::vector<SharedNumberFormat> formats;
  for (const char* c : kCodes) formats.push_back(compile_number_format(c));
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < vals.size(); ++i) bytes += format_value(vals[i], *formats[i % 20], false).text.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * vals.size()));
}
BENCHMARK(BM_FormatValueAllCodes)->Unit(benchmark::kMillisecond);

// The digit extraction alone, the floor under every number rendering.
void BM_SignificantDigits(benchmark::State& state) {
  const auto& vals = values();
  for (auto _ : state) {
    int sum = 0;
    for (const auto& v : vals)
      if (auto r = significant_digits(v.as_number())) sum += r->d[14];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * vals.size()));
}
BENCHMARK(BM_SignificantDigits)->Unit(benchmark::kMillisecond);

// A sheet of 100,000 cells over 20 styles, shown cell by cell: once through the shared cache
// per cell, once with formats resolved per style.
struct SheetFixture {
  model::Workbook wb = model::workbook_new();
  SheetFixture() {
    std::vector<model::StyleId> ids;
    for (const char* c : kCodes) {
      model::Style s = model::default_style();
      s.num_fmt = core::SharedText(c);
      ids.push_back(model::style_table_intern(wb.styles, std::move(s)));
    }
    model::Sheet& sh = model::sheet_make_mut(wb.sheets[0]);
    const auto& vals = values();
    for (std::uint32_t i = 0; i < 100'000; ++i)
      model::sheet_set_cell(sh, i / 20, i % 20, model::Cell{vals[i], {}, ids[i % 20]});
  }
};

void BM_CellDisplayTextPerCell(benchmark::State& state) {
  static SheetFixture fx;
  const model::Sheet& sh = *fx.wb.sheets[0];
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (std::uint32_t r = 0; r < 5000; ++r)
      for (std::uint32_t c = 0; c < 20; ++c) bytes += cell_display_text(fx.wb, sh, r, c).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 100'000));
}
BENCHMARK(BM_CellDisplayTextPerCell)->Unit(benchmark::kMillisecond)->Threads(1)->Threads(4);

void BM_CellDisplayTextStyleFormats(benchmark::State& state) {
  static SheetFixture fx;
  const model::Sheet& sh = *fx.wb.sheets[0];
  for (auto _ : state) {
    StyleFormats formats(fx.wb);
    std::size_t bytes = 0;
    for (std::uint32_t r = 0; r < 5000; ++r)
      for (std::uint32_t c = 0; c < 20; ++c) bytes += cell_display_text(formats, sh, r, c).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 100'000));
}
BENCHMARK(BM_CellDisplayTextStyleFormats)->Unit(benchmark::kMillisecond)->Threads(1)->Threads(4);

void BM_Compile(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(compile_number_format(kCodes[i++ % 20]));
}
BENCHMARK(BM_Compile);

void BM_ThreadCacheHit(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(compile_number_format_cached(kCodes[i++ % 20]));
}
BENCHMARK(BM_ThreadCacheHit);

void BM_SharedCacheHit(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(cached_number_format(kCodes[i++ % 20]));
}
BENCHMARK(BM_SharedCacheHit)->Threads(1)->Threads(4);

}  // namespace

BENCHMARK_MAIN();
