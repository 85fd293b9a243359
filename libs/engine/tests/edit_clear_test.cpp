// The clear commands and undo/redo step counts.
#include "edit_test_support.hpp"

#include "vorlane/engine/families.hpp"


using namespace edittest;

namespace {

TEST(ClearCommands, ContentsKeepFormats) {
  eng::Session s = session_with_book();
  const mdl::StyleId bold = fixture_style(s, "General", true);
  put(fixture_sheet(s), "B2", num(5), bold);
  run_ok(s, "cell.set", Json{{"cell", "C3"}, {"input", "=B2*2"}});
  run_ok(s, "cell.set", Json{{"cell", "E1"}, {"input", "=B2+1"}});
  EXPECT_EQ(shown(s, "E1"), "6");

  EXPECT_TRUE(run_ok(s, "edit.clearContents", Json{{"range", "B2:C3"}}).is_null());
  ASSERT_NE(cell_at(s, "B2"), nullptr);
  EXPECT_FALSE(cell_at(s, "B2")->has_content());
  EXPECT_EQ(cell_at(s, "B2")->style, bold);
  EXPECT_EQ(cell_at(s, "C3"), nullptr);
  EXPECT_EQ(shown(s, "E1"), "1");
  EXPECT_EQ(doc(s).undo.back().label, "Clear Contents");
}

TEST(ClearCommands, CheckBoxesUncheckThenGo) {
  eng::Session s = session_with_book();
  const mdl::StyleId box = fixture_style(s, "checkbox");
  mdl::Sheet& fx = fixture_sheet(s);
  put(fx, "A1", cr::Value::boolean(true), box);
  put(fx, "A2", cr::Value::boolean(false), box);
  put(fx, "A3", num(7));

  run_ok(s, "edit.clearContents", Json{{"range", "A1:A3"}});
  EXPECT_FALSE(cell_at(s, "A1")->value.as_bool());
  EXPECT_FALSE(cell_at(s, "A2")->value.as_bool());
  EXPECT_EQ(style_at(s, "A1").num_fmt.view(), "checkbox");
  EXPECT_EQ(cell_at(s, "A3"), nullptr);

  // No box is checked now: the second Delete removes them.
  run_ok(s, "edit.clearContents", Json{{"range", "A1:A3"}});
  EXPECT_EQ(cell_at(s, "A1"), nullptr);
  EXPECT_EQ(cell_at(s, "A2"), nullptr);
}

TEST(ClearCommands, AllFormatsCommentsHyperlinks) {
  eng::Session s = session_with_book();
  const mdl::StyleId bold = fixture_style(s, "General", true);
  auto setup = [&] {
    mdl::Sheet& fx = fixture_sheet(s);
    put(fx, "B2", num(1), bold);
    put(fx, "C3", txt("x"));
    put(fx, "D4", cr::Value(), bold);
    put(fx, "F9", num(2));
    fx.merges = {rng("B2:C3"), rng("D4:G5")};
    fx.comments[*cr::parse_cell_a1("B2")] = mdl::Comment{};
    fx.comments[*cr::parse_cell_a1("F9")] = mdl::Comment{};
    fx.hyperlinks[*cr::parse_cell_a1("C3")] = mdl::Hyperlink{};
  };
  setup();
  run_ok(s, "edit.clearAll", Json{{"range", "A1:E5"}});
  EXPECT_EQ(cell_at(s, "B2"), nullptr);
  EXPECT_EQ(cell_at(s, "D4"), nullptr);
  EXPECT_EQ(sheet_of(s).merges, std::vector<cr::RangeRef>{rng("D4:G5")});
  EXPECT_EQ(sheet_of(s).comments.size(), 1u);
  EXPECT_TRUE(sheet_of(s).hyperlinks.empty());
  EXPECT_EQ(shown(s, "F9"), "2");

  setup();
  run_ok(s, "edit.clearFormats", Json{{"range", "A1:E5"}});
  EXPECT_EQ(cell_at(s, "B2")->style, 0u);
  EXPECT_EQ(shown(s, "B2"), "1");
  EXPECT_EQ(cell_at(s, "D4"), nullptr);
  EXPECT_EQ(sheet_of(s).merges, std::vector<cr::RangeRef>{rng("D4:G5")});
  EXPECT_EQ(sheet_of(s).comments.size(), 2u);

  setup();
  run_ok(s, "edit.clearComments", Json{{"range", "A1:C3,F9"}});
  EXPECT_TRUE(sheet_of(s).comments.empty());
  EXPECT_EQ(sheet_of(s).hyperlinks.size(), 1u);
  EXPECT_EQ(shown(s, "C3"), "x");
  run_ok(s, "edit.clearHyperlinks", Json{{"range", "A:XFD"}});
  EXPECT_TRUE(sheet_of(s).hyperlinks.empty());
  EXPECT_EQ(cell_at(s, "B2")->style, bold);
}

TEST(ClearCommands, OutsideTheUsedRangeNothingGoes) {
  eng::Session s = session_with_book();
  mdl::Sheet& fx = fixture_sheet(s);
  put(fx, "A1", num(1));
  fx.comments[*cr::parse_cell_a1("A20")] = mdl::Comment{};
  run_ok(s, "edit.clearComments", Json{{"range", "A20"}});
  EXPECT_EQ(sheet_of(s).comments.size(), 1u);
  // Still one undo step per run, and two ranges are one step.
  run_ok(s, "edit.clearAll", Json{{"range", "A1:A3,C1"}});
  EXPECT_EQ(doc(s).undo.size(), 2u);
  EXPECT_EQ(cell_at(s, "A1"), nullptr);
  EXPECT_EQ(run_err(s, "edit.clearAll", Json{{"range", "A1,??"}}), "invalid parameters for `range`: not a range: `??`");
}

TEST(ClearCommands, ArraysAndSpills) {
  eng::Session s = session_with_book();
  run_ok(s, "selection.set", Json{{"range", "A1:B2"}});
  run_ok(s, "cell.set", Json{{"input", "={1,2;3,4}"}, {"array", true}});
  EXPECT_EQ(run_err(s, "edit.clearContents", Json{{"range", "B1:B2"}}), "");
  EXPECT_EQ(shown(s, "B2"), "4");  // no stored cell there: nothing changed

  run_ok(s, "cell.set", Json{{"cell", "D1"}, {"input", "=SEQUENCE(3)"}});
  EXPECT_EQ(shown(s, "D3"), "3");
  run_ok(s, "edit.clearContents", Json{{"range", "D2"}});
  EXPECT_EQ(shown(s, "D3"), "3");
  run_ok(s, "edit.clearContents", Json{{"range", "D1"}});
  EXPECT_EQ(shown(s, "D3"), "");
}

TEST(UndoRedo, StepCounts) {
  struct Case {
    const char* params;
    std::size_t undone;
  };
  const Case cases[] = {{"{}", 1},           {R"({"steps":0})", 1},   {R"({"steps":-2})", 1},
                        {R"({"steps":2.0})", 1}, {R"({"steps":"2"})", 1}, {R"({"steps":true})", 1},
                        {R"({"steps":2})", 2},  {R"({"steps":10000000000})", 3}, {"[]", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    eng::Session s = session_with_book();
    run_ok(s, "cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    run_ok(s, "range.setValues", Json{{"range", "A2"}, {"values", Json::array({2})}});
    run_ok(s, "edit.clearAll", Json{{"range", "A1"}});
    const std::uint64_t counter = doc(s).change_counter;
    const Json r = run_ok(s, "edit.undo", Json::parse(c.params));
    EXPECT_EQ(doc(s).undo.size(), 3 - c.undone);
    EXPECT_EQ(doc(s).redo.size(), c.undone);
    EXPECT_EQ(doc(s).change_counter, counter + 1);
    const char* labels[] = {"Clear All", "Set Values", "Enter Cell"};
    EXPECT_EQ(r, (Json{{"undone", labels[c.undone - 1]}}));
  }
}

TEST(UndoRedo, RoundTripAndNewEdits) {
  eng::Session s = session_with_book(2);
  run_ok(s, "cell.set", Json{{"cell", "A1"}, {"input", "1"}});
  run_ok(s, "selection.set", Json{{"range", "Sheet2!B2"}});
  run_ok(s, "cell.set", Json{{"cell", "B2"}, {"input", "=Sheet1!A1*3"}});
  run_ok(s, "cell.set", Json{{"cell", "Sheet1!A1"}, {"input", "2"}});
  const auto after = doc(s).current;
  const eng::Selection sel_after = doc(s).selection;
  EXPECT_EQ(shown(s, "B2", 1), "6");

  EXPECT_EQ(run_ok(s, "edit.undo", Json{{"steps", 2}}), (Json{{"undone", "Enter Cell"}}));
  EXPECT_EQ(shown(s, "A1"), "1");
  EXPECT_EQ(cell_at(s, "B2", 1), nullptr);
  EXPECT_EQ(run_ok(s, "edit.redo", Json{{"steps", 2}}), (Json{{"redone", "Enter Cell"}}));
  EXPECT_TRUE(doc(s).current.ptr_eq(after));
  EXPECT_EQ(doc(s).selection, sel_after);
  EXPECT_EQ(doc(s).current->active_sheet, 1u);
  EXPECT_TRUE(doc(s).redo.empty());
  EXPECT_EQ(run_err(s, "edit.redo"), "command `edit.redo` is not available right now: nothing to redo");

  // The restored graph recalculates later edits; a new edit empties the redo stack.
  run_ok(s, "edit.undo");
  EXPECT_EQ(shown(s, "B2", 1), "3");
  run_ok(s, "cell.set", Json{{"cell", "Sheet1!A1"}, {"input", "5"}});
  EXPECT_EQ(shown(s, "B2", 1), "15");
  EXPECT_TRUE(doc(s).redo.empty());
  std::size_t undo_entries = 0;
  for (const eng::JournalEntry& e : s.journal) undo_entries += e.id == "edit.undo";
  EXPECT_EQ(undo_entries, 2u);

  eng::Session fresh = session_with_book();
  EXPECT_EQ(run_err(fresh, "edit.undo"), "command `edit.undo` is not available right now: nothing to undo");
}

TEST(EditTable, NeedsAnOpenWorkbook) {
  eng::Session s;
  for (const eng::CommandSpec& spec : eng::build_edit_command_table()) {
    SCOPED_TRACE(spec.id);
    EXPECT_EQ(run_err(s, spec.id), fmt::format("command `{}` is not available right now: no workbook open", spec.id));
  }
}

// Rows land with their handlers; those present keep the family's order and flags.
TEST(EditTable, RowsInTheFamilysOrder) {
  const std::vector<std::string_view> order = {
      "cell.set",           "range.setValues",   "range.fill",         "selection.set",
      "selection.move",     "selection.next",    "edit.selectAll",     "selection.currentRegion",
      "selection.row",      "selection.column",  "edit.goTo",          "edit.goToSpecial",
      "edit.undo",          "edit.redo",         "edit.copy",          "edit.cut",
      "edit.paste",         "edit.pasteSpecial", "edit.clearClipboard", "edit.clearAll",
      "edit.clearFormats",  "edit.clearContents", "edit.clearComments", "edit.clearHyperlinks",
      "edit.fillDown",      "edit.fillRight",    "edit.fillUp",        "edit.fillLeft",
      "edit.autoFill",      "edit.fillSeries",   "edit.flashFill",     "edit.find",
      "edit.replace",       "edit.formatPainter", "edit.beginEdit"};
  const std::vector<std::string_view> undoable = {
      "cell.set",           "range.setValues",   "range.fill",          "edit.paste",
      "edit.pasteSpecial",  "edit.clearAll",     "edit.clearFormats",   "edit.clearContents",
      "edit.clearComments", "edit.clearHyperlinks", "edit.fillDown",    "edit.fillRight",
      "edit.fillUp",        "edit.fillLeft",     "edit.autoFill",       "edit.fillSeries",
      "edit.flashFill",     "edit.replace",      "edit.formatPainter"};
  std::size_t at = 0;
  for (const eng::CommandSpec& spec : eng::build_edit_command_table()) {
    SCOPED_TRACE(spec.id);
    while (at < order.size() && order[at] != spec.id) ++at;
    ASSERT_LT(at, order.size()) << "out of order or unknown";
    EXPECT_TRUE(spec.logged);
    EXPECT_EQ(spec.undoable, std::find(undoable.begin(), undoable.end(), spec.id) != undoable.end());
    EXPECT_NE(eng::lookup_command(spec.id), nullptr);
  }
  const eng::CommandSpec* clear = eng::lookup_command("edit.clearContents");
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->shortcut, "Delete");
  EXPECT_EQ(std::vector<std::string_view>(clear->menu.begin(), clear->menu.end()),
            (std::vector<std::string_view>{"Home", "Editing", "Clear"}));
}

}  // namespace
