#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_util.hpp"
#include "vorlane/formula/rewrite.hpp"

using namespace vorlane::formula;
using vorlane::core::RangeRef;

namespace {

Expr parsed(std::string_view text) {
  auto e = parse_formula(text);
  EXPECT_TRUE(e) << text;
  return e ? std::move(*e) : Expr();
}

template <class F>
std::string rewritten(std::string_view text, F&& f) {
  return formula_to_string(f(parsed(text)));
}

}  // namespace

TEST(Walk, VisitsParentsBeforeChildrenInOrder) {
  std::vector<std::string> seen;
  walk_expr(parsed("SUM(A1,B1*2)"), [&](const Expr& e) { seen.push_back(test::dump(e)); });
  EXPECT_EQ(seen, (std::vector<std::string>{"Call:SUM(Ref(A1),Mul(Ref(B1),2))", "Ref(A1)", "Mul(Ref(B1),2)",
                                            "Ref(B1)", "2"}));
  seen.clear();
  walk_expr(parsed("F(1)(2)+{3,4;5,6}"), [&](const Expr& e) { seen.push_back(formula_to_string(e)); });
  EXPECT_EQ(seen, (std::vector<std::string>{"F(1)(2)+{3,4;5,6}", "F(1)(2)", "F(1)", "1", "2", "{3,4;5,6}", "3",
                                            "4", "5", "6"}));
}

TEST(Rewrite, ChildrenBeforeParentsAndParentsSeeNewChildren) {
  std::vector<std::string> seen;
  Expr out = rewrite_expr(parsed("1+SUM(1)"), [&](Expr e) {
    seen.push_back(formula_to_string(e));
    if (auto* n = e.get_if<Expr::Number>(); n && n->value == 1) return Expr::number(2);
    return e;
  });
  EXPECT_EQ(formula_to_string(out), "2+SUM(2)");
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "1", "SUM(2)", "2+SUM(2)"}));
}

TEST(Rewrite, CallbackMayReplaceAParentWithAChild) {
  Expr out = rewrite_expr(parsed("((1+(2)))*3"), [](Expr e) {
    if (auto* p = e.get_if<Expr::Paren>()) return Expr(std::move(*p->inner));
    return e;
  });
  EXPECT_EQ(formula_to_string(out), "1+2*3");
}

TEST(Rewrite, ShiftRelativeRefs) {
  const std::tuple<const char*, std::int64_t, std::int64_t, const char*> cases[] = {
      {"A1", 1, 1, "B2"},
      {"$A$1", 1, 1, "$A$1"},
      {"A$1", 1, 1, "B$1"},
      {"$A1", 1, 1, "$A2"},
      {"1:3", 1, 1, "2:4"},
      {"$1:3", 1, 1, "$1:4"},
      {"$A:B", 1, 1, "$A:C"},
      {"Sheet2!A1", 1, 1, "Sheet2!B2"},
      {"B2:A1", 1, 0, "B3:A2"},
      {"A1#", 1, 1, "B2#"},
      {"A1.:B9", 0, 1, "B1.:C9"},
      {"A1", -1, 0, "#REF!"},
      {"SUM(A1:A3)", -1, 0, "SUM(#REF!)"},
      {"SUM(A2:A3,$A$1)", -1, 0, "SUM(A1:A2,$A$1)"},
      {"XFD1", 0, 1, "#REF!"},
      {"A1048576", 1, 0, "#REF!"},
      {"A1#+1", -1, 0, "#REF!+1"},
      {"A1", 1048575, 16383, "XFD1048576"},
      {"A1", std::int64_t(1) << 40, 0, "#REF!"},
      {"Rate+Sales[Qty]+Sheet1!Rate", 5, 5, "Rate+Sales[Qty]+Sheet1!Rate"},
  };
  for (const auto& [text, dr, dc, want] : cases)
    EXPECT_EQ(rewritten(text, [&](Expr e) { return shift_relative_refs(std::move(e), dr, dc); }), want) << text;
}

TEST(Rewrite, RebaseRelativeRefsWrapping) {
  const std::tuple<const char*, std::int32_t, std::int32_t, const char*> cases[] = {
      {"A1", -1, 0, "A1048576"},
      {"$A$1", -1, 0, "$A$1"},
      {"XFD5", 0, 1, "A5"},
      {"B2:C3", -1, -1, "A1:B2"},
      {"A1:B2", -2, 0, "A1048575:B1048576"},
      {"1:2", -1, 0, "1048576:1"},
      {"A:$B", 0, -1, "XFD:$B"},
      {"A1", -1048576, -16384, "A1"},
  };
  for (const auto& [text, dr, dc, want] : cases)
    EXPECT_EQ(rewritten(text, [&](Expr e) { return rebase_relative_refs_wrapping(std::move(e), dr, dc); }), want)
        << text;
  // Re-basing by an offset and back gives the original references.
  Expr e = parsed("SUM(A1:C3,$B2,Z$9)");
  Expr back = rebase_relative_refs_wrapping(rebase_relative_refs_wrapping(e, -7, -3), 7, 3);
  EXPECT_EQ(back, e);
}

TEST(Rewrite, RefToRange) {
  auto range = [](std::string_view text) { return ref_to_range(parsed(text).get<Expr::Ref>()); };
  EXPECT_EQ(range("B5:A1"), (RangeRef{{0, 0}, {4, 1}}));
  EXPECT_EQ(range("A5:B1"), (RangeRef{{0, 0}, {4, 1}}));
  EXPECT_EQ(range("3:1"), (RangeRef{{0, 0}, {2, 16383}}));
  EXPECT_EQ(range("C:A"), (RangeRef{{0, 0}, {1048575, 2}}));
  EXPECT_EQ(range("Sheet2!$C$4"), (RangeRef{{3, 2}, {3, 2}}));
}

TEST(Rewrite, RelativeRefsAndCollectors) {
  EXPECT_FALSE(expr_has_relative_ref(parsed("$A$1+$B$1:$C$2")));
  EXPECT_TRUE(expr_has_relative_ref(parsed("$A$1:$C2")));
  EXPECT_TRUE(expr_has_relative_ref(parsed("$1:3")));
  EXPECT_FALSE(expr_has_relative_ref(parsed("$A:$C+$1:$1")));
  EXPECT_FALSE(expr_has_relative_ref(parsed("Rate+Sales[Qty]+1")));

  Expr e = parsed("SUM(A1,Sheet2!B2:C3)+x+A1#");
  std::vector<const Reference*> refs;
  collect_refs(e, refs);
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(write_ref(*refs[0]), "A1");
  EXPECT_EQ(write_ref(*refs[1]), "Sheet2!B2:C3");
  EXPECT_EQ(write_ref(*refs[2]), "A1");

  std::vector<std::string_view> names;
  Expr calls = parsed("IF(NOW()>1,SUM(1),RAND())+LAMBDA(x,x)(1)");
  collect_call_names(calls, names);
  EXPECT_EQ(names, (std::vector<std::string_view>{"IF", "NOW", "SUM", "RAND", "LAMBDA"}));
}

TEST(Rewrite, RenameSheetRefs) {
  const std::pair<const char*, const char*> cases[] = {
      {"data!A1", "Input!A1"},
      {"Data:Other!A1", "Input:Other!A1"},
      {"Other:DATA!A1", "Other:Input!A1"},
      {"Data:Data!A1", "Input:Input!A1"},
      {"Data!Rate", "Input!Rate"},
      {"DataSet!A1", "DataSet!A1"},
      {"DataSet!Rate", "DataSet!Rate"},
      {"A1+Rate", "A1+Rate"},
      {"'Data'!A1#", "Input!A1#"},
  };
  for (const auto& [text, want] : cases)
    EXPECT_EQ(rewritten(text, [](Expr e) { return rename_sheet_refs(std::move(e), "Data", "Input"); }), want) << text;
  EXPECT_EQ(rewritten("Data!A1", [](Expr e) { return rename_sheet_refs(std::move(e), "Data", "My Data"); }),
            "'My Data'!A1");
}

TEST(Rewrite, DeleteSheetRefs) {
  const std::vector<std::string> sheets = {"Jan", "Feb", "Mar", "Apr"};
  const std::pair<const char*, const char*> cases[] = {
      {"Feb!A1", "#REF!"},
      {"feb!A1", "#REF!"},
      {"Feb:Apr!A1", "Mar:Apr!A1"},
      {"Jan:Feb!A1", "Jan!A1"},
      {"Feb:Mar!A1", "Mar!A1"},
      {"Feb:Feb!A1", "#REF!"},
      {"Jan:Mar!A1", "Jan:Mar!A1"},
      {"Apr:Feb!A1", "Apr:Mar!A1"},
      {"Feb:Jan!A1", "Jan!A1"},
      {"X:Feb!A1", "X:Feb!A1"},
      {"Feb!Rate+A1", "Feb!Rate+A1"},
      {"SUM(Feb!A1:B2,Mar!A1)", "SUM(#REF!,Mar!A1)"},
  };
  for (const auto& [text, want] : cases)
    EXPECT_EQ(rewritten(text, [&](Expr e) { return delete_sheet_refs(std::move(e), "Feb", sheets); }), want) << text;
  // Names that read as cells are quoted, and the two ends of a span quoted together.
  const std::vector<std::string_view> views = {"S1", "S2", "S3"};
  EXPECT_EQ(rewritten("'S1:S2'!A1", [&](Expr e) { return delete_sheet_refs(std::move(e), "S1", views); }),
            "'S2'!A1");
  EXPECT_EQ(rewritten("'S1:S3'!A1", [&](Expr e) { return delete_sheet_refs(std::move(e), "S1", views); }),
            "'S2:S3'!A1");
}

// Walking and rewriting use work lists, never recursion, whatever the tree's shape.
TEST(Rewrite, VeryDeepTrees) {
  constexpr int kDeep = 1'000'000;
  Expr left = test::cell(0, 0);
  Expr right = test::cell(0, 0);
  for (int i = 0; i < kDeep; ++i) {
    left = Expr::binary(BinaryOp::Add, std::move(left), test::cell(i % 1000, 1));
    right = Expr::unary(UnaryOp::Neg, std::move(right));
  }
  for (Expr* e : {&left, &right}) {
    std::size_t nodes = 0;
    walk_expr(*e, [&](const Expr&) { ++nodes; });
    EXPECT_GT(nodes, std::size_t(kDeep));
    Expr moved = shift_relative_refs(std::move(*e), 1, 0);
    std::vector<const Reference*> refs;
    collect_refs(moved, refs);
    EXPECT_EQ(write_ref(*refs.front()), "A2");
  }
}
