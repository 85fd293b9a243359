// The conditional aggregates over ranges handed over as cell areas must give
// exactly what they give over the same ranges read into arrays.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "function_test_support.hpp"
#include "vorlane/functions/cell_area.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

// An area over an array; some blank positions count as stored (style-only
// cells), and the walk can be declined as a host with spills would.
class ArrayArea : public CellArea {
 public:
  ArrayArea(Array a, std::vector<bool> stored, bool decline)
      : a_(std::move(a)), stored_(std::move(stored)), decline_(decline) {}
  std::uint64_t rows() const override { return a_.rows; }
  std::uint64_t cols() const override { return a_.cols; }
  bool for_each_stored(CellVisitor visit) override {
    if (decline_) return false;
    for (std::uint64_t r = 0; r < a_.rows; ++r)
      for (std::uint64_t c = 0; c < a_.cols; ++c) {
        std::uint64_t i = r * a_.cols + c;
        if (!stored_[i] && a_.data[i].is_empty()) continue;
        ++visited;
        if (!visit(r, c, a_.data[i])) return true;
      }
    return true;
  }
  Value value_at(std::uint64_t r, std::uint64_t c) override {
    ++lookups;
    return a_.at(r, c);
  }
  Value read() override {
    ++reads;
    if (a_.rows == 1 && a_.cols == 1) return a_.data[0];
    return Value::array(a_);
  }
  int visited = 0, lookups = 0, reads = 0;

 private:
  Array a_;
  std::vector<bool> stored_;
  bool decline_;
};

class AreaContext : public TestContext {
 public:
  std::map<std::size_t, CellArea*> areas;
  CellArea* arg_area(std::size_t i) override {
    auto it = areas.find(i);
    return it == areas.end() ? nullptr : it->second;
  }
};

const char* const kCriteria[] = {R"(">1")", R"("<>2")", R"("")", R"("<>")", R"("a*")", "2", R"("=")", "#N/A",
                                 R"(">=b")", "TRUE", R"("<>a")", "0"};

Value random_cell(std::mt19937& rng) {
  switch (rng() % 9) {
    case 0:
    case 1: return Value();
    case 2: return num(double(rng() % 4));
    case 3: return num(double(rng() % 4) - 1.5);
    case 4: return txt(rng() % 2 ? "a" : "b");
    case 5: return txt(rng() % 2 ? "" : "ab");
    case 6: return boolean(rng() % 2);
    case 7: return rng() % 4 == 0 ? err(CellError::NA) : num(2);
    default: return txt("2");
  }
}

Array random_array(std::mt19937& rng, std::uint64_t rows, std::uint64_t cols) {
  std::vector<Value> d;
  for (std::uint64_t i = 0; i < rows * cols; ++i) d.push_back(random_cell(rng));
  return Array{rows, cols, std::move(d)};
}

std::vector<bool> random_stored(std::mt19937& rng, std::uint64_t n) {
  std::vector<bool> s(n);
  for (std::uint64_t i = 0; i < n; ++i) s[i] = rng() % 3 == 0;
  return s;
}

// Calls `name` twice: once with every range as an array, once with the range
// positions handed over as areas; the results must be the same.
void check_same(std::mt19937& rng, std::string_view name, std::vector<CallArg> args,
                const std::vector<std::size_t>& range_positions, bool decline) {
  TestContext plain;
  Value want = call_with(plain, name, args);
  AreaContext ctx;
  std::vector<std::unique_ptr<ArrayArea>> owned;
  std::vector<CallArg> area_args = args;
  for (std::size_t p : range_positions) {
    const Value& v = args[p].value;
    Array a = v.is_array() ? v.as_array() : Array{1, 1, {v}};
    auto stored = random_stored(rng, a.data.size());
    owned.push_back(std::make_unique<ArrayArea>(std::move(a), std::move(stored), decline));
    ctx.areas[p] = owned.back().get();
    area_args[p] = CallArg{Value(), true};
  }
  Value got = call_with(ctx, name, area_args);
  std::string call = std::string(name) + "(";
  for (const CallArg& a : args) call += show(a.value) + "; ";
  EXPECT_TRUE(same_value(got, want)) << call << ")\n  areas gave " << show(got) << "\n  arrays gave " << show(want);
}

TEST(MathConditionalAreas, SameAsArrays) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 400; ++round) {
    const bool decline = round % 7 == 0;
    const std::uint64_t rows = 1 + rng() % 6, cols = 1 + rng() % 3;
    Value crit = V(kCriteria[rng() % std::size(kCriteria)]);
    Value crit2 = V(kCriteria[rng() % std::size(kCriteria)]);
    Value range = Value::array(random_array(rng, rows, cols));
    Value range2 = Value::array(random_array(rng, rows, cols));
    Value target = Value::array(random_array(rng, rows, cols));
    // A values block of another shape: cells beyond it are skipped.
    Value other = Value::array(random_array(rng, 1 + rng() % 6, 1 + rng() % 3));

    check_same(rng, "COUNTIF", {ref(range), lit(crit)}, {0}, decline);
    check_same(rng, "SUMIF", {ref(range), lit(crit)}, {0}, decline);
    check_same(rng, "SUMIF", {ref(range), lit(crit), ref(target)}, {0, 2}, decline);
    check_same(rng, "SUMIF", {ref(range), lit(crit), ref(target)}, {2}, decline);
    check_same(rng, "SUMIF", {ref(range), lit(crit), ref(other)}, {0, 2}, decline);
    check_same(rng, "AVERAGEIF", {ref(range), lit(crit), ref(target)}, {0}, decline);
    check_same(rng, "SUMIFS", {ref(target), ref(range), lit(crit)}, {0, 1}, decline);
    check_same(rng, "SUMIFS", {ref(target), ref(range), lit(crit), ref(range2), lit(crit2)}, {0, 1, 3}, decline);
    check_same(rng, "AVERAGEIFS", {ref(target), ref(range), lit(crit), ref(range2), lit(crit2)}, {3}, decline);
    check_same(rng, "MAXIFS", {ref(target), ref(range), lit(crit)}, {0}, decline);
    check_same(rng, "MINIFS", {ref(target), ref(range), lit(crit), ref(range2), lit(crit2)}, {0, 1}, decline);
    check_same(rng, "COUNTIFS", {ref(range), lit(crit)}, {0}, decline);
    check_same(rng, "COUNTIFS", {ref(range), lit(crit), ref(range2), lit(crit2)}, {0, 2}, decline);
    check_same(rng, "COUNTIFS", {ref(range), lit(crit), ref(range2), lit(crit2)}, {2}, decline);
    // Shape mismatches and unpaired arguments are refused the same way.
    check_same(rng, "SUMIFS", {ref(target), ref(other), lit(crit)}, {0, 1}, decline);
    check_same(rng, "COUNTIFS", {ref(range), lit(crit), ref(other), lit(crit2)}, {0, 2}, decline);
    check_same(rng, "COUNTIFS", {ref(range), lit(crit), ref(range2)}, {0, 2}, decline);
  }
}

TEST(MathConditionalAreas, CriteriaArraysLiftOverAreas) {
  Array column{3, 1, {num(1), num(2), num(3)}};
  ArrayArea area(column, {false, false, false}, false);
  AreaContext ctx;
  ctx.areas[0] = &area;
  std::vector<CallArg> args{CallArg{Value(), true}, lit(V(R"({">1","<3"})"))};
  EXPECT_TRUE(same_value(call_with(ctx, "SUMIF", args), V("{5,3}")));
}

TEST(MathConditionalAreas, WalksStoredCellsOnly) {
  // A tall, sparse range: the count of blanks comes from the shape, not from
  // visiting every position.
  const std::uint64_t rows = 1'000'000;
  std::vector<Value> cells(rows);
  cells[10] = num(5);
  cells[999'999] = txt("x");
  ArrayArea area(Array{rows, 1, std::move(cells)}, std::vector<bool>(rows, false), false);
  AreaContext ctx;
  ctx.areas[0] = &area;
  std::vector<CallArg> blanks{CallArg{Value(), true}, lit(txt(""))};
  EXPECT_EQ(call_with(ctx, "COUNTIF", blanks), Value::number(rows - 2));
  EXPECT_EQ(area.visited, 2);
  EXPECT_EQ(area.reads, 0);
  std::vector<CallArg> sum{CallArg{Value(), true}, lit(txt(">1"))};
  EXPECT_EQ(call_with(ctx, "SUMIF", sum), Value::number(5));
  EXPECT_EQ(area.lookups, 0);
}

TEST(MathConditionalAreas, PositionsThatMayBeAreas) {
  struct Case {
    const char* name;
    std::size_t position;
    bool want;
  };
  const Case cases[] = {
      {"SUMIF", 0, true},     {"SUMIF", 1, false},     {"SUMIF", 2, true},     {"COUNTIF", 0, true},
      {"COUNTIF", 1, false},  {"SUMIFS", 0, true},     {"SUMIFS", 1, true},    {"SUMIFS", 2, false},
      {"SUMIFS", 253, true},  {"COUNTIFS", 0, true},   {"COUNTIFS", 1, false}, {"COUNTIFS", 254, true},
      {"MAXIFS", 3, true},    {"AVERAGEIF", 2, true},  {"SUM", 0, false},      {"VLOOKUP", 1, false},
  };
  for (const Case& c : cases) {
    const FunctionSpec* spec = lookup_function(c.name);
    ASSERT_NE(spec, nullptr) << c.name;
    EXPECT_EQ(accepts_cell_area(*spec, c.position), c.want) << c.name << " " << c.position;
  }
}

}  // namespace
}  // namespace vorlane::functions
