// Text functions over columns of cells (lifted element by element) and over
// long texts: extraction, substitution, joining, splitting and regular
// expressions with a cached pattern.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "vorlane/functions/registry.hpp"

namespace {

using vorlane::core::Array;
using vorlane::core::Value;
using namespace vorlane::functions;

class BenchContext : public FunctionContext {
 public:
  bool date1904() const override { return false; }
  double now() override { return 45292; }
  double random() override { return 0.5; }
  std::optional<bool> eval_criterion_formula(std::uint64_t, std::uint64_t, const Array&, std::uint64_t) override {
    return std::nullopt;
  }
};

// A column of short mixed texts such as "Order 123-ABC, Straße 7".
Value text_column(std::size_t rows) {
  Array a{rows, 1, {}};
  a.data.reserve(rows);
  for (std::size_t i = 0; i < rows; ++i)
    a.data.push_back(Value::text("Order " + std::to_string(i) + "-ABC, Straße " + std::to_string(i % 97)));
  return Value::array(std::move(a));
}

void run_call(benchmark::State& state, const char* name, std::vector<CallArg> args) {
  BenchContext ctx;
  const FunctionSpec* spec = lookup_function(name);
  for (auto _ : state) benchmark::DoNotOptimize(call_function(*spec, args, ctx));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

CallArg lit(Value v) { return CallArg{std::move(v), false}; }

void BM_LenColumn(benchmark::State& state) {
  run_call(state, "LEN", {{text_column(static_cast<std::size_t>(state.range(0))), true}});
}
BENCHMARK(BM_LenColumn)->Arg(100'000);

void BM_MidColumn(benchmark::State& state) {
  run_call(state, "MID", {{text_column(static_cast<std::size_t>(state.range(0))), true}, lit(Value::number(7)),
                          lit(Value::number(5))});
}
BENCHMARK(BM_MidColumn)->Arg(100'000);

void BM_SubstituteColumn(benchmark::State& state) {
  run_call(state, "SUBSTITUTE", {{text_column(static_cast<std::size_t>(state.range(0))), true},
                                 lit(Value::text("-")), lit(Value::text(" / "))});
}
BENCHMARK(BM_SubstituteColumn)->Arg(100'000);

void BM_SearchWildcardColumn(benchmark::State& state) {
  run_call(state, "SEARCH", {lit(Value::text("a?c*7")), {text_column(static_cast<std::size_t>(state.range(0))), true}});
}
BENCHMARK(BM_SearchWildcardColumn)->Arg(100'000);

void BM_UpperColumn(benchmark::State& state) {
  run_call(state, "UPPER", {{text_column(static_cast<std::size_t>(state.range(0))), true}});
}
BENCHMARK(BM_UpperColumn)->Arg(100'000);

void BM_TextJoinColumn(benchmark::State& state) {
  run_call(state, "TEXTJOIN", {lit(Value::text(",")), lit(Value::boolean(true)),
                               {text_column(static_cast<std::size_t>(state.range(0))), true}});
}
BENCHMARK(BM_TextJoinColumn)->Arg(1'000);

void BM_TextSplitLongText(benchmark::State& state) {
  std::string text;
  for (std::int64_t i = 0; i < state.range(0); ++i) text += "cell" + std::to_string(i) + (i % 10 == 9 ? ";" : ",");
  run_call(state, "TEXTSPLIT", {lit(Value::text(text)), lit(Value::text(",")), lit(Value::text(";"))});
}
BENCHMARK(BM_TextSplitLongText)->Arg(4'000);

void BM_RegexTestColumn(benchmark::State& state) {
  run_call(state, "REGEXTEST", {{text_column(static_cast<std::size_t>(state.range(0))), true},
                                lit(Value::text("^Order \\d+-[A-Z]{3}, \\w+ \\d+$"))});
}
BENCHMARK(BM_RegexTestColumn)->Arg(100'000);

void BM_RegexReplaceColumn(benchmark::State& state) {
  run_call(state, "REGEXREPLACE", {{text_column(static_cast<std::size_t>(state.range(0))), true},
                                   lit(Value::text("(\\d+)-(?<code>[A-Z]+)")), lit(Value::text("${code}#$1"))});
}
BENCHMARK(BM_RegexReplaceColumn)->Arg(100'000);

void BM_RegexExtractAllLongText(benchmark::State& state) {
  std::string text;
  for (std::int64_t i = 0; i < state.range(0); ++i) text += "x" + std::to_string(i) + " ";
  run_call(state, "REGEXEXTRACT", {lit(Value::text(text)), lit(Value::text("\\d+")), lit(Value::number(1))});
}
BENCHMARK(BM_RegexExtractAllLongText)->Arg(5'000);

}  // namespace
BENCHMARK_MAIN();
