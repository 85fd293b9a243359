// Cell entry through "cell.set": formulas, typed values, automatic formats,
// wrap text, array entry, protection and recalculation.
#include "edit_test_support.hpp"

#include "vorlane/engine/cell_entry.hpp"

using namespace edittest;

namespace {

struct EntryCase {
  const char* input;
  const char* cell_format;  // number format of the target cell beforehand
  const char* formula;      // stored formula text, or null for none
  const char* value;        // display text of the value shown afterwards
  const char* format;       // number format of the cell afterwards
  bool wrap;
  const char* error;        // the refusal, or null
};

const EntryCase kEntryCases[] = {
    // Formulas typed without their closing parentheses are closed.
    {"=SUM(1,2", "General", "SUM(1,2)", "3", "General", false, nullptr},
    {"=((1+2", "General", "((1+2))", "3", "General", false, nullptr},
    {"=SUM(", "General", nullptr, "", "General", false,
     "SUM has too few arguments. Use SUM(number1, [number2], ...)"},
    {"=ABS(1,2)", "General", nullptr, "", "General", false, "ABS has too many arguments. Use ABS(number)"},
    {"=1+", "General", nullptr, "", "General", false, "There's a problem with this formula: "},
    // A sign right before a name or a parenthesis starts a formula; numbers and a space do not.
    {"-A1", "General", "-A1", "0", "General", false, nullptr},
    {"+SUM(A1:A2)", "General", "+SUM(A1:A2)", "0", "General", false, nullptr},
    {"-(2+3)", "General", "-(2+3)", "-5", "General", false, nullptr},
    {"-5", "General", nullptr, "-5", "General", false, nullptr},
    {"+5", "General", nullptr, "5", "General", false, nullptr},
    {"- A1", "General", nullptr, "- A1", "General", false, nullptr},
    // The Text format keeps what was typed.
    {"=1+2", "@", nullptr, "=1+2", "@", false, nullptr},
    {"'abc", "@", nullptr, "'abc", "@", false, nullptr},
    {"'abc", "General", nullptr, "abc", "General", false, nullptr},
    // Date and time formulas format a General cell only.
    {"=TODAY()", "General", "TODAY()", nullptr, "m/d/yyyy", false, nullptr},
    {"=today()", "General", "TODAY()", nullptr, "m/d/yyyy", false, nullptr},
    {"=DATE(2024,1,1)+7", "General", "DATE(2024,1,1)+7", "45299", "m/d/yyyy", false, nullptr},
    {"=NOW()", "General", "NOW()", nullptr, "m/d/yyyy h:mm", false, nullptr},
    {"=TIME(9,30,0)", "General", "TIME(9,30,0)", nullptr, "h:mm AM/PM", false, nullptr},
    {"=TODAY()", "0.00", "TODAY()", nullptr, "0.00", false, nullptr},
    {"=1+TODAY()", "General", "1+TODAY()", nullptr, "General", false, nullptr},
    {"=DATEVALUE(\"1/2/2024\")", "General", "DATEVALUE(\"1/2/2024\")", "45293", "General", false, nullptr},
    {"=TODAY()", "general", "TODAY()", nullptr, "general", false, nullptr},
    // Typed values get the format their writing implies, in a General cell only.
    {"3/14/2024", "General", nullptr, "45365", "m/d/yyyy", false, nullptr},
    {"3/14/2024", "0.00", nullptr, "45365", "0.00", false, nullptr},
    {"15%", "General", nullptr, "0.15", "0%", false, nullptr},
    {"$1,234.50", "General", nullptr, "1234.5", "\"$\"#,##0.00", false, nullptr},
    {"1,234", "General", nullptr, "1234", "#,##0", false, nullptr},
    {"TRUE", "General", nullptr, "TRUE", "General", false, nullptr},
    {"#N/A", "General", nullptr, "#N/A", "General", false, nullptr},
    // A line feed in typed text turns wrap on; a formula never does.
    {"two\nlines", "General", nullptr, "two\nlines", "General", true, nullptr},
    {"=\"two\nlines\"", "General", "\"two\nlines\"", "two\nlines", "General", false, nullptr},
};

TEST(CellEntry, CaseTable) {
  for (const EntryCase& c : kEntryCases) {
    SCOPED_TRACE(c.input);
    eng::Session s = session_with_book();
    const mdl::StyleId st = fixture_style(s, c.cell_format);
    if (st != 0) put(fixture_sheet(s), "C3", cr::Value(), st);
    const std::size_t styles_before = doc(s).current->styles.styles.size();
    auto r = eng::execute(s, "cell.set", Json{{"cell", "C3"}, {"input", c.input}});
    if (c.error) {
      ASSERT_FALSE(r);
      EXPECT_TRUE(eng::command_error_text(r.error()).starts_with(c.error)) << eng::command_error_text(r.error());
      EXPECT_EQ(doc(s).undo.size(), 0u);
      EXPECT_EQ(doc(s).current->styles.styles.size(), styles_before);
      continue;
    }
    ASSERT_TRUE(r) << eng::command_error_text(r.error());
    const mdl::Cell* cell = cell_at(s, "C3");
    ASSERT_NE(cell, nullptr);
    if (c.formula) {
      ASSERT_TRUE(cell->formula);
      EXPECT_EQ(cell->formula->text, c.formula);
      EXPECT_FALSE(cell->formula->array);
    } else {
      EXPECT_FALSE(cell->formula);
    }
    if (c.value) {
      EXPECT_EQ(shown(s, "C3"), c.value);
      EXPECT_EQ((*r)["value"], c.value);
    }
    EXPECT_EQ((*r)["cell"], "C3");
    EXPECT_EQ(style_at(s, "C3").num_fmt.view(), c.format);
    EXPECT_EQ(style_at(s, "C3").align.wrap, c.wrap);
  }
}

TEST(CellEntry, InputAndValueParameters) {
  eng::Session s = session_with_book();
  const mdl::StyleId bold = fixture_style(s, "General", true);
  put(fixture_sheet(s), "A1", num(1));
  put(fixture_sheet(s), "A2", num(1), bold);

  // An empty entry removes an unformatted cell and keeps a formatted one's style.
  run_ok(s, "cell.set", Json{{"cell", "A1"}, {"input", ""}});
  EXPECT_EQ(cell_at(s, "A1"), nullptr);
  run_ok(s, "cell.set", Json{{"cell", "A2"}, {"input", nullptr}});
  ASSERT_NE(cell_at(s, "A2"), nullptr);
  EXPECT_TRUE(cell_at(s, "A2")->value.is_empty());
  EXPECT_EQ(cell_at(s, "A2")->style, bold);

  run_ok(s, "cell.set", Json{{"cell", "B1"}, {"value", true}});
  EXPECT_TRUE(cell_at(s, "B1")->value.is_bool());
  run_ok(s, "cell.set", Json{{"cell", "B2"}, {"value", 5}});
  EXPECT_EQ(cell_at(s, "B2")->value.as_number(), 5);
  run_ok(s, "cell.set", Json{{"cell", "B3"}, {"input", 5}, {"value", 6}});
  EXPECT_EQ(cell_at(s, "B3")->value.as_number(), 5);
  run_ok(s, "cell.set", Json{{"cell", "B4"}, {"input", 0.1}});
  EXPECT_EQ(cell_at(s, "B4")->value.as_number(), 0.1);

  // Without `cell` the active cell takes the entry; the sheet may come from the prefix.
  doc(s).selection = eng::single_cell_selection(4, 3);
  EXPECT_EQ(run_ok(s, "cell.set", Json{{"input", "x"}})["cell"], "D5");
  EXPECT_EQ(shown(s, "D5"), "x");

  EXPECT_EQ(run_err(s, "cell.set", Json{{"cell", "A1"}}),
            "invalid parameters for `cell.set`: missing `input` (or `value`)");
  EXPECT_EQ(run_err(s, "cell.set", Json::array({1})), "invalid parameters for `cell.set`: missing `input` (or `value`)");
  EXPECT_EQ(run_err(s, "cell.set", Json{{"cell", "A0"}, {"input", 1}}),
            "invalid parameters for `cell`: invalid cell reference `A0` for `cell`");
  EXPECT_EQ(run_err(s, "cell.set", Json{{"cell", "Nope!A1"}, {"input", 1}}),
            "invalid parameters for `range`: no sheet named `Nope`");
}

TEST(CellEntry, JsonValuesAsEntryText) {
  const std::pair<const char*, const char*> cases[] = {
      {"null", ""},         {"true", "TRUE"},         {"false", "FALSE"}, {"42", "42"},
      {"-7", "-7"},         {"0.1", "0.1"},           {"1e300", "1e+300"}, {R"("=A1")", "=A1"},
      {"[1, 2]", "[1,2]"}, {R"({"a": [true]})", R"({"a":[true]})"},
  };
  for (const auto& [json, text] : cases) EXPECT_EQ(eng::json_value_to_input(Json::parse(json)), text) << json;
}

TEST(CellEntry, EveryRunIsOneUndoStep) {
  eng::Session s = session_with_book();
  run_ok(s, "cell.set", Json{{"cell", "A1"}, {"input", "7"}});
  run_ok(s, "cell.set", Json{{"cell", "A1"}, {"input", "7"}});
  EXPECT_EQ(doc(s).undo.size(), 2u);
  EXPECT_EQ(doc(s).undo.back().label, "Enter Cell");

  // Starting to edit only asks the window; the workbook stays.
  const auto before = doc(s).current;
  EXPECT_TRUE(run_ok(s, "edit.beginEdit").is_null());
  EXPECT_TRUE(doc(s).current.ptr_eq(before));
  EXPECT_EQ(doc(s).undo.size(), 2u);
  ASSERT_EQ(s.effects.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<eng::BeginEditEffect>(s.effects[0]));
  EXPECT_FALSE(std::get<eng::BeginEditEffect>(s.effects[0]).text);
  EXPECT_EQ(s.journal.back().id, "edit.beginEdit");
}

TEST(CellEntry, RecalculatesDependents) {
  eng::Session s = session_with_book();
  run_ok(s, "cell.set", Json{{"cell", "A1"}, {"input", "2"}});
  EXPECT_EQ(run_ok(s, "cell.set", Json{{"cell", "B1"}, {"input", "=A1*2"}})["value"], "4");
  run_ok(s, "cell.set", Json{{"cell", "A1"}, {"input", "5"}});
  EXPECT_EQ(shown(s, "B1"), "10");
  run_ok(s, "edit.undo");
  EXPECT_EQ(shown(s, "B1"), "4");
}

TEST(CellEntry, LambdaNamesKeepTheirSpelling) {
  eng::Session s = session_with_book();
  doc(s).current.make_mut().names.push_back(mdl::DefinedName{});
  doc(s).current.make_mut().names.back().name = "Twice";
  doc(s).current.make_mut().names.back().formula = "LAMBDA(x,x*2)";
  EXPECT_EQ(run_ok(s, "cell.set", Json{{"cell", "A1"}, {"input", "=twice(4)"}})["value"], "8");
  EXPECT_EQ(cell_at(s, "A1")->formula->text, "Twice(4)");
}

TEST(CellEntry, ArrayEntry) {
  eng::Session s = session_with_book();
  const mdl::StyleId bold = fixture_style(s, "General", true);
  mdl::Sheet& fx = fixture_sheet(s);
  put(fx, "B1", num(9), bold);
  put(fx, "A2", txt("old"));
  put(fx, "C3", num(3));
  run_ok(s, "selection.set", Json{{"range", "A1:B2"}});

  const Json r = run_ok(s, "cell.set", Json{{"input", "={1,2;3,4}"}, {"array", true}});
  EXPECT_EQ(r, (Json{{"cell", "A1"}, {"value", "1"}}));
  const mdl::Cell* a1 = cell_at(s, "A1");
  ASSERT_TRUE(a1 && a1->formula && a1->formula->array);
  EXPECT_EQ(*a1->formula->array, rng("A1:B2"));
  // Old contents of the area are gone; styles stay.
  ASSERT_NE(cell_at(s, "B1"), nullptr);
  EXPECT_FALSE(cell_at(s, "B1")->has_content());
  EXPECT_EQ(cell_at(s, "B1")->style, bold);
  EXPECT_EQ(cell_at(s, "A2"), nullptr);
  EXPECT_EQ(shown(s, "B1"), "2");
  EXPECT_EQ(shown(s, "B2"), "4");

  // Part of the array cannot change; the whole document stays as it was.
  const auto before = doc(s).current;
  EXPECT_EQ(run_err(s, "cell.set", Json{{"cell", "B2"}, {"input", "1"}}), "You can't change part of an array.");
  EXPECT_TRUE(doc(s).current.ptr_eq(before));

  // A cell outside the current range gets a one-cell array formula.
  run_ok(s, "cell.set", Json{{"cell", "C3"}, {"input", "=1+1"}, {"array", true}});
  EXPECT_EQ(*cell_at(s, "C3")->formula->array, rng("C3"));
  EXPECT_EQ(shown(s, "C3"), "2");

  // A value entered as an array is a plain value.
  run_ok(s, "cell.set", Json{{"cell", "D4"}, {"input", "5"}, {"array", true}});
  EXPECT_FALSE(cell_at(s, "D4")->formula);
}

TEST(CellEntry, ArrayEntryRefusedOverTables) {
  eng::Session s = session_with_book();
  mdl::Table t;
  t.name = "T";
  t.range = rng("B2:C5");
  fixture_sheet(s).tables.push_back(t);
  run_ok(s, "selection.set", Json{{"range", "A1:B2"}});
  EXPECT_EQ(run_err(s, "cell.set", Json{{"input", "=1"}, {"array", true}}),
            "Multi-cell array formulas aren't allowed in tables.");
}

TEST(CellEntry, ProtectedSheets) {
  eng::Session s = session_with_book();
  mdl::Workbook& wb = doc(s).current.make_mut();
  mdl::Style open = mdl::style_by_id(wb.styles, 0);
  open.protection.locked = false;
  const mdl::StyleId unlocked = mdl::style_table_intern(wb.styles, std::move(open));
  mdl::Sheet& fx = fixture_sheet(s);
  fx.protection = mdl::SheetProtection{};
  put(fx, "B1", cr::Value(), unlocked);
  put(fx, "A1", num(1));

  EXPECT_EQ(run_err(s, "cell.set", Json{{"cell", "A1"}, {"input", "2"}}),
            "The cell or chart you're trying to change is on a protected sheet.");
  EXPECT_EQ(shown(s, "A1"), "1");
  run_ok(s, "cell.set", Json{{"cell", "B1"}, {"input", "2"}});
  EXPECT_EQ(shown(s, "B1"), "2");

  // An allowed edit range without a password lets a locked cell change.
  fixture_sheet(s).edit_ranges.push_back(mdl::EditRange{"Inputs", {rng("A1:A3")}, std::nullopt});
  run_ok(s, "cell.set", Json{{"cell", "A1"}, {"input", "3"}});
  EXPECT_EQ(shown(s, "A1"), "3");
}

}  // namespace
