#include <gtest/gtest.h>

#include <string>

#include "test_util.hpp"
#include "vorlane/formula/expr.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"

using namespace vorlane::formula;
using vorlane::formula::test::cell;

namespace {

Expr parsed(std::string_view text) {
  auto e = parse_formula(text);
  EXPECT_TRUE(e) << text;
  return e ? std::move(*e) : Expr();
}

// Chains far deeper than any parser limit, as other code might build them.
constexpr int kDeep = 1'000'000;

Expr left_chain(int n) {
  Expr e = cell(0, 0);
  for (int i = 0; i < n; ++i) e = Expr::binary(BinaryOp::Add, std::move(e), cell(0, 1));
  return e;
}

Expr right_chain(int n) {
  Expr e = Expr::number(1);
  for (int i = 0; i < n; ++i) e = Expr::unary(UnaryOp::Neg, std::move(e));
  return e;
}

Expr arg_chain(int n) {
  Expr e = Expr::number(1);
  for (int i = 0; i < n; ++i) {
    std::vector<Expr> args;
    args.push_back(std::move(e));
    args.push_back(Expr::missing());
    e = Expr::call("F", std::move(args));
  }
  return e;
}

}  // namespace

TEST(Tree, ReferenceForms) {
  auto target = [](std::string_view text) { return parsed(text).get<Expr::Ref>().target; };
  RefTarget r = target("B2:A1");
  ASSERT_TRUE(std::holds_alternative<RangeTarget>(r));
  EXPECT_EQ(std::get<RangeTarget>(r).start, (CellAddr{1, 1, false, false}));
  EXPECT_EQ(std::get<RangeTarget>(r).end, (CellAddr{0, 0, false, false}));
  EXPECT_EQ(std::get<ColsTarget>(target("C:A")), (ColsTarget{2, 0, false, false}));
  EXPECT_EQ(std::get<RowsTarget>(target("1:$3")), (RowsTarget{0, 2, false, true}));
  EXPECT_EQ(std::get<CellTarget>(target("$A$1")).cell, (CellAddr{0, 0, true, true}));
  EXPECT_EQ(std::get<CellTarget>(target("A$1")).cell, (CellAddr{0, 0, true, false}));
  EXPECT_EQ(target_kind(target("A1")), RefTargetKind::Cell);

  Expr quoted = parsed("'It''s'!A1");
  EXPECT_TRUE(quoted.get<Expr::Ref>().sheet.is_one());
  EXPECT_EQ(quoted.get<Expr::Ref>().sheet.name(), "It's");
  Expr span = parsed("Sheet1:Sheet3!A1");
  EXPECT_TRUE(span.get<Expr::Ref>().sheet.is_span());
  EXPECT_EQ(span.get<Expr::Ref>().sheet.first(), "Sheet1");
  EXPECT_EQ(span.get<Expr::Ref>().sheet.last(), "Sheet3");
  EXPECT_TRUE(parsed("A1").get<Expr::Ref>().sheet.is_none());
}

TEST(Tree, KindCodes) {
  // Other layers switch on these codes and index tables by them.
  EXPECT_EQ(int(ExprKind::Number), 0);
  EXPECT_EQ(int(ExprKind::StructRef), 7);
  EXPECT_EQ(int(ExprKind::Paren), 13);
  EXPECT_EQ(int(UnaryOp::TrimAll), 2);
  EXPECT_EQ(int(UnaryOp::Spill), 7);
  EXPECT_EQ(int(BinaryOp::Ge), 11);
  EXPECT_EQ(int(BinaryOp::Intersect), 14);
  EXPECT_EQ(int(TableItem::ThisRow), 4);
  EXPECT_EQ(parsed("{1}").kind(), ExprKind::ArrayConst);
  EXPECT_EQ(parsed("Sales[Qty]").kind(), ExprKind::StructRef);
  EXPECT_EQ(parsed("F(,)").get<Expr::Call>().args[0].kind(), ExprKind::Missing);
}

TEST(Tree, CopySharesTextAndSurvivesTheOriginal) {
  std::string long_text(8000, 'x');
  Expr copy;
  {
    Expr original = parsed("\"" + long_text + "\"&A1");
    copy = original;
    const auto& a = original.get<Expr::Binary>().left->get<Expr::Text>().text;
    const auto& b = copy.get<Expr::Binary>().left->get<Expr::Text>().text;
    EXPECT_TRUE(a.ptr_eq(b));
    EXPECT_EQ(a.use_count(), 2u);
    EXPECT_EQ(copy, original);
  }
  const auto& t = copy.get<Expr::Binary>().left->get<Expr::Text>().text;
  EXPECT_EQ(t.use_count(), 1u);
  EXPECT_EQ(t.view(), long_text);
}

TEST(Tree, CopyIsDeepAndEqualityIsStructural) {
  Expr a = parsed("SUM(Sheet2!A1:B2,{1,2;3,4},Sales[[#Headers],[Qty]:[Price]],-x%,LAMBDA(y,y)(1),IF(,,))");
  Expr b = clone_expr(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(formula_to_string(a), formula_to_string(b));
  EXPECT_NE(a.get<Expr::Call>().args[0].get<Expr::Ref>().sheet.name().data(),
            b.get<Expr::Call>().args[0].get<Expr::Ref>().sheet.name().data());
  const std::pair<const char*, const char*> different[] = {
      {"A1", "$A1"}, {"A1", "Sheet1!A1"}, {"Sheet1!A1", "sheet1!A1"}, {"1", "1.5"},    {"F(1)", "F(1,)"},
      {"F(1)", "G(1)"}, {"{1,2}", "{1;2}"}, {"x", "X"},                {"1+2", "1-2"}, {"T[a]", "T[[a]:[b]]"},
      {"(1)", "1"},  {"\"a\"", "\"A\""}, {"#N/A", "#REF!"},           {"1%", "-1"},   {"F(1)(2)", "F(1)(3)"},
  };
  for (const auto& [x, y] : different) EXPECT_FALSE(parsed(x) == parsed(y)) << x << " vs " << y;
}

TEST(Tree, SharedHandleIsCheap) {
  SharedExpr shared = vorlane::core::make_rc<Expr>(parsed("A1+1"));
  SharedExpr other = shared;
  EXPECT_TRUE(shared.ptr_eq(other));
  EXPECT_EQ(formula_to_string(*other), "A1+1");
}

TEST(Tree, MoveAssignFromOwnChild) {
  Expr e = parsed("(1+2)");
  e = std::move(*e.get<Expr::Paren>().inner);
  EXPECT_EQ(formula_to_string(e), "1+2");
  Expr f = parsed("SUM(A1,B1)");
  f = std::move(f.get<Expr::Call>().args[1]);
  EXPECT_EQ(formula_to_string(f), "B1");
}

// Destruction, copying, comparison and printing must not recurse down any spine.
TEST(Tree, VeryDeepTreesDoNotOverflowTheStack) {
  for (Expr (*make)(int) : {&left_chain, &right_chain, &arg_chain}) {
    Expr e = make(kDeep);
    EXPECT_EQ(expr_depth(e), std::size_t(kDeep) + 1);
    Expr copy = e;
    EXPECT_TRUE(copy == e);
    std::string text = formula_to_string(e);
    EXPECT_GT(text.size(), std::size_t(kDeep));
    SharedExpr shared = vorlane::core::make_rc<Expr>(std::move(copy));
  }
}
