// Lookups over large tables, element-wise lifting and criteria matching.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "vorlane/functions/conditional.hpp"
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

// Two columns: key (number or text "k<i>") and payload.
Value make_table(std::size_t rows, bool text_keys) {
  Array a{rows, 2, {}};
  a.data.reserve(rows * 2);
  for (std::size_t i = 0; i < rows; ++i) {
    a.data.push_back(text_keys ? Value::text("k" + std::to_string(i)) : Value::number(static_cast<double>(i)));
    a.data.push_back(Value::number(static_cast<double>(i) * 2));
  }
  return Value::array(std::move(a));
}

void run_call(benchmark::State& state, const char* name, std::vector<CallArg> args) {
  BenchContext ctx;
  const FunctionSpec* spec = lookup_function(name);
  for (auto _ : state) benchmark::DoNotOptimize(call_function(*spec, args, ctx));
}

void BM_VlookupExactNumberLastRow(benchmark::State& state) {
  auto n = static_cast<std::size_t>(state.range(0));
  run_call(state, "VLOOKUP",
           {{Value::number(static_cast<double>(n - 1)), false}, {make_table(n, false), true}, {Value::number(2), false},
            {Value::boolean(false), false}});
}
BENCHMARK(BM_VlookupExactNumberLastRow)->Arg(100'000);

void BM_VlookupExactTextLastRow(benchmark::State& state) {
  auto n = static_cast<std::size_t>(state.range(0));
  run_call(state, "VLOOKUP",
           {{Value::text("K" + std::to_string(n - 1)), false}, {make_table(n, true), true}, {Value::number(2), false},
            {Value::boolean(false), false}});
}
BENCHMARK(BM_VlookupExactTextLastRow)->Arg(100'000);

void BM_VlookupApproximate(benchmark::State& state) {
  auto n = static_cast<std::size_t>(state.range(0));
  run_call(state, "VLOOKUP",
           {{Value::number(static_cast<double>(n) / 3 + 0.5), false}, {make_table(n, false), true},
            {Value::number(2), false}});
}
BENCHMARK(BM_VlookupApproximate)->Arg(100'000);

void BM_XmatchBinary(benchmark::State& state) {
  auto n = static_cast<std::size_t>(state.range(0));
  Array col{n, 1, {}};
  for (std::size_t i = 0; i < n; ++i) col.data.push_back(Value::number(static_cast<double>(i)));
  run_call(state, "XMATCH",
           {{Value::number(static_cast<double>(n) / 3), false}, {Value::array(std::move(col)), true},
            {Value::number(0), false}, {Value::number(2), false}});
}
BENCHMARK(BM_XmatchBinary)->Arg(1'000'000);

void BM_LiftedIsNumber(benchmark::State& state) {
  auto n = static_cast<std::size_t>(state.range(0));
  Array col{n, 1, {}};
  for (std::size_t i = 0; i < n; ++i) col.data.push_back(i % 2 ? Value::number(1) : Value::text("x"));
  run_call(state, "ISNUMBER", {{Value::array(std::move(col)), true}});
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_LiftedIsNumber)->Arg(1'000'000);

void BM_CriteriaMask(benchmark::State& state, const char* criterion, bool text_cells) {
  std::size_t n = 1'000'000;
  Array col{n, 1, {}};
  for (std::size_t i = 0; i < n; ++i)
    col.data.push_back(text_cells ? Value::text(i % 3 ? "apple" : "banana") : Value::number(static_cast<double>(i % 1000)));
  std::vector<CallArg> args{{Value::array(std::move(col)), true}, {Value::text(criterion), false}};
  for (auto _ : state) benchmark::DoNotOptimize(ifs_mask(args, 0, n, 1));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK_CAPTURE(BM_CriteriaMask, number_greater, ">500", false);
BENCHMARK_CAPTURE(BM_CriteriaMask, text_pattern, "a*", true);
BENCHMARK_CAPTURE(BM_CriteriaMask, text_equal, "banana", true);

}  // namespace

BENCHMARK_MAIN();
