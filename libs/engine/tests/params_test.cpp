#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_test_support.hpp"

using namespace enginetest;
using eng::Json;

namespace {

// Sheets "Sheet1", "Sheet2", "It's"; Sheet1 active, selection B2:C3.
eng::Session three_sheets() {
  eng::Session s = session_with_book(2);
  mdl::Workbook& wb = doc(s).current.make_mut();
  wb.sheets.push_back(cr::make_rc<mdl::Sheet>(eng::new_sheet("It's")));
  doc(s).saved = doc(s).current;
  doc(s).selection.ranges = {*cr::parse_range_a1("B2:C3")};
  return s;
}

std::string outcome_text(const eng::CommandError& e) { return eng::command_error_text(e); }

}  // namespace

TEST(Params, TypedReaders) {
  const Json p = Json::parse(R"({"t":true,"one":1,"s":"true","neg":-3,"frac":2.5,"two":2.0,"exp":1e3,
      "big":5000000000,"str":" x ","num":"5","nul":null})");
  EXPECT_EQ(eng::param_bool(p, "t"), true);
  EXPECT_EQ(eng::param_bool(p, "one"), std::nullopt);
  EXPECT_EQ(eng::param_bool(p, "s"), std::nullopt);
  EXPECT_EQ(eng::param_number(p, "one"), 1.0);
  EXPECT_EQ(eng::param_number(p, "neg"), -3.0);
  EXPECT_EQ(eng::param_number(p, "frac"), 2.5);
  EXPECT_EQ(eng::param_number(p, "num"), std::nullopt);
  EXPECT_EQ(eng::param_str(p, "str"), " x ");
  EXPECT_EQ(eng::param_str(p, "one"), std::nullopt);
  EXPECT_EQ(eng::param_str(p, "missing"), std::nullopt);

  struct U32 {
    const char* key;
    std::optional<std::uint32_t> want;
  };
  for (const U32 c : {U32{"one", 1}, U32{"big", 4294967295u}, U32{"neg", std::nullopt}, U32{"two", std::nullopt},
                      U32{"exp", std::nullopt}, U32{"frac", std::nullopt}, U32{"num", std::nullopt},
                      U32{"nul", std::nullopt}, U32{"t", std::nullopt}})
    EXPECT_EQ(eng::param_u32(p, c.key), c.want) << c.key;
  // A non-negative integer built by a program (signed in the JSON value) counts too.
  EXPECT_EQ(eng::param_u32(Json{{"n", 7}}, "n"), 7u);
  // Params that are not an object hold no keys.
  EXPECT_EQ(eng::param_bool(Json::array({true}), "t"), std::nullopt);
  EXPECT_EQ(eng::param_u32(Json(5), "n"), std::nullopt);
}

TEST(Params, SplitSheetPrefix) {
  struct Case {
    const char* text;
    std::optional<std::string> sheet;
    const char* ref;
  };
  const Case cases[] = {
      {"A1", std::nullopt, "A1"},
      {"Sheet2!A1:B2", "Sheet2", "A1:B2"},
      {"'It''s'!B2", "It's", "B2"},
      {"''Odd'''!C3", "Odd", "C3"},
      {"!A1", "", "A1"},
      {"a!b!C4", "a!b", "C4"},
      {"'x''''y'!A1", "x''y", "A1"},
  };
  for (const Case& c : cases) {
    const eng::SheetPrefixSplit got = eng::split_sheet_prefix(c.text);
    EXPECT_EQ(got.sheet, c.sheet) << c.text;
    EXPECT_EQ(got.reference, c.ref) << c.text;
  }
}

TEST(Params, ResolveSheet) {
  eng::Session s = three_sheets();
  struct Case {
    const char* params;
    std::variant<int, const char*> want;
  };
  const Case cases[] = {
      {R"({})", 0},
      {R"({"sheet":"SHEET2"})", 1},
      {R"({"sheet":"Sheet2 "})", "invalid parameters for `sheet`: no sheet named `Sheet2 `"},
      {R"({"sheet":1})", 1},
      {R"({"sheet":3})", "invalid parameters for `sheet`: no such sheet"},
      {R"({"sheet":-1,"range":"Sheet2!A1"})", 1},
      {R"({"sheet":1.0})", 0},
      {R"({"sheet":true,"cell":"it's!A1"})", 2},
      {R"({"sheet":"Sheet1","range":"Sheet2!A1"})", 0},
      {R"({"range":"'It''s'!B2"})", 2},
      {R"({"range":"!A1"})", "invalid parameters for `range`: no sheet named ``"},
      {R"({"cell":"Nope!A1"})", "invalid parameters for `range`: no sheet named `Nope`"},
      {R"({"range":5,"cell":"Sheet2!A1"})", 1},
  };
  for (const Case& c : cases) {
    auto got = eng::resolve_sheet_param(s, Json::parse(c.params));
    if (auto* idx = std::get_if<int>(&c.want)) {
      ASSERT_TRUE(got) << c.params << ": " << outcome_text(got.error());
      EXPECT_EQ(*got, std::uint64_t(*idx)) << c.params;
    } else {
      ASSERT_FALSE(got) << c.params;
      EXPECT_EQ(outcome_text(got.error()), std::get<const char*>(c.want)) << c.params;
    }
  }
  doc(s).current.make_mut().active_sheet = 2;
  EXPECT_EQ(eng::resolve_sheet_param(s, Json::object()).value(), 2u);
  eng::Session none;
  EXPECT_EQ(eng::resolve_sheet_param(none, Json::object()).error(), eng::CommandError::no_workbook());
}

TEST(Params, ResolveCell) {
  eng::Session s = three_sheets();
  struct Case {
    const char* params;
    const char* key;
    std::uint64_t sheet;
    std::variant<std::optional<cr::CellRef>, const char*> want;
  };
  const Case cases[] = {
      {R"({})", "cell", 0, std::optional<cr::CellRef>{}},
      {R"({"cell":null})", "cell", 0, std::optional<cr::CellRef>{}},
      {R"({"cell":"$b$2"})", "cell", 0, std::optional(cr::CellRef{1, 1})},
      {R"({"cell":"XFD1048576"})", "cell", 0, std::optional(cr::CellRef{1048575, 16383})},
      {R"({"cell":"XFE1"})", "cell", 0, "invalid parameters for `cell`: invalid cell reference `XFE1` for `cell`"},
      {R"({"cell":"A0"})", "cell", 0, "invalid parameters for `cell`: invalid cell reference `A0` for `cell`"},
      {R"({"cell":"A1:B2"})", "cell", 0, "invalid parameters for `cell`: invalid cell reference `A1:B2` for `cell`"},
      {R"({"at":" B2"})", "at", 0, "invalid parameters for `cell`: invalid cell reference ` B2` for `at`"},
      {R"({"cell":5})", "cell", 0, "invalid parameters for `cell`: invalid cell reference `5` for `cell`"},
      {R"({"cell":["A1"]})", "cell", 0, R"(invalid parameters for `cell`: invalid cell reference `["A1"]` for `cell`)"},
      {R"({"cell":"sheet2!C3"})", "cell", 1, std::optional(cr::CellRef{2, 2})},
      {R"({"sheet":"Sheet1","cell":"Sheet2!A1"})", "cell", 0,
       "invalid parameters for `cell`: `Sheet2!A1` for `cell` names a sheet other than the one this command works on"},
      {R"({"at":"Nope!A1"})", "at", 0,
       "invalid parameters for `cell`: `Nope!A1` for `at` names a sheet other than the one this command works on"},
  };
  for (const Case& c : cases) {
    auto got = eng::resolve_cell_param(s, Json::parse(c.params), c.key, c.sheet);
    if (auto* cell = std::get_if<std::optional<cr::CellRef>>(&c.want)) {
      ASSERT_TRUE(got) << c.params << ": " << outcome_text(got.error());
      EXPECT_EQ(*got, *cell) << c.params;
    } else {
      ASSERT_FALSE(got) << c.params;
      EXPECT_EQ(outcome_text(got.error()), std::get<const char*>(c.want)) << c.params;
    }
  }
  eng::Session none;
  EXPECT_EQ(eng::resolve_cell_param(none, Json{{"cell", "S!A1"}}, "cell", 0).error(), eng::CommandError::no_workbook());
  EXPECT_EQ(eng::resolve_cell_param(none, Json{{"cell", "A1"}}, "cell", 0).value(), std::optional(cr::CellRef{0, 0}));
  EXPECT_EQ(eng::resolve_cell_param_in_active(none, Json::object(), "cell").error(), eng::CommandError::no_workbook());
}

TEST(Params, ResolveRanges) {
  eng::Session s = three_sheets();
  auto rr = [](const char* a1) { return *cr::parse_range_a1(a1); };
  struct Case {
    const char* params;
    std::variant<std::vector<cr::RangeRef>, const char*> want;
  };
  const Case cases[] = {
      {R"({"range":"A1:B2, D4"})", std::vector{rr("A1:B2"), rr("D4")}},
      {R"({"range":"Sheet2!b2:a1,$C:$A,3:1"})", std::vector{rr("A1:B2"), rr("A:C"), rr("1:3")}},
      {R"({"range":"A1,A1"})", std::vector{rr("A1"), rr("A1")}},
      {R"({"range":"A1,"})", "invalid parameters for `range`: not a range: ``"},
      {R"({"range":"A1,,B2"})", "invalid parameters for `range`: not a range: ``"},
      {R"({"range":"A1, x "})", "invalid parameters for `range`: not a range: ` x `"},
      {R"({"range":7})", std::vector{rr("B2:C3")}},
      {R"({"cell":"D4"})", std::vector{rr("D4")}},
      {R"({"sheet":"Sheet2"})", std::vector{rr("B2:C3")}},
  };
  for (const Case& c : cases) {
    auto got = eng::resolve_range_param(s, Json::parse(c.params));
    if (auto* ranges = std::get_if<std::vector<cr::RangeRef>>(&c.want)) {
      ASSERT_TRUE(got) << c.params << ": " << outcome_text(got.error());
      EXPECT_EQ(*got, *ranges) << c.params;
    } else {
      ASSERT_FALSE(got) << c.params;
      EXPECT_EQ(outcome_text(got.error()), std::get<const char*>(c.want)) << c.params;
    }
  }
  eng::Session none;
  EXPECT_EQ(eng::resolve_range_param(none, Json::object()).error(), eng::CommandError::no_workbook());
  EXPECT_EQ(eng::resolve_range_param(none, Json{{"range", "A1"}})->size(), 1u);
}

TEST(Params, SheetMutOrError) {
  mdl::Workbook wb = mdl::workbook_new();
  const mdl::SheetRc shared = wb.sheets[0];
  auto ok = eng::sheet_mut_or_error(wb, 0);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(wb.sheets[0].ptr_eq(shared));  // copied because another handle shares it
  auto bad = eng::sheet_mut_or_error(wb, 1);
  ASSERT_FALSE(bad);
  EXPECT_EQ(eng::command_error_text(bad.error()), "no such sheet");
}

TEST(Params, AnchorMode) {
  using M = mdl::AnchorMode;
  struct Case {
    const char* params;
    std::optional<M> want;
  };
  const Case cases[] = {
      {R"({"mode":"Don't move or size with cells"})", M::Absolute},
      {R"({"mode":"Move and size with cells"})", std::nullopt},
      {R"({"mode":"move_and-size and cells"})", M::MoveAndSize},
      {R"({"mode":"TwoCell"})", M::MoveAndSize},
      {R"({"mode":3,"anchorMode":"oneCell"})", M::MoveOnly},
      {R"({"mode":"Move but don't size with cells"})", M::MoveOnly},
      {R"({"mode":"nothing","anchorMode":"absolute"})", std::nullopt},
      {R"({"anchorMode":"NONE"})", M::Absolute},
      {R"({})", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::parse_anchor_mode(Json::parse(c.params)), c.want) << c.params;
}

TEST(Params, ValueToJson) {
  cr::Array a{2, 2, {num(1), txt("x"), cr::Value::boolean(true), cr::Value()}};
  struct Case {
    cr::Value v;
    const char* json;
  };
  const Case cases[] = {
      {cr::Value(), "null"},
      {num(2.5), "2.5"},
      {num(std::numeric_limits<double>::infinity()), "null"},
      {num(std::nan("")), "null"},
      {txt("a\"b"), R"("a\"b")"},
      {cr::Value::boolean(false), "false"},
      {cr::Value::error(cr::CellError::NA), R"({"error":"#N/A"})"},
      {cr::Value::error(cr::CellError::GettingData), R"({"error":"#GETTING_DATA"})"},
      {cr::Value::array(a), R"([[1.0,"x"],[true,null]])"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::value_to_json(c.v).dump(), c.json);
}
