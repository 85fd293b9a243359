// Support routines of the built-ins: streamed sums and counts, R1C1 text,
// column widths, format codes, sheet numbers and computed database criteria.
#include <gtest/gtest.h>

#include "eval_test_support.hpp"
#include "vorlane/calc/function_context.hpp"
#include "vorlane/calc/support.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc::testing {
namespace {

using core::CellError;
using core::Value;

TEST(Support, VisitorAddsNumbersAndStopsAtErrorsUnlessCounting) {
  const Value values[] = {Value::number(2), Value::boolean(true), Value::text("x"), Value::error(CellError::NA),
                          Value::number(5)};
  {
    SumCount t;
    std::optional<CellError> err;
    SumCountVisitor v(t, SumCountMode::Both, err);
    std::size_t seen = 0;
    for (const Value& x : values) {
      ++seen;
      if (!v(x)) break;
    }
    EXPECT_EQ(seen, 4u);
    EXPECT_EQ(t.sum, 2);
    EXPECT_EQ(t.count, 1u);
    EXPECT_EQ(err, CellError::NA);
  }
  {
    SumCount t;
    std::optional<CellError> err;
    SumCountVisitor v(t, SumCountMode::Count, err);
    for (const Value& x : values) EXPECT_TRUE(v(x));
    EXPECT_EQ(t.count, 2u);
    EXPECT_EQ(t.sum, 7);
    EXPECT_FALSE(err);
  }
  SumCount t;
  t.count = UINT64_MAX - 1;
  t.add_count(5);
  EXPECT_EQ(t.count, UINT64_MAX);
}

TEST(Support, AccumulateGoesThroughTheTable) {
  const model::Workbook wb = make_workbook({});
  StoredValueHost host(wb);
  EvalContext ctx(host, 0, 0, 0, 1);
  SumCount t;
  auto r = sum_count_accumulate(ctx, SumCountMode::Count, Value::number(3), false, t);
  if (!functions::lookup_function("SUM")) {
    // Without SUM in the table the accumulation cannot run.
    ASSERT_FALSE(r);
    EXPECT_EQ(show_value(r.error()), "#NAME?");
    return;
  }
  ASSERT_TRUE(r);
  EXPECT_EQ(t.count, 1u);
  r = sum_count_accumulate(ctx, SumCountMode::Both, Value::error(CellError::Div0), true, t);
  ASSERT_FALSE(r);
  EXPECT_EQ(show_value(r.error()), "#DIV/0!");
}

TEST(Support, R1C1ToA1) {
  struct Case {
    const char* text;
    std::uint32_t row, col;
    const char* want;  // "none" when not an R1C1 reference
  };
  const Case cases[] = {
      {"r2c3", 0, 0, "$C$2"},       {"RC", 4, 2, "C5"},           {"R[-1]C[1]", 4, 2, "D4"},
      {"R0C1", 0, 0, "#REF!"},      {"R1048577C1", 0, 0, "#REF!"}, {"R[-5]C", 4, 0, "#REF!"},
      {"A1", 0, 0, "none"},         {"R1", 0, 0, "none"},          {"R1C", 0, 7, "H$1"},
      {"R[]C1", 0, 0, "none"},      {"R[+]C1", 0, 0, "none"},      {"R[2C1", 0, 0, "none"},
      {"R-1C1", 0, 0, "none"},      {"R+2C1", 0, 0, "$A$2"},       {"R1C16384", 0, 0, "$XFD$1"},
      {"R1C16385", 0, 0, "#REF!"},  {"R99999999999C1", 0, 0, "none"},
      {"R[99999999999999999999]C", 0, 0, "none"}, {"R[9223372036854775807]C", 5, 0, "#REF!"},
      {"RC[16383]", 0, 1, "#REF!"},
  };
  for (const Case& c : cases) {
    auto r = r1c1_to_a1(c.text, c.row, c.col);
    std::string got = !r ? "none" : (*r ? **r : std::string(core::error_literal(r->error())));
    EXPECT_EQ(got, c.want) << c.text;
  }
}

TEST(Support, ColumnWidthInCharacters) {
  model::Sheet s = model::sheet_new("S");
  s.cols[1].hidden = true;
  s.cols[2].size = 12;
  s.cols[3].size = 100;
  s.cols[4].style = 3;  // a record without a size uses the default width
  EXPECT_DOUBLE_EQ(column_width_chars(&s, 0), 8.43);
  EXPECT_DOUBLE_EQ(column_width_chars(&s, 1), 0);
  EXPECT_DOUBLE_EQ(column_width_chars(&s, 2), 1);
  EXPECT_DOUBLE_EQ(column_width_chars(&s, 3), 13.57);
  EXPECT_DOUBLE_EQ(column_width_chars(&s, 4), 8.43);
  EXPECT_DOUBLE_EQ(column_width_chars(nullptr, 4), 8.43);
}

TEST(Support, FormatCodeOfTheEffectiveStyle) {
  model::Workbook wb = model::workbook_new();
  model::Style pct = model::default_style();
  pct.num_fmt = core::SharedText("0%");
  const model::StyleId id = model::style_table_intern(wb.styles, pct);
  model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
  s.rows[4].style = id;
  model::Cell c;
  c.value = Value::number(1);
  model::sheet_set_cell(s, 4, 1, c);  // stored with style 0
  EXPECT_EQ(cell_format_code(wb.styles, s, 4, 0), "0%");
  EXPECT_EQ(cell_format_code(wb.styles, s, 4, 1), "General");
  EXPECT_EQ(cell_format_code(wb.styles, s, 9, 0), "General");
  s.cols[7].style = id;
  EXPECT_EQ(cell_format_code(wb.styles, s, 9, 7), "0%");
  EXPECT_EQ(cell_format_code(wb.styles, s, 9, 8), "General");
}

TEST(Support, SheetNumberOfArea) {
  EXPECT_EQ(show_value(sheet_number_of_area(Area{{}, 2}, Value::error(CellError::Ref)).value()), "3");
  EXPECT_EQ(show_value(sheet_number_of_area(std::nullopt, Value::error(CellError::Ref)).value()), "#REF!");
}

// A database A1:B4 (header Item, Sales) and criteria cells in D1:E2.
TEST(Support, ComputedDatabaseCriteria) {
  Fixture f;
  f.cells = {{"A1", "Item"}, {"B1", " Sales "}, {"A2", "a"}, {"B2", "50"}, {"A3", "b"}, {"B3", "150"},
             {"A4", "c"},    {"B4", "0"},        {"D2", "=B2>100"},      {"E2", "=Sales>100"},
             {"F2", "=$B$2>100"}, {"G2", "=B2"}, {"H2", "=1/0"},         {"I2", "=\"yes\""}, {"J2", "7"}};
  const model::Workbook wb = make_workbook(f);
  StoredValueHost host(wb);
  EvalContext ctx(host, 0, 0, 0, 1);
  core::Array db;
  db.rows = 4;
  db.cols = 2;
  for (std::uint32_t r = 0; r < 4; ++r)
    for (std::uint32_t c = 0; c < 2; ++c) db.data.push_back(model::sheet_value_at(*wb.sheets[0], r, c));
  CallContext crit(ctx, Area{{{0, 3}, {1, 9}}, 0});
  auto at = [&](std::uint64_t col, std::uint64_t record) -> std::string {
    auto r = crit.eval_criterion_formula(1, col, db, record);
    return !r ? "n/a" : (*r ? "1" : "0");
  };
  EXPECT_EQ(at(0, 1), "0");  // B2 > 100
  EXPECT_EQ(at(0, 2), "1");  // moved down to B3
  EXPECT_EQ(at(1, 2), "1");  // the header name binds the record's value
  EXPECT_EQ(at(1, 1), "0");
  EXPECT_EQ(at(2, 2), "0");  // $B$2 stays
  EXPECT_EQ(at(3, 3), "0");  // a zero number is FALSE
  EXPECT_EQ(at(3, 2), "1");
  EXPECT_EQ(at(4, 1), "0");  // an error never matches
  EXPECT_EQ(at(5, 1), "0");  // a text other than TRUE or FALSE is not a boolean
  EXPECT_EQ(at(6, 1), "n/a");  // no formula
  EXPECT_EQ(at(7, 1), "n/a");  // outside the criteria range
  EXPECT_FALSE(crit.eval_criterion_formula(5, 0, db, 1));
  CallContext none(ctx);
  EXPECT_FALSE(none.eval_criterion_formula(1, 0, db, 1));
  EXPECT_FALSE(none.date1904());
  EXPECT_EQ(none.now(), 45000.5);
}

}  // namespace
}  // namespace vorlane::calc::testing
