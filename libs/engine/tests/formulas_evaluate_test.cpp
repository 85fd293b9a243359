// One-off evaluation of formula text, the step-by-step view, and the function list.
#include <gtest/gtest.h>

#include "engine_test_support.hpp"
#include "vorlane/engine/function_catalog.hpp"

using namespace enginetest;
using eng::Json;

namespace {

eng::Session book_with_a1_to_a3() {
  eng::Session s = session_with_book();
  mdl::Sheet& sh = fixture_sheet(s);
  put(sh, "A1", num(1));
  put(sh, "A2", num(2));
  put(sh, "A3", num(3));
  put(sh, "B1", txt("b"));
  put(sh, "C1", txt("c"));
  put_formula(sh, "D1", "SUM(A1:A3)*2", num(12));
  return s;
}

std::string error_text(const eng::CommandResult& r) { return r ? "" : eng::command_error_text(r.error()); }

}  // namespace

TEST(FormulasEvaluate, ValuesInTheirJsonForm) {
  eng::Session s = book_with_a1_to_a3();
  const struct {
    const char* formula;
    Json value;
  } cases[] = {
      {"=SUM(A1:A3)", 6.0},
      {"SUM(A1:A3)", 6.0},
      {"=\"x\"&B1", "xb"},
      {"=1/0", Json{{"error", "#DIV/0!"}}},
      {"=SUM(", Json{{"error", "#NAME?"}}},
      {"=A1>0", true},
      {"=E9", nullptr},
      {"={1,2;3,4}", Json::array({Json::array({1.0, 2.0}), Json::array({3.0, 4.0})})},
      {"=A1:A2", Json::array({Json::array({1.0}), Json::array({2.0})})},
  };
  for (const auto& c : cases) {
    const auto r = eng::execute(s, "formulas.evaluate", Json{{"formula", c.formula}});
    ASSERT_TRUE(r.has_value()) << c.formula << ": " << error_text(r);
    EXPECT_EQ(*r, c.value) << c.formula;
    EXPECT_EQ(r->is_number_float(), c.value.is_number_float()) << c.formula;
  }
  // Nothing changed: no journal, no undo, the same snapshot.
  EXPECT_TRUE(s.journal.empty());
  EXPECT_TRUE(doc(s).undo.empty());
  EXPECT_FALSE(doc(s).modified());
}

TEST(FormulasEvaluate, RefusalsOfParamsAndWithoutAWorkbook) {
  eng::Session s = book_with_a1_to_a3();
  EXPECT_EQ(error_text(eng::execute(s, "formulas.evaluate", Json::object())),
            "invalid parameters for `formulas.evaluate`: missing `formula`");
  EXPECT_EQ(error_text(eng::execute(s, "formulas.evaluate", Json{{"formula", 5}})),
            "invalid parameters for `formulas.evaluate`: missing `formula`");
  EXPECT_EQ(error_text(eng::execute(s, "formulas.evaluate", Json{{"formula", "1"}, {"cell", "nope"}})),
            "invalid parameters for `cell`: invalid cell reference `nope` for `cell`");
  const auto qualified = eng::execute(s, "formulas.evaluate", Json{{"formula", "=A2"}, {"cell", "sheet1!C5"}});
  EXPECT_EQ(qualified.value_or(Json()), Json(2.0));

  eng::Session empty;
  EXPECT_EQ(error_text(eng::execute(empty, "formulas.evaluate", Json{{"formula", "1"}})),
            "command `formulas.evaluate` is not available right now: no workbook open");
  EXPECT_EQ(error_text(eng::execute(empty, "formulas.evaluateFormula", Json{{"formula", "1"}})),
            "command `formulas.evaluateFormula` is not available right now: no workbook open");
}

TEST(FormulasEvaluateFormula, StepsComeInnermostAndRightmostFirst) {
  eng::Session s = book_with_a1_to_a3();
  const auto r = eng::execute(s, "formulas.evaluateFormula", Json{{"cell", "D1"}});
  ASSERT_TRUE(r.has_value()) << error_text(r);
  const Json a = Json::array({Json::array({1.0}), Json::array({2.0}), Json::array({3.0})});
  EXPECT_EQ(*r, (Json{{"formula", "=SUM(A1:A3)*2"},
                      {"result", 12.0},
                      {"steps", Json::array({Json{{"expression", "A1:A3"}, {"value", a}},
                                             Json{{"expression", "SUM(A1:A3)"}, {"value", 6.0}},
                                             Json{{"expression", "SUM(A1:A3)*2"}, {"value", 12.0}}})}}));

  const auto branches = eng::execute(s, "formulas.evaluateFormula", Json{{"formula", "==IF(A1>0,B1,C1)"}});
  ASSERT_TRUE(branches.has_value());
  std::vector<std::string> order;
  for (const Json& step : (*branches)["steps"]) order.push_back(step["expression"]);
  EXPECT_EQ(order, (std::vector<std::string>{"C1", "B1", "A1", "A1>0", "IF(A1>0,B1,C1)"}));
  EXPECT_EQ((*branches)["formula"], "=IF(A1>0,B1,C1)");
  EXPECT_EQ((*branches)["result"], "b");

  const auto constant = eng::execute(s, "formulas.evaluateFormula", Json{{"formula", "=5"}});
  EXPECT_EQ((*constant)["steps"], Json::array());
  EXPECT_EQ((*constant)["result"], 5.0);
  const auto sum = eng::execute(s, "formulas.evaluateFormula", Json{{"formula", "1+2"}});
  EXPECT_EQ((*sum)["steps"], Json::array({Json{{"expression", "1+2"}, {"value", 3.0}}}));
}

TEST(FormulasEvaluateFormula, AtMost200StepsTheOutermostDropped) {
  eng::Session s = book_with_a1_to_a3();
  std::string f = "A1";
  for (int i = 0; i < 250; ++i) f += "+A1";  // 251 references and 250 additions
  const auto r = eng::execute(s, "formulas.evaluateFormula", Json{{"formula", f}});
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ((*r)["steps"].size(), 200u);
  EXPECT_EQ((*r)["result"], 251.0);
  EXPECT_EQ((*r)["steps"][0]["expression"], "A1");
}

TEST(FormulasEvaluateFormula, Refusals) {
  eng::Session s = book_with_a1_to_a3();
  EXPECT_EQ(error_text(eng::execute(s, "formulas.evaluateFormula", Json{{"cell", "A1"}})), "The cell has no formula.");
  EXPECT_EQ(error_text(eng::execute(s, "formulas.evaluateFormula", Json{{"cell", "Z99"}})), "The cell has no formula.");
  // With a formula given the cell's content does not matter.
  EXPECT_TRUE(eng::execute(s, "formulas.evaluateFormula", Json{{"cell", "A1"}, {"formula", "=1"}}).has_value());
  EXPECT_FALSE(error_text(eng::execute(s, "formulas.evaluateFormula", Json{{"formula", "=SUM("}})).empty());
}

TEST(FormulasFunctions, TheCatalogueIsSortedWithTheEvaluatorsOwnFunctions) {
  const Json& catalog = eng::function_catalog();
  ASSERT_TRUE(catalog.is_array());
  std::set<std::string> names;
  std::string previous;
  for (const Json& f : catalog) {
    ASSERT_EQ(f.size(), 4u);
    const std::string name = f["name"];
    EXPECT_LT(previous, name) << "order or duplicate at " << name;
    previous = name;
    names.insert(name);
  }
  for (const char* n : {"IF", "LET", "LAMBDA", "OFFSET", "ISOMITTED", "SUM", "VLOOKUP"}) EXPECT_TRUE(names.contains(n)) << n;

  eng::Session s;  // available without a workbook
  const auto logical = eng::execute(s, "formulas.functions", Json{{"category", "LOGICAL"}, {"search", "lambda"}});
  ASSERT_TRUE(logical.has_value());
  ASSERT_FALSE(logical->empty());
  for (const Json& f : *logical) EXPECT_EQ(f["category"], "Logical");
  EXPECT_EQ(eng::execute(s, "formulas.functions", Json{{"category", "logi"}}).value(), Json::array());
  // A param that is not a text counts as absent.
  EXPECT_EQ(eng::execute(s, "formulas.functions", Json{{"category", 3}}).value(), catalog);
}
