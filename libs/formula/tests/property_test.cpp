// Random trees: printing, parsing and printing again must give the same text,
// and for trees shaped like the parser's own output, the same tree.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "test_util.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"

using namespace vorlane::formula;
using vorlane::core::CellError;

namespace {

int binary_prec(BinaryOp op) {
  static const int kBinary[] = {30, 30, 40, 40, 50, 20, 10, 10, 10, 10, 10, 10, 90, 80, 85};
  return kBinary[int(op)];
}

// How tightly a node's printed form holds together: a binary operator's
// precedence, 60 for prefix "-" and "+", 70 for "%", 95 for "@", else 100.
int prec(const Expr& e) {
  if (auto* b = e.get_if<Expr::Binary>()) return binary_prec(b->op);
  if (auto* u = e.get_if<Expr::Unary>()) {
    switch (u->op) {
      case UnaryOp::Neg:
      case UnaryOp::Plus: return 60;
      case UnaryOp::Percent: return 70;
      case UnaryOp::Implicit: return 95;
      default: return 100;
    }
  }
  return 100;
}

bool is_unary(const Expr& e, UnaryOp op) {
  auto* u = e.get_if<Expr::Unary>();
  return u && u->op == op;
}

// Operands of ":" and " " whose printed ends cannot merge with a neighbour
// (A1 and B2 around ":" would read back as one reference).
bool fits_reference_op(const Expr& e, bool left, bool range) {
  switch (e.kind()) {
    case ExprKind::Name:
    case ExprKind::Call:
    case ExprKind::Paren:
    case ExprKind::Error: return true;
    case ExprKind::StructRef: return !e.struct_ref().table.empty();
    case ExprKind::Ref: return !range && (!left || !std::holds_alternative<RowsTarget>(e.get<Expr::Ref>().target));
    default: return false;
  }
}

class Gen {
 public:
  explicit Gen(std::uint32_t seed, bool shaped) : rng_(seed), shaped_(shaped) {}

  Expr tree(int depth) {
    if (depth <= 0 || pick(3) == 0) return leaf();
    switch (pick(8)) {
      case 0: return unary(depth);
      case 1:
      case 2:
      case 3: return binary(depth);
      case 4: return call(depth);
      case 5: return invoke(depth);
      case 6: return Expr::paren(tree(depth - 1));
      default: return leaf();
    }
  }

 private:
  std::mt19937 rng_;
  bool shaped_;

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <class T, std::size_t N>
  const T& one_of(const T (&xs)[N]) {
    return xs[pick(int(N))];
  }
  Expr wrap_unless(bool ok, Expr e) { return ok || !shaped_ ? std::move(e) : Expr::paren(std::move(e)); }

  Expr number(bool allow_negative) {
    static const double kNums[] = {0, 1, 2, 42, 1000, 0.5, 0.25, 1.75, 123.456, 3.14159, 1e20, 1e-10, 65536};
    double v = one_of(kNums);
    return Expr::number(allow_negative && pick(2) ? -v : v);
  }
  Expr literal(bool in_array) {
    static const char* kTexts[] = {"", "a", "He said \"hi\"", "1,5", "x y", "日本", "'", "{;}"};
    static const CellError kErrors[] = {CellError::Null, CellError::Div0, CellError::Value, CellError::Ref,
                                        CellError::Name, CellError::Num,  CellError::NA,    CellError::GettingData,
                                        CellError::Spill, CellError::Calc};
    switch (pick(4)) {
      case 0: return number(in_array);
      case 1: return Expr::text(one_of(kTexts));
      case 2: return Expr::boolean(pick(2));
      default: return Expr::error(one_of(kErrors));
    }
  }
  CellAddr addr() {
    std::uint32_t row = pick(3) ? pick(100) : std::uint32_t(pick(1 << 20));
    std::uint32_t col = pick(3) ? pick(30) : std::uint32_t(pick(1 << 14));
    return {row, col, pick(2) == 0, pick(2) == 0};
  }
  SheetPrefix sheet() {
    static const char* kSheets[] = {"Sheet1", "My Sheet", "It's", "2024", "A1", "Ventas.2024", "Überblick", "true"};
    switch (pick(4)) {
      case 0: return SheetPrefix::one(one_of(kSheets));
      case 1: return SheetPrefix::span(one_of(kSheets), one_of(kSheets));
      default: return SheetPrefix();
    }
  }
  Expr ref() {
    switch (pick(4)) {
      case 0: return Expr::ref(sheet(), CellTarget{addr()});
      case 1: return Expr::ref(sheet(), RangeTarget{addr(), addr()});
      case 2: {
        auto a = addr(), b = addr();
        return Expr::ref(sheet(), RowsTarget{a.row, b.row, a.row_abs, b.row_abs});
      }
      default: {
        auto a = addr(), b = addr();
        return Expr::ref(sheet(), ColsTarget{a.col, b.col, a.col_abs, b.col_abs});
      }
    }
  }
  Expr struct_ref() {
    static const char* kTables[] = {"", "Sales", "T_1"};
    static const char* kCols[] = {"Qty", "Unit Price", "a]b", "It's", "#x", " lead", "Q[1]", "a,b", "trail "};
    StructRef s;
    s.table = one_of(kTables);
    int n = pick(3);
    for (int i = 0; i < n; ++i) s.items.push_back(TableItem(pick(5)));
    int cols = pick(3);
    if (cols >= 1) s.first_column = one_of(kCols);
    if (cols >= 2) s.last_column = one_of(kCols);
    return Expr::struct_ref(std::move(s));
  }
  Expr leaf() {
    static const char* kNames[] = {"Rate", "Total_1", "my.name", "Tax_Rate", "Überschuss", "Sheet1!Rate",
                                   "Budget 2024!Total", "It's!Value_1"};
    switch (pick(7)) {
      case 0: return literal(false);
      case 1:
      case 2: return ref();
      case 3: return Expr::name(one_of(kNames));
      case 4: return struct_ref();
      case 5: {
        int rows = 1 + pick(3), cols = 1 + pick(3);
        std::vector<std::vector<Expr>> data(rows);
        for (auto& row : data)
          for (int c = 0; c < cols; ++c) row.push_back(literal(true));
        return Expr::array(std::move(data));
      }
      default: {
        if (pick(2)) return Expr::unary(UnaryOp::Spill, Expr::ref(sheet(), CellTarget{addr()}));
        auto a = addr(), b = addr();
        return Expr::unary(UnaryOp(pick(3)), Expr::ref(sheet(), RangeTarget{a, b}));
      }
    }
  }
  Expr unary(int depth) {
    Expr x = tree(depth - 1);
    switch (pick(4)) {
      case 0:
      case 1: {
        bool ok = prec(x) >= 60;
        return Expr::unary(pick(2) ? UnaryOp::Neg : UnaryOp::Plus, wrap_unless(ok, std::move(x)));
      }
      case 2: {
        bool ok = prec(x) >= 70;
        return Expr::unary(UnaryOp::Percent, wrap_unless(ok, std::move(x)));
      }
      default: {
        // "@" reads its operand at 95, so a following "%" or operator applies outside it.
        bool ok = !x.is(ExprKind::Binary) && !is_unary(x, UnaryOp::Percent);
        return Expr::unary(UnaryOp::Implicit, wrap_unless(ok, std::move(x)));
      }
    }
  }
  Expr binary(int depth) {
    static const BinaryOp kOps[] = {BinaryOp::Add, BinaryOp::Sub, BinaryOp::Mul,   BinaryOp::Div,      BinaryOp::Pow,
                                    BinaryOp::Concat, BinaryOp::Eq, BinaryOp::Ne, BinaryOp::Lt,       BinaryOp::Gt,
                                    BinaryOp::Le,  BinaryOp::Ge,  BinaryOp::Range, BinaryOp::Union, BinaryOp::Intersect};
    BinaryOp op = one_of(kOps);
    Expr l = tree(depth - 1);
    Expr r = tree(depth - 1);
    if (op == BinaryOp::Range || op == BinaryOp::Intersect) {
      bool range = op == BinaryOp::Range;
      bool lok = fits_reference_op(l, true, range);
      bool rok = fits_reference_op(r, false, range);
      l = wrap_unless(lok, std::move(l));
      r = wrap_unless(rok, std::move(r));
      return Expr::binary(op, std::move(l), std::move(r));
    }
    if (op == BinaryOp::Union) {
      // Written only inside parentheses.
      bool lok = prec(l) >= 80 || is_unary(l, UnaryOp::Percent);
      bool rok = prec(r) > 80;
      l = wrap_unless(lok, std::move(l));
      r = wrap_unless(rok, std::move(r));
      Expr u = Expr::binary(op, std::move(l), std::move(r));
      return shaped_ ? Expr::paren(std::move(u)) : std::move(u);
    }
    int p = binary_prec(op);
    bool lok = prec(l) >= p || is_unary(l, UnaryOp::Percent);
    bool rok = prec(r) > p;
    return Expr::binary(op, wrap_unless(lok, std::move(l)), wrap_unless(rok, std::move(r)));
  }
  std::vector<Expr> args(int depth) {
    std::vector<Expr> out;
    int n = pick(4);
    for (int i = 0; i < n; ++i) out.push_back(pick(6) == 0 ? Expr::missing() : tree(depth - 1));
    // A lone empty argument reads back as no arguments.
    if (out.size() == 1 && out[0].is(ExprKind::Missing)) out[0] = Expr::number(1);
    return out;
  }
  Expr call(int depth) {
    static const char* kFuncs[] = {"SUM", "IF", "_xludf.MYFUNC", "LAMBDA", "NOW", "F.DIST", "TRUE"};
    return Expr::call(one_of(kFuncs), args(depth));
  }
  Expr invoke(int depth) {
    Expr callee = pick(2) ? call(depth - 1) : Expr::paren(tree(depth - 1));
    return Expr::invoke(std::move(callee), args(depth));
  }
};

}  // namespace

TEST(Property, ShapedTreesRoundTripExactly) {
  Gen gen(20240517, true);
  for (int i = 0; i < 5000; ++i) {
    Expr t = gen.tree(6);
    std::string s1 = formula_to_string(t);
    if (s1.size() > kMaxFormulaChars) continue;
    auto back = parse_formula(s1);
    ASSERT_TRUE(back) << s1 << "\n" << back.error().message << " @ " << back.error().position;
    EXPECT_EQ(formula_to_string(*back), s1);
    EXPECT_TRUE(*back == t) << s1 << "\n" << test::dump(t) << "\n" << test::dump(*back);
  }
}

TEST(Property, PrintParsePrintIsStable) {
  // Any tree at all, without the parentheses its text would need: whatever
  // parses must print to a text that parses back to the same text.
  Gen gen(7, false);
  int parsed = 0;
  for (int i = 0; i < 5000; ++i) {
    Expr t = gen.tree(6);
    auto first = parse_formula(formula_to_string(t));
    if (!first) continue;
    ++parsed;
    std::string s2 = formula_to_string(*first);
    auto second = parse_formula(s2);
    ASSERT_TRUE(second) << s2 << "\n" << second.error().message;
    EXPECT_EQ(formula_to_string(*second), s2);
    EXPECT_TRUE(*second == *first) << s2;
  }
  EXPECT_GT(parsed, 1000);
}

TEST(Property, IndependentFormulasPrintAsWritten) {
  // Formulas on which two other spreadsheet programs agree: every one parses
  // and prints back exactly as written.
  std::ifstream in(VORLANE_TEST_DATA "/oracle_formulas.txt");
  ASSERT_TRUE(in);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    auto e = parse_formula(line);
    ASSERT_TRUE(e) << line << ": " << e.error().message;
    EXPECT_EQ("=" + formula_to_string(*e), line);
    ++n;
  }
  EXPECT_GT(n, 250);
}
