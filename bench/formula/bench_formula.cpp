// Parsing and printing throughput: a million mixed formulas, and single
// formulas at the 8,192-character limit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/formula/structural.hpp"

using namespace vorlane::formula;

namespace {

// A mix of the shapes workbooks hold: plain arithmetic, aggregates over
// ranges, lookups across sheets, nested conditions, texts, tables and arrays.
std::vector<std::string> mixed_formulas(std::size_t distinct) {
  const char* shapes[] = {
      "A{r}+B{r}*2",
      "SUM(A1:A{r})",
      "IF(C{r}>0,C{r}*$B$1,\"none\")",
      "VLOOKUP($A{r},'Price List'!$A$2:$D$500,3,FALSE)",
      "IFERROR(INDEX(Data!B:B,MATCH(A{r},Data!A:A,0)),\"\")",
      "ROUND(AVERAGE(B{r}:F{r})*1.175,2)",
      "\"Total: \"&TEXT(SUM(Sales[Amount]),\"#,##0.00\")",
      "SUMIFS(Sales[Amount],Sales[Region],$H$2,Sales[Year],2024)",
      "[@Qty]*[@[Unit Price]]",
      "AND(A{r}<>\"\",OR(B{r}=1,B{r}=2))",
      "SUMPRODUCT((A2:A{r}>0)*(B2:B{r}))",
      "LET(x,A{r}*2,y,x+1,x*y)",
      "-B{r}^2+4*A{r}*C{r}",
      "XLOOKUP(A{r},Jan:Dec!A1:A100,Jan:Dec!B1:B100)",
      "MAX(0,MIN(100,D{r}%))",
      "{1,2,3;4,5,6}",
      "DATE(2024,MONTH(A{r})+1,0)-A{r}",
      "SORT(FILTER(A2:C{r},C2:C{r}>100))",
  };
  std::vector<std::string> out;
  out.reserve(distinct);
  for (std::size_t i = 0; out.size() < distinct; ++i) {
    std::string s = shapes[i % std::size(shapes)];
    const std::string row = std::to_string(2 + i % 5000);
    for (std::size_t p; (p = s.find("{r}")) != std::string::npos;) s.replace(p, 3, row);
    out.push_back(std::move(s));
  }
  return out;
}

constexpr std::size_t kFormulas = 1'000'000;

void BM_ParseAndPrintMillionMixed(benchmark::State& state) {
  const auto texts = mixed_formulas(4096);
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kFormulas; ++i) {
      const std::string& t = texts[i % texts.size()];
      auto e = parse_formula(t);
      out.clear();
      write_expr(out, *e);
      benchmark::DoNotOptimize(out.data());
      bytes += t.size();
    }
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * kFormulas));
  state.SetBytesProcessed(std::int64_t(bytes));
}
BENCHMARK(BM_ParseAndPrintMillionMixed)->Unit(benchmark::kMillisecond);

void BM_ParseMillionMixed(benchmark::State& state) {
  const auto texts = mixed_formulas(4096);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kFormulas; ++i) {
      auto e = parse_formula(texts[i % texts.size()]);
      benchmark::DoNotOptimize(e);
    }
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * kFormulas));
}
BENCHMARK(BM_ParseMillionMixed)->Unit(benchmark::kMillisecond);

void BM_PrintMillionMixed(benchmark::State& state) {
  std::vector<Expr> trees;
  for (const auto& t : mixed_formulas(4096)) trees.push_back(*parse_formula(t));
  std::string out;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kFormulas; ++i) {
      out.clear();
      write_expr(out, trees[i % trees.size()]);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * kFormulas));
}
BENCHMARK(BM_PrintMillionMixed)->Unit(benchmark::kMillisecond);

// Copying formulas down a column: clone, shift and print.
void BM_ShiftMillionMixed(benchmark::State& state) {
  std::vector<Expr> trees;
  for (const auto& t : mixed_formulas(4096)) trees.push_back(*parse_formula(t));
  std::string out;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kFormulas; ++i) {
      Expr moved = shift_relative_refs(trees[i % trees.size()], 1, 0);
      out.clear();
      write_expr(out, moved);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * kFormulas));
}
BENCHMARK(BM_ShiftMillionMixed)->Unit(benchmark::kMillisecond);

void BM_InsertRowsMillionMixed(benchmark::State& state) {
  std::vector<Expr> trees;
  for (const auto& t : mixed_formulas(4096)) trees.push_back(*parse_formula(t));
  const SheetEdit edit = InsertLines{10, 3, LineAxis::RowAxis};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kFormulas; ++i) {
      Expr e = adjust_refs_for_edit(trees[i % trees.size()], "Sheet1", "Sheet1", edit);
      benchmark::DoNotOptimize(e);
    }
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * kFormulas));
}
BENCHMARK(BM_InsertRowsMillionMixed)->Unit(benchmark::kMillisecond);

// Formulas of exactly 8,192 characters: a long left-leaning sum, and nested calls.
std::string long_sum() {
  std::string s = "A1";
  for (int i = 2; s.size() < kMaxFormulaChars; ++i) s += "+A" + std::to_string(i % 1000 + 1);
  s.resize(kMaxFormulaChars);
  while (s.back() == '+' || s.back() == 'A') s.back() = '1';
  return s;
}

std::string long_nested() {
  std::string s;
  for (int i = 0; i < 200; ++i) s += "IF(A" + std::to_string(i + 1) + ">0,";
  std::string tail;
  for (int i = 0; i < 200; ++i) tail += ",\"x\")";
  std::string middle = "SUM(B1:B9)";
  while (s.size() + middle.size() + 3 + tail.size() <= kMaxFormulaChars) middle += "*C1";
  s += middle + tail;
  while (s.size() < kMaxFormulaChars) s += " ";
  return s;
}

void parse_and_print_one(benchmark::State& state, const std::string& text) {
  if (!parse_formula(text)) {
    state.SkipWithError("formula does not parse");
    return;
  }
  std::string out;
  for (auto _ : state) {
    auto e = parse_formula(text);
    out.clear();
    write_expr(out, *e);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

void BM_ParseAndPrintLongSum(benchmark::State& state) { parse_and_print_one(state, long_sum()); }
BENCHMARK(BM_ParseAndPrintLongSum)->Unit(benchmark::kMicrosecond);

void BM_ParseAndPrintLongNested(benchmark::State& state) { parse_and_print_one(state, long_nested()); }
BENCHMARK(BM_ParseAndPrintLongNested)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
