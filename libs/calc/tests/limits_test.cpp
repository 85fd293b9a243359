// Limits of evaluation: the nesting depth, the C++ stack, long operator chains
// and the clipping of large reads.
#include <gtest/gtest.h>

#include "eval_test_support.hpp"
#include "vorlane/calc/elementwise.hpp"
#include "vorlane/calc/lambda.hpp"
#include "vorlane/calc/stack.hpp"
#include "vorlane/formula/parser.hpp"

namespace vorlane::calc::testing {
namespace {

using core::Value;
using formula::Expr;

// Names n1 .. nk where n_i is n_(i+1) and n_k holds 7: evaluating n1 from a
// top-level formula uses k + 1 levels.
model::Workbook name_chain(int k) {
  model::Workbook wb = model::workbook_new();
  for (int i = 1; i < k; ++i) wb.names.push_back({"nm_" + std::to_string(i), std::nullopt, "=nm_" + std::to_string(i + 1), "", false});
  wb.names.push_back({"nm_" + std::to_string(k), std::nullopt, "=7", "", false});
  return wb;
}

std::string eval_on_evaluation_stack(const model::Workbook& wb, const std::string& text) {
  std::string out;
  run_on_evaluation_stack([&] { out = eval_show(wb, text); });
  return out;
}

TEST(Limits, FourHundredLevelsEvaluateAndTheNextGivesCalc) {
  EXPECT_EQ(eval_on_evaluation_stack(name_chain(399), "nm_1"), "7");
  EXPECT_EQ(eval_on_evaluation_stack(name_chain(400), "nm_1"), "#CALC!");
  // The error travels up like any other.
  EXPECT_EQ(eval_on_evaluation_stack(name_chain(400), "IFERROR_UNKNOWN(nm_1)"), "#NAME?");
  EXPECT_EQ(eval_on_evaluation_stack(name_chain(400), "-nm_1"), "#CALC!");
}

TEST(Limits, DepthIsRestoredAfterHittingTheLimit) {
  const model::Workbook wb = name_chain(450);
  StoredValueHost host(wb);
  run_on_evaluation_stack([&] {
    auto tree = formula::parse_formula("nm_1+LET(x,1,x)");
    EvalContext ctx(host, 0, 0, 0, 1);
    EvalResult r = eval_expr(ctx, *tree);
    EXPECT_EQ(show_result(wb, r), "#CALC!");
    EXPECT_EQ(ctx.depth, 1u);
    EXPECT_TRUE(ctx.bindings.empty());
  });
}

TEST(Limits, RecursionThroughLambdasStopsAtTheLimitOnAnyThread) {
  // Runs on the test's own thread: the stack check keeps even a small or
  // sanitizer-sized stack from overflowing.
  const model::Workbook wb = make_workbook({});
  EXPECT_EQ(eval_show(wb, "LET(f,LAMBDA(g,x,g(g,x)),f(f,1))"), "#CALC!");
  EXPECT_EQ(eval_show(name_chain(2000), "nm_1"), "#CALC!");
}

TEST(Limits, EvaluationStackHoldsTheWholeNestingLimit) {
  // Each level must fit comfortably, whatever the build type.
  std::size_t per_level = 0;
  const model::Workbook wb = name_chain(300);
  run_on_evaluation_stack([&] {
    struct Probe : StoredValueHost {
      using StoredValueHost::StoredValueHost;
      std::size_t least = SIZE_MAX;
      core::Value cell_value(std::uint64_t s, std::uint32_t r, std::uint32_t c) override {
        least = std::min(least, evaluation_stack_left());
        return StoredValueHost::cell_value(s, r, c);
      }
    };
    model::Workbook w2 = wb;
    w2.names.back().formula = "=A1+0";
    Probe host(w2);
    const std::size_t before = evaluation_stack_left();
    auto tree = formula::parse_formula("nm_1");
    EvalContext ctx(host, 0, 0, 0, 1);
    EvalResult r = eval_expr(ctx, *tree);
    EXPECT_EQ(show_result(w2, r), "0");
    EXPECT_NE(host.least, SIZE_MAX);
    per_level = (before - host.least) / 300;
  });
  EXPECT_GT(per_level, 0u);
  std::printf("stack per nesting level: %zu bytes\n", per_level);
  EXPECT_LT(per_level * (kMaxEvalDepth + 10), kEvaluationStackBytes - kStackReserveBytes) << per_level;
}

TEST(Limits, LongOperatorChainNeitherRecursesNorHitsTheLimit) {
  Expr e = Expr::number(1);
  for (int i = 2; i <= 10000; ++i) e = Expr::binary(formula::BinaryOp::Add, std::move(e), Expr::number(i));
  const model::Workbook wb = make_workbook({});
  StoredValueHost host(wb);
  EvalContext ctx(host, 0, 0, 0, 399);
  EvalResult r = eval_expr(ctx, e);
  EXPECT_EQ(show_result(wb, r), "50005000");
  EXPECT_EQ(ctx.depth, 399u);
}

TEST(Limits, RaggedArrayConstantIsValueError) {
  std::vector<std::vector<Expr>> rows(2);
  rows[0].push_back(Expr::number(1));
  rows[0].push_back(Expr::number(2));
  rows[1].push_back(Expr::number(3));
  const model::Workbook wb = make_workbook({});
  StoredValueHost host(wb);
  EvalContext ctx(host, 0, 0, 0, 1);
  EXPECT_EQ(show_result(wb, eval_expr(ctx, Expr::array(std::move(rows)))), "#VALUE!");
  EXPECT_EQ(show_result(wb, eval_expr(ctx, Expr::array({}))), "#VALUE!");
}

TEST(Limits, NonFiniteNumberLiteralIsNum) {
  const model::Workbook wb = make_workbook({});
  StoredValueHost host(wb);
  EvalContext ctx(host, 0, 0, 0, 1);
  EXPECT_EQ(show_result(wb, eval_expr(ctx, Expr::number(1.0 / 0.0))), "#NUM!");
  EvalResult z = eval_expr(ctx, Expr::number(-0.0));
  EXPECT_FALSE(std::signbit(z.value().as_number()));
}

TEST(Limits, SpillOfErrorsAndOfNonCells) {
  const model::Workbook wb = make_workbook({});
  StoredValueHost host(wb);
  EvalContext ctx(host, 0, 0, 0, 1);
  using formula::UnaryOp;
  EXPECT_EQ(show_result(wb, eval_expr(ctx, Expr::unary(UnaryOp::Spill, Expr::call("NA", {})))), "#N/A");
  EXPECT_EQ(show_result(wb, eval_expr(ctx, Expr::unary(UnaryOp::Spill, Expr::number(1)))), "#REF!");
  auto range = formula::parse_formula("A1:A2");
  EXPECT_EQ(show_result(wb, eval_expr(ctx, Expr::unary(UnaryOp::Spill, std::move(*range)))), "#REF!");
}

TEST(Limits, ReadsUpTo16384CellsAreWholeAndLargerOnesClipped) {
  const model::Workbook wb = make_workbook(Fixture{{{"A1", "1"}}, 1, {}});
  struct Case {
    const char* formula;
    std::uint64_t cells_read;
  };
  const Case cases[] = {
      {"A1:A16384+0", 16384},  // beyond the used range, but small enough
      {"A1:A16385+0", 1},      // clipped to the used range
      {"A1:P1024+0", 16384},
      {"A1:Q1024+0", 1},
      {"A:A+0", 1},
      {"1:1+0", 16384},  // a whole row is exactly 16,384 cells
      {"1:2+0", 1},
  };
  for (const Case& c : cases) {
    StoredValueHost host(wb);
    EvalResult r = eval_text(host, c.formula);
    EXPECT_TRUE(r.value().is_array()) << c.formula;
    EXPECT_EQ(host.last_range_cells, c.cells_read) << c.formula;
  }
}

TEST(Limits, ClipKeepsTheStartAndClampsTheEnd) {
  const model::Workbook wb = make_workbook(Fixture{{{"C5", "1"}, {"E20", "2"}}, 2, {}});
  StoredValueHost host(wb);
  const auto clip = [&](const char* a1, std::uint64_t sheet = 0) {
    return core::write_range_a1(clip_whole_line_area(host, Area{*core::parse_range_a1(a1), sheet}));
  };
  EXPECT_EQ(clip("A1:A1048576"), "A1:A20");
  EXPECT_EQ(clip("B30:B1048576"), "B30:B1048576");  // not a whole column
  EXPECT_EQ(clip("F1:F1048576"), "F1:F20");
  EXPECT_EQ(clip("A2:XFD3"), "A2:E3");
  EXPECT_EQ(clip("A1:B5"), "A1:B5");              // not a whole line: unchanged
  EXPECT_EQ(clip("D1:D1048576", 1), "D1");     // empty sheet: its top-left cell
  EXPECT_EQ(clip("D1:D1048576", 9), "D:D");  // no such sheet: unclipped
}

TEST(Elementwise, NumericOperandsPreferTheLeftFailure) {
  auto add = [](double a, double b) { return Value::number(a + b); };
  const Value div0 = Value::error(core::CellError::Div0);
  EXPECT_EQ(show_value(numeric_operands(div0, Value::text("abc"), false, add)), "#DIV/0!");
  EXPECT_EQ(show_value(numeric_operands(Value::text("abc"), div0, false, add)), "#VALUE!");
  core::Array empty;
  EXPECT_EQ(show_value(numeric_operands(Value::array(core::Array(empty)), Value::number(2), false, add)), "2");
  EXPECT_EQ(show_value(numeric_operands(Value::text(" 12 "), Value(), false, add)), "12");
}

TEST(Elementwise, DateTextsReadInTheWorkbookDateSystem) {
  const Value t = Value::text("1/2/1904");
  const UnaryNumberStep neg(formula::UnaryOp::Neg);
  EXPECT_EQ(show_value(map_unary_elementwise(t, neg, false, false)), "-1463");
  EXPECT_EQ(show_value(map_unary_elementwise(t, neg, false, true)), "-1");
}

TEST(Elementwise, UnaryStepNeverGivesNegativeZeroAndPercentDivides) {
  for (auto op : {formula::UnaryOp::Neg, formula::UnaryOp::Plus, formula::UnaryOp::Percent}) {
    const Value v = apply_unary_number(op, 0.0);
    EXPECT_FALSE(std::signbit(v.as_number()));
    EXPECT_EQ(show_value(apply_unary_number(op, std::nan(""))), "#NUM!");
  }
  EXPECT_EQ(apply_unary_number(formula::UnaryOp::Percent, 1.0).as_number(), 1.0 / 100.0);
  EXPECT_EQ(apply_unary_number(formula::UnaryOp::Percent, 7.0).as_number(), 7.0 / 100.0);
}

TEST(Elementwise, IfOverArrays) {
  auto v = [](const char* text) {
    auto t = formula::parse_formula(text);
    const model::Workbook wb = make_workbook({});
    StoredValueHost host(wb);
    return eval_formula_value(host, *t, 0, 0, 0);
  };
  const std::pair<const char*, const char*> cases[] = {
      {"{TRUE,FALSE}|\"a\"|\"b\"", "{\"a\",\"b\"}"},
      {"{TRUE;FALSE}|{1,2}|0", "{1,2;0,0}"},
      {"{TRUE,FALSE,TRUE}|{1,2}|0", "{1,0,#N/A}"},
      {"{\"yes\",1}|1|0", "{#VALUE!,1}"},
  };
  for (const auto& [args, want] : cases) {
    std::string s = args;
    const auto p1 = s.find('|'), p2 = s.rfind('|');
    EXPECT_EQ(show_value(if_elementwise(v(s.substr(0, p1).c_str()), v(s.substr(p1 + 1, p2 - p1 - 1).c_str()),
                                        v(s.substr(p2 + 1).c_str()))),
              want)
        << args;
  }
}

TEST(Elementwise, ArraysAreSharedNotCopied) {
  const Value a = Value::array(core::array_row_from_values({Value::number(1), Value::number(2)}));
  EXPECT_TRUE(value_as_array(a).ptr_eq(a.shared_array()));
  EXPECT_EQ(show_value(Value::array(value_as_array(Value::number(3)))), "{3}");
  EXPECT_EQ(show_value(Value::array(value_as_array_ref(nullptr))), "{0}");
  EXPECT_EQ(*value_to_text_single(a), "1");
}

TEST(Elementwise, ConcatRefusesOverlongText) {
  const Value half = Value::text(std::string(16384, 'a'));
  EXPECT_TRUE(binary_op_value(formula::BinaryOp::Concat, half, Value::text(std::string(16383, 'b')), false).is_text());
  EXPECT_EQ(show_value(binary_op_value(formula::BinaryOp::Concat, half, half, false)), "#VALUE!");
  // Characters, not bytes: 20,000 two-byte letters are 40,000 bytes but fit.
  std::string wide;
  for (int i = 0; i < 10000; ++i) wide += "\xC3\xA9";
  EXPECT_TRUE(binary_op_value(formula::BinaryOp::Concat, Value::text(wide), Value::text(wide), false).is_text());
}

TEST(Lambdas, CopiesShareOneLambdaAndGiveTheSameResults) {
  const model::Workbook wb = make_workbook({});
  StoredValueHost host(wb);
  EvalResult f = eval_text(host, "LET(k,10,LAMBDA(x,x+k))");
  ASSERT_TRUE(f.is_lambda());
  EvalResult g = f;
  EXPECT_TRUE(g.lambda().ptr_eq(f.lambda()));
  EXPECT_EQ(g.lambda().use_count(), 2u);
  EvalContext ctx(host, 0, 0, 0, 1);
  const Expr arg = Expr::number(5);
  EXPECT_EQ(show_result(wb, apply_lambda(ctx, *f.lambda(), std::span(&arg, 1))), "15");
  EXPECT_EQ(show_result(wb, apply_lambda(ctx, *g.lambda(), std::span(&arg, 1))), "15");
  EXPECT_TRUE(ctx.bindings.empty());
  LambdaRc keep = f.lambda();
  f = EvalResult();
  g = EvalResult();
  EXPECT_EQ(keep.use_count(), 1u);
}

TEST(Lambdas, FunctionValuesFromWorksheetFunctionNames) {
  model::Workbook wb = make_workbook({});
  wb.names.push_back({"ABS", std::nullopt, "=LAMBDA(x,99)", "", false});
  StoredValueHost host(wb);
  EvalContext ctx(host, 0, 0, 0, 1);
  EXPECT_EQ(xleta_param_names(2), (std::vector<std::string>{"_xleta.0", "_xleta.1"}));
  const Expr count = Expr::name("count");
  EXPECT_EQ(registry_function_name(ctx, count), "COUNT");
  auto f = lambda_from_argument(ctx, count, 1);
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)->params, (std::vector<std::string>{"_xleta.0"}));
  EXPECT_EQ((*f)->body, Expr::call("COUNT", {Expr::name("_xleta.0")}));
  // A defined name or a binding of that name wins over the function.
  EXPECT_FALSE(registry_function_name(ctx, Expr::name("abs")));
  ctx.bindings.push_back({"Count", Value::number(1)});
  EXPECT_FALSE(registry_function_name(ctx, count));
  EXPECT_FALSE(lambda_from_argument(ctx, Expr::name("nosuch"), 1));
  EXPECT_FALSE(registry_function_name(ctx, Expr::number(1)));
}

}  // namespace
}  // namespace vorlane::calc::testing
