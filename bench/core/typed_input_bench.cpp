// Typed input over the fields of a delimited-text import (numbers, words with
// dashes, ISO dates, negative decimals, percentages, long notes, booleans), and
// over texts that no reading accepts, at 100,000 rows of ten fields.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vorlane/core/typed_input.hpp"

using namespace vorlane::core;

namespace {

constexpr unsigned long long kRows = 100'000;

// The ten fields of one row of the import benchmark's file, unquoted.
std::vector<std::string> import_fields() {
  std::vector<std::string> out;
  out.reserve(kRows * 10);
  char buf[256];
  auto add = [&](int n) {
    if (n <= 0 || n >= int(sizeof buf)) std::abort();
    out.emplace_back(buf, std::size_t(n));
  };
  for (unsigned long long r = 0; r < kRows; ++r) {
    add(std::snprintf(buf, sizeof buf, "%llu", r));
    add(std::snprintf(buf, sizeof buf, "%llu.%06llu", r % 100000, r * 7919 % 1000000));
    add(std::snprintf(buf, sizeof buf, "%llu.%04llu", r % 97, r * 31 % 10000));
    add(std::snprintf(buf, sizeof buf, "-%llu.%03llu", r % 1000, r * 13 % 1000));
    add(std::snprintf(buf, sizeof buf, "customer-%08llu-%s", r, (r % 2) ? "north" : "south"));
    add(std::snprintf(buf, sizeof buf, "City of %c%c%c%c%c%c", char('A' + r % 26), char('a' + r % 23),
                      char('a' + r % 19), char('a' + r % 17), char('a' + r % 13), char('a' + r % 11)));
    add(std::snprintf(buf, sizeof buf, "2024-%02llu-%02llu", 1 + r % 12, 1 + r % 28));
    add(std::snprintf(buf, sizeof buf, "%llu.%llu%%", r % 100, r % 10));
    add(std::snprintf(buf, sizeof buf,
                      "note %llu, with a comma and \"quotes\" inside, written long enough to fill the whole "
                      "row out: 200 bytes",
                      r));
    add(std::snprintf(buf, sizeof buf, "%s", (r % 3) ? "TRUE" : "FALSE"));
  }
  return out;
}

// Texts that stay texts: codes, names, sentences, part numbers, versions.
std::vector<std::string> plain_texts() {
  static const char* const kForms[] = {
      "SKU-%05llu-B",   "item %llu of the list", "Smith, John %llu", "v1.%llu.3-beta", "A-%llu",
      "%llu apples",    "room %llu, floor 2",    "x%llu",            "north-east %llu", "ref/%llu/a",
  };
  std::vector<std::string> out;
  out.reserve(kRows * 10);
  char buf[128];
  for (unsigned long long r = 0; r < kRows; ++r)
    for (const char* f : kForms) out.emplace_back(buf, std::size_t(std::snprintf(buf, sizeof buf, f, r)));
  return out;
}

void run(benchmark::State& state, const std::vector<std::string>& texts) {
  for (auto _ : state) {
    std::size_t numbers = 0;
    for (const std::string& t : texts) numbers += parse_typed_input(t, false).value.is_number();
    benchmark::DoNotOptimize(numbers);
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
}

void BM_TypedInputImportFields(benchmark::State& state) {
  static const std::vector<std::string> texts = import_fields();
  run(state, texts);
}
BENCHMARK(BM_TypedInputImportFields)->Unit(benchmark::kMillisecond);

void BM_TypedInputPlainTexts(benchmark::State& state) {
  static const std::vector<std::string> texts = plain_texts();
  run(state, texts);
}
BENCHMARK(BM_TypedInputPlainTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
