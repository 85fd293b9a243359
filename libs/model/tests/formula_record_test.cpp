#include <gtest/gtest.h>

#include "vorlane/formula/parser.hpp"
#include "vorlane/model/cell.hpp"

using namespace vorlane::model;
using vorlane::core::CellError;
using vorlane::core::Value;
using vorlane::formula::Expr;
using vorlane::formula::ExprKind;

namespace {
Expr parse(std::string_view t) { return *vorlane::formula::parse_formula(t); }
}  // namespace

TEST(FormulaRecord, FromText) {
  struct Case {
    const char* input;
    const char* text;
    bool tree;
  };
  const Case cases[] = {
      {"=sum(a1:b2)", "SUM(A1:B2)", true},
      {"SUM(A1:B2)", "SUM(A1:B2)", true},
      {"=SUM(", "SUM(", false},
      {"==1", "1", true},
      {"= 1 +  2", "1+2", true},
  };
  for (const Case& c : cases) {
    const Formula f = formula_from_text(c.input);
    EXPECT_EQ(f.text, c.text) << c.input;
    EXPECT_EQ(bool(f.parsed), c.tree) << c.input;
    EXPECT_FALSE(f.array);
  }
  const Formula bad = formula_from_text("=SUM(");
  EXPECT_FALSE(formula_parsed(bad));
  EXPECT_FALSE(formula_parsed(bad));
  EXPECT_FALSE(formula_expr(bad));
}

// The cached tree says exactly what the stored text says: a literal with more
// digits than the text keeps is read back from the text.
TEST(FormulaRecord, TreeAgreesWithText) {
  const Formula typed = formula_from_text("=0.12345678901234567+1");
  EXPECT_EQ(typed.text, "0.123456789012346+1");
  ASSERT_TRUE(typed.parsed);
  EXPECT_EQ(*typed.parsed, parse(typed.text));

  const Formula built = formula_from_expr(Expr::binary(vorlane::formula::BinaryOp::Mul, Expr::number(1.0 / 3),
                                                       Expr::cell({0, 0, false, false})));
  EXPECT_EQ(built.text, "0.333333333333333*A1");
  EXPECT_EQ(*built.parsed, parse(built.text));

  // Literals that print exactly keep the very tree they came with.
  Expr exact = parse("2.5*A1");
  const Formula kept = formula_from_expr(exact);
  EXPECT_EQ(kept.text, "2.5*A1");
  EXPECT_EQ(*kept.parsed, exact);
}

TEST(FormulaRecord, ParsedAndCopies) {
  const Formula f = formula_from_text("A1+1");
  auto p = formula_parsed(f);
  EXPECT_TRUE(p.ptr_eq(f.parsed));  // the cached tree, not a new parse
  auto copy = formula_expr(f);
  ASSERT_TRUE(copy);
  *copy = Expr::number(7);
  EXPECT_EQ(*f.parsed, parse("A1+1"));

  // A record read from a file has no tree: one is parsed on demand, not stored.
  Formula read{"B2*2", std::nullopt, {}};
  auto tree = formula_parsed(read);
  ASSERT_TRUE(tree);
  EXPECT_FALSE(read.parsed);
  EXPECT_EQ(*tree, parse("B2*2"));
}

TEST(CellInputText, Table) {
  const Cell formula_cell{Value::error(CellError::Div0), vorlane::core::make_rc<Formula>(formula_from_text("1/0")), 0};
  EXPECT_EQ(cell_input_text(formula_cell), "=1/0");
  EXPECT_EQ(cell_input_text(Cell{Value::number(0.5), {}, 0}), "0.5");
  EXPECT_EQ(cell_input_text(Cell{Value::boolean(true), {}, 0}), "TRUE");
  EXPECT_EQ(cell_input_text(Cell{Value::error(CellError::NA), {}, 0}), "#N/A");
  EXPECT_EQ(cell_input_text(Cell{}), "");
  EXPECT_EQ(cell_input_text(Cell{Value::text("=A1"), {}, 0}), "=A1");
  EXPECT_EQ(cell_input_text(Cell{Value::number(1e20), {}, 0}), "1E+20");
}

TEST(CellEq, FormulaTrees) {
  auto with_tree = [](std::string text, std::optional<Expr> tree) {
    Formula f{std::move(text), std::nullopt, {}};
    if (tree) f.parsed = vorlane::core::make_rc<Expr>(std::move(*tree));
    return Cell{Value(), vorlane::core::make_rc<Formula>(std::move(f)), 0};
  };
  // Same text, trees that differ only in the case of a name.
  EXPECT_FALSE(cell_eq(with_tree("MyFn(1)", Expr::call("MyFn", {})), with_tree("MyFn(1)", Expr::call("MYFN", {}))));
  // Same text, only one with a tree.
  EXPECT_FALSE(cell_eq(with_tree("A1", parse("A1")), with_tree("A1", std::nullopt)));
  EXPECT_TRUE(cell_eq(with_tree("A1", parse("A1")), with_tree("A1", parse("A1"))));
  EXPECT_TRUE(cell_eq(with_tree("A1", std::nullopt), with_tree("A1", std::nullopt)));
  EXPECT_TRUE(expr_eq(Expr::number(0.0), Expr::number(-0.0)));
  EXPECT_FALSE(expr_eq(Expr::number(std::nan("")), Expr::number(std::nan(""))));
}
