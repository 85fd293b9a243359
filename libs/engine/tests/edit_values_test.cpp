// "range.setValues" and "range.fill".
#include "edit_test_support.hpp"

using namespace edittest;

namespace {

TEST(SetValues, RowsFromTheAnchor) {
  eng::Session s = session_with_book();
  // Ragged rows; the range only gives the anchor.
  EXPECT_EQ(run_ok(s, "range.setValues", Json{{"range", "B2"}, {"values", Json::parse("[[1, 2], [3]]")}}),
            (Json{{"cells", 3}}));
  EXPECT_EQ(shown(s, "B2"), "1");
  EXPECT_EQ(shown(s, "C2"), "2");
  EXPECT_EQ(shown(s, "B3"), "3");
  EXPECT_EQ(cell_at(s, "C3"), nullptr);
  EXPECT_EQ(doc(s).undo.size(), 1u);
  EXPECT_EQ(doc(s).undo.back().label, "Set Values");

  // A row that is not an array is a one-value row.
  run_ok(s, "range.setValues", Json{{"range", "E1:F9"}, {"values", Json::parse(R"([7, "x", [8, 9]])")}});
  EXPECT_EQ(shown(s, "E1"), "7");
  EXPECT_EQ(shown(s, "E2"), "x");
  EXPECT_EQ(shown(s, "F3"), "9");

  // Past the last column or row: skipped and not counted.
  EXPECT_EQ(run_ok(s, "range.setValues", Json{{"range", "XFC1"}, {"values", Json::parse("[[1, 2, 3]]")}}),
            (Json{{"cells", 2}}));
  EXPECT_EQ(run_ok(s, "range.setValues", Json{{"range", "A1048576"}, {"values", Json::parse("[1, 2]")}}),
            (Json{{"cells", 1}}));
}

TEST(SetValues, ValueKinds) {
  eng::Session s = session_with_book();
  const mdl::StyleId text_fmt = fixture_style(s, "@");
  const mdl::StyleId bold = fixture_style(s, "General", true);
  mdl::Sheet& fx = fixture_sheet(s);
  put(fx, "A1", cr::Value(), text_fmt);
  put(fx, "B1", cr::Value(), text_fmt);
  put(fx, "C1", num(4), bold);
  put(fx, "D1", num(4));

  run_ok(s, "range.setValues",
         Json{{"range", "A1"}, {"values", Json::parse(R"([[5, "5", null, null, "=A1*2", "TRUE", true, -0.0, "15%"]])")}});
  // A number is stored as a number even in a Text cell; its text goes through entry.
  EXPECT_TRUE(cell_at(s, "A1")->value.is_number());
  EXPECT_TRUE(cell_at(s, "B1")->value.is_text());
  // null empties the cell, keeping a style.
  ASSERT_NE(cell_at(s, "C1"), nullptr);
  EXPECT_FALSE(cell_at(s, "C1")->has_content());
  EXPECT_EQ(cell_at(s, "C1")->style, bold);
  EXPECT_EQ(cell_at(s, "D1"), nullptr);
  EXPECT_EQ(cell_at(s, "E1")->formula->text, "A1*2");
  EXPECT_EQ(shown(s, "E1"), "10");
  EXPECT_TRUE(cell_at(s, "F1")->value.is_bool());
  EXPECT_TRUE(cell_at(s, "G1")->value.is_bool());
  EXPECT_FALSE(std::signbit(cell_at(s, "H1")->value.as_number()));
  EXPECT_EQ(style_at(s, "H1").num_fmt.view(), "General");
  EXPECT_EQ(style_at(s, "I1").num_fmt.view(), "0%");
}

TEST(SetValues, Failures) {
  eng::Session s = session_with_book();
  EXPECT_EQ(run_err(s, "range.setValues", Json{{"range", "A1"}}),
            "invalid parameters for `range.setValues`: missing `values` (array of rows)");
  EXPECT_EQ(run_err(s, "range.setValues", Json{{"values", "1"}}),
            "invalid parameters for `range.setValues`: missing `values` (array of rows)");
  EXPECT_EQ(run_err(s, "range.setValues", Json{{"values", Json::array({1, "=SUM(", 3})}}),
            "SUM has too few arguments. Use SUM(number1, [number2], ...)");
  EXPECT_EQ(cell_at(s, "A1"), nullptr);
  Json huge{{"values", Json::array()}};
  huge["values"].get_ref<Json::array_t&>().resize(1'048'577);
  EXPECT_EQ(run_err(s, "range.setValues", huge), "invalid parameters for `range.setValues`: too many rows");
  EXPECT_TRUE(doc(s).undo.empty());
}

std::string formula_text(eng::Session& s, std::string_view a1) {
  const mdl::Cell* c = cell_at(s, a1);
  return c && c->formula ? c->formula->text : "-";
}

TEST(RangeFill, FormulasMoveFromTheActiveCell) {
  eng::Session s = session_with_book();
  run_ok(s, "range.setValues", Json{{"range", "B1"}, {"values", Json::parse("[1, 2, 3]")}});
  run_ok(s, "range.fill", Json{{"range", "A1:A3"}, {"input", "=B1*2"}});
  EXPECT_EQ(formula_text(s, "A1") + " " + formula_text(s, "A2") + " " + formula_text(s, "A3"), "B1*2 B2*2 B3*2");
  EXPECT_EQ(shown(s, "A3"), "6");
  EXPECT_EQ(doc(s).undo.back().label, "Fill Range With Input");

  run_ok(s, "range.fill", Json{{"range", "A1:A3"}, {"input", "=$B$1*2"}});
  EXPECT_EQ(formula_text(s, "A1") + " " + formula_text(s, "A3"), "$B$1*2 $B$1*2");

  // Offsets count from the active cell (A1), not from the range.
  run_ok(s, "range.fill", Json{{"range", "D1:D2"}, {"input", "=A1"}});
  EXPECT_EQ(formula_text(s, "D1") + " " + formula_text(s, "D2"), "D1 D2");

  // Moved above row 1: #REF!.
  doc(s).selection = eng::single_cell_selection(1, 5);
  run_ok(s, "range.fill", Json{{"range", "F1:F2"}, {"input", "=A1"}});
  EXPECT_EQ(formula_text(s, "F1") + " " + formula_text(s, "F2"), "#REF! A1");

  // Several ranges in one step.
  run_ok(s, "range.fill", Json{{"range", "H1,J2:J3"}, {"input", "x"}});
  EXPECT_EQ(shown(s, "H1") + shown(s, "J2") + shown(s, "J3"), "xxx");
}

TEST(RangeFill, StylesAndEmptyInput) {
  eng::Session s = session_with_book();
  const mdl::StyleId bold = fixture_style(s, "General", true);
  mdl::Sheet& fx = fixture_sheet(s);
  put(fx, "A1", num(1), bold);
  put(fx, "A2", num(2));
  put(fx, "B1", num(3));

  // A number is no text: the empty entry removes values and keeps styles;
  // the active cell's style reaches the empty positions.
  run_ok(s, "range.fill", Json{{"range", "A1:A3"}, {"input", 5}});
  EXPECT_FALSE(cell_at(s, "A1")->has_content());
  EXPECT_EQ(cell_at(s, "A2"), nullptr);
  EXPECT_EQ(cell_at(s, "A3")->style, bold);

  // A date: existing cells keep their General style, empty ones get the date format.
  run_ok(s, "range.fill", Json{{"range", "B1:B2"}, {"input", "3/14/2024"}});
  EXPECT_EQ(style_at(s, "B1").num_fmt.view(), "General");
  EXPECT_EQ(style_at(s, "B2").num_fmt.view(), "m/d/yyyy");
  EXPECT_EQ(shown(s, "B1"), "45365");
}

TEST(RangeFill, TooLargeKeepsNothing) {
  eng::Session s = session_with_book();
  EXPECT_EQ(run_err(s, "range.fill", Json{{"range", "C1,A1:B1000001"}, {"input", "x"}}),
            "invalid parameters for `range.fill`: range too large");
  EXPECT_EQ(cell_at(s, "C1"), nullptr);
  EXPECT_EQ(run_err(s, "range.fill", Json{{"range", "A1"}, {"input", "=1+"}}).substr(0, 36),
            "There's a problem with this formula:");
  EXPECT_TRUE(doc(s).undo.empty());
}

}  // namespace
