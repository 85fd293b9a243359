// Sorting mixed cell values and reading texts as numbers, at a million values each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "vorlane/core/value.hpp"

using namespace vorlane::core;

// Counts heap allocations so the benchmarks can report them per value. GCC flags
// malloc/free in replaced operators as mismatched when it inlines them.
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

constexpr std::size_t kCount = 1'000'000;

std::string random_word(std::mt19937_64& rng) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s(3 + rng() % 8, 'a');
  for (char& c : s) c = kLetters[rng() % 52];
  return s;
}

// Numbers (some of them nearly equal), texts of mixed case, booleans, errors and blanks.
std::vector<Value> mixed_values() {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> num(-1e6, 1e6);
  std::vector<Value> v;
  v.reserve(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    switch (rng() % 10) {
      case 0: case 1: case 2: case 3: v.push_back(Value::number(num(rng))); break;
      case 4: v.push_back(Value::number(0.1 * double(rng() % 1000) + 0.2 - 0.2)); break;
      case 5: case 6: v.push_back(Value::text(random_word(rng))); break;
      case 7: v.push_back(Value::boolean(rng() % 2)); break;
      case 8: v.push_back(Value::error(static_cast<CellError>(rng() % kCellErrorCount))); break;
      default: v.push_back(Value()); break;
    }
  }
  return v;
}

void BM_SortMixedValues(benchmark::State& state) {
  const std::vector<Value> values = mixed_values();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Value> v = values;
    state.ResumeTiming();
    // Stable, as spreadsheet sorts are; merge sort also stays safe where the
    // tolerance makes nearly equal numbers compare inconsistently.
    std::stable_sort(v.begin(), v.end(), [](const Value& a, const Value& b) { return compare_values(a, b) == Ordering::Less; });
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(kCount));
}
BENCHMARK(BM_SortMixedValues)->Unit(benchmark::kMillisecond);

enum class TextMix { Plain, Mixed };

std::vector<Value> number_texts(TextMix mix) {
  std::mt19937_64 rng(7);
  std::vector<Value> v;
  v.reserve(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    const unsigned k = mix == TextMix::Plain ? 0 : unsigned(rng() % 10);
    const unsigned x = unsigned(rng() % 100000);
    std::string s;
    switch (k) {
      case 0: case 1: case 2: case 3: s = fmt::format("{}.{:02}", x, x % 100); break;
      case 4: s = fmt::format("{}%", x % 100); break;
      case 5: s = fmt::format("${},{:03}.50", x % 1000 + 1, x % 1000); break;
      case 6: s = fmt::format("{}/{}/2024", x % 12 + 1, x % 28 + 1); break;
      case 7: s = fmt::format("2024-{:02}-{:02} {}:{:02}", x % 12 + 1, x % 28 + 1, x % 24, x % 60); break;
      case 8: s = random_word(rng); break;
      default: s = fmt::format("Total {}", x); break;
    }
    v.push_back(Value::text(s));
  }
  return v;
}

void run_value_to_number(benchmark::State& state, TextMix mix) {
  const std::vector<Value> texts = number_texts(mix);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    double sum = 0;
    const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
    for (const Value& t : texts) {
      auto n = value_to_number(t, false);
      if (n) sum += *n;
    }
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(kCount));
  state.counters["allocs_per_text"] = double(allocations) / double(state.iterations() * kCount);
}

void BM_ValueToNumberPlainTexts(benchmark::State& state) { run_value_to_number(state, TextMix::Plain); }
void BM_ValueToNumberMixedTexts(benchmark::State& state) { run_value_to_number(state, TextMix::Mixed); }
BENCHMARK(BM_ValueToNumberPlainTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueToNumberMixedTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
