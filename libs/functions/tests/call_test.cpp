// Argument-count checks and element-wise lifting, on stand-in table entries
// whose implementations record what they were called with.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "function_test_support.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

std::atomic<int> g_calls{0};

// Writes its arguments back as "value/flag|value/flag".
Value echo_impl(std::span<const CallArg> args, FunctionContext&) {
  ++g_calls;
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += "|";
    out += show(args[i].value);
    if (args[i].from_reference) out += "@";
  }
  return Value::text(std::string_view(out));
}

// Returns a 2×1 array whose first element is its first argument.
Value array_impl(std::span<const CallArg> args, FunctionContext&) {
  ++g_calls;
  return arr(2, 1, {args[0].value, num(99)});
}

constexpr std::uint8_t kScalarWhole[] = {1, 0};
constexpr std::uint8_t kWholeScalar[] = {0, 1};

FunctionSpec make_spec(std::span<const std::uint8_t> kinds, std::uint64_t min, std::uint64_t max,
                       FunctionImpl impl = echo_impl) {
  return FunctionSpec{"TEST", kinds, "TEST()", "A stand-in.", min, max, impl, FunctionCategory::MathTrig, false};
}

struct LiftCase {
  std::span<const std::uint8_t> kinds;
  std::string_view call;
  std::string_view expected;
};

TEST(CallFunction, LiftsScalarPositionsOverArrays) {
  const LiftCase cases[] = {
      // One array at a scalar position: one call per element.
      {kArgKindsScalar, "T({-1,2;-3,4})", R"({"-1","2";"-3","4"})"},
      // A column and a row span the full grid; row r from the first, column c from the second.
      {kArgKindsScalar, "T({1.25;2.5}, {1,0})", R"({"1.25|1","1.25|0";"2.5|1","2.5|0"})"},
      // A shorter array has no cell at the third column: #N/A stands in for it.
      {kArgKindsScalar, R"(T({"a","bb","ccc"}, {1,2}))", R"({"""a""|1","""bb""|2","""ccc""|#N/A"})"},
      // A 1×1 array at a scalar position gives a plain value.
      {kArgKindsScalar, "T({7})", R"("7")"},
      // The flag of the argument as given is kept for every element.
      {kArgKindsScalar, "T(@{1;2}, 3)", R"({"1@|3";"2@|3"})"},
      // An array at a position of kind 0 passes whole while another position lifts.
      {kWholeScalar, "T({1,2}, {3;4})", R"({"{1,2}|3";"{1,2}|4"})"},
      {kScalarWhole, "T({1;2}, {3,4}, {5;6})", R"({"1|{3,4}|{5;6}";"2|{3,4}|{5;6}"})"},
      // Past the end of the kind list the last kind repeats.
      {kScalarWhole, "T(1, 2, {3;4})", R"("1|2|{3;4}")"},
      // Nothing lifts: the implementation sees the arguments unchanged.
      {kArgKindsWhole, "T({1,2})", R"("{1,2}")"},
      {std::span<const std::uint8_t>(), "T({1,2})", R"("{1,2}")"},
  };
  TestContext ctx;
  for (const LiftCase& c : cases) {
    FunctionSpec spec = make_spec(c.kinds, 0, kVariadic);
    Value got = call_function(spec, args_of(c.call), ctx);
    EXPECT_TRUE(same_value(got, V(c.expected))) << c.call << " gave " << show(got);
  }
}

TEST(CallFunction, NestedArraysAndArrayResultsGiveTheirFirstElement) {
  TestContext ctx;
  FunctionSpec spec = make_spec(kArgKindsScalar, 1, 1, array_impl);
  // Each element call returns a 2×1 array; only its top-left element is kept.
  Value got = call_function(spec, args_of("T({1,2})"), ctx);
  EXPECT_TRUE(same_value(got, V("{1,2}"))) << show(got);

  // An element that is itself an array arrives as that array's first element.
  FunctionSpec echo = make_spec(kArgKindsScalar, 1, 1);
  std::vector<CallArg> nested{lit(arr(1, 2, {arr(1, 2, {num(5), num(6)}), arr(0, 0, {})}))};
  got = call_function(echo, nested, ctx);
  EXPECT_TRUE(same_value(got, V(R"({"5","<empty>"})"))) << show(got);
}

TEST(CallFunction, CountChecksRefuseWithoutCalling) {
  TestContext ctx;
  FunctionSpec two_or_three = make_spec(kArgKindsScalar, 2, 3);
  FunctionSpec none = make_spec(kArgKindsScalar, 0, 0);
  FunctionSpec any = make_spec(kArgKindsWhole, 1, kVariadic);
  std::vector<CallArg> many(256, lit(num(1)));
  struct Case {
    const FunctionSpec* spec;
    std::size_t count;
    bool refused;
  } cases[] = {
      {&two_or_three, 1, true}, {&two_or_three, 2, false}, {&two_or_three, 3, false}, {&two_or_three, 4, true},
      {&none, 0, false},        {&none, 1, true},          {&any, 255, false},        {&any, 256, true},
  };
  for (const Case& c : cases) {
    g_calls = 0;
    Value got = call_function(*c.spec, std::span<const CallArg>(many).first(c.count), ctx);
    if (c.refused) {
      EXPECT_TRUE(same_value(got, err(CellError::Value))) << c.count << " args gave " << show(got);
      EXPECT_EQ(g_calls, 0) << c.count;
    } else {
      EXPECT_EQ(g_calls, 1) << c.count;
    }
  }
}

TEST(CallFunction, OversizedLiftIsRefusedBeforeAnyCall) {
  TestContext ctx;
  FunctionSpec spec = make_spec(kArgKindsScalar, 0, kVariadic);
  std::vector<Value> column(3163, num(1));
  std::vector<CallArg> args{lit(arr(3163, 1, column)), lit(arr(1, 3163, column))};
  g_calls = 0;
  EXPECT_TRUE(same_value(call_function(spec, args, ctx), err(CellError::Num)));
  EXPECT_EQ(g_calls, 0);

  // Exactly 10,000,000 cells are allowed: 10,000 × 1,000.
  FunctionSpec cheap = make_spec(kArgKindsScalar, 0, kVariadic, [](std::span<const CallArg>, FunctionContext&) {
    return Value::number(1);
  });
  std::vector<CallArg> edge{lit(arr(10000, 1, std::vector<Value>(10000, num(1)))),
                            lit(arr(1, 1000, std::vector<Value>(1000, num(1))))};
  Value got = call_function(cheap, edge, ctx);
  ASSERT_TRUE(got.is_array());
  EXPECT_EQ(got.as_array().rows, 10000u);
  EXPECT_EQ(got.as_array().cols, 1000u);
}

}  // namespace
}  // namespace vorlane::functions
