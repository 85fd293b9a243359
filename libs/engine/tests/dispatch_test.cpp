#include <gtest/gtest.h>

#include "engine_test_support.hpp"
#include "vorlane/engine/undo.hpp"
#include "vorlane/engine/watch_list.hpp"

using namespace enginetest;
using eng::Json;

namespace {
eng::CommandResult run(eng::Session& s, std::string_view id, const Json& p = Json()) {
  register_test_commands();
  return eng::execute(s, id, p);
}
}  // namespace

TEST(Dispatch, UnknownAndUnavailableChangeNothing) {
  eng::Session s;
  auto r = run(s, "nope.nothing");
  ASSERT_FALSE(r);
  EXPECT_EQ(eng::command_error_text(r.error()), "unknown command `nope.nothing`");
  r = run(s, "test.touch");
  ASSERT_FALSE(r);
  EXPECT_EQ(eng::command_error_text(r.error()),
            "command `test.touch` is not available right now: no workbook open");
  EXPECT_TRUE(s.journal.empty());
  auto text = eng::execute_with_message(s, "edit.undo", Json());
  ASSERT_TRUE(std::holds_alternative<std::string>(text));
  EXPECT_EQ(std::get<std::string>(text), "command `edit.undo` is not available right now: no workbook open");
}

TEST(Dispatch, NullAndEmptyParamsAreTheSame) {
  eng::Session s;
  ASSERT_TRUE(run(s, "test.log", Json()));
  ASSERT_TRUE(run(s, "test.log", Json::object()));
  auto echoed = run(s, "test.log", Json());
  EXPECT_EQ(*echoed, Json::object());  // the handler saw {}
  ASSERT_EQ(s.journal.size(), 3u);
  for (const eng::JournalEntry& e : s.journal) {
    EXPECT_EQ(e.id, "test.log");
    EXPECT_EQ(e.params, Json::object());
  }
  // Other kinds are passed as they are.
  ASSERT_TRUE(run(s, "test.log", Json::array({1, 2})));
  EXPECT_EQ(s.journal.back().params, Json::array({1, 2}));
}

TEST(Dispatch, JournalTrimsOneBlockPastTheLimit) {
  eng::Session s;
  for (int i = 0; i < 10'000; ++i) ASSERT_TRUE(run(s, "test.log", Json{{"n", i}}));
  EXPECT_EQ(s.journal.size(), 10'000u);
  ASSERT_TRUE(run(s, "test.log", Json{{"n", 10'000}}));
  ASSERT_EQ(s.journal.size(), 5'001u);
  EXPECT_EQ(s.journal.front().params["n"], 5'000);
  EXPECT_EQ(s.journal.back().params["n"], 10'000);
}

TEST(Dispatch, TrimmingKeepsARecordingWhole) {
  struct Case {
    std::size_t start;       // journal length when recording began
    std::size_t left;        // entries left after the 10,001st command
    std::size_t new_start;
  };
  for (const Case c : {Case{7'000, 5'001, 2'000}, Case{5'000, 5'001, 0}, Case{3'000, 7'001, 0}, Case{0, 10'001, 0}}) {
    eng::Session s;
    for (std::size_t i = 0; i < 10'000; ++i) {
      if (i == c.start) s.recording = i;
      ASSERT_TRUE(run(s, "test.log", Json{{"n", i}}));
    }
    ASSERT_TRUE(run(s, "test.log", Json{{"n", 10'000}}));
    EXPECT_EQ(s.journal.size(), c.left) << c.start;
    ASSERT_TRUE(s.recording);
    EXPECT_EQ(*s.recording, c.new_start) << c.start;
    // The recording still starts at the command it started at, and holds all of them.
    EXPECT_EQ(s.journal[*s.recording].params["n"], c.start);
    EXPECT_EQ(s.journal.size() - *s.recording, 10'001 - c.start);
  }
}

TEST(Dispatch, FailingCommandsAreNotJournaledNorUndone) {
  eng::Session s = session_with_book();
  const mdl::WorkbookRc before = doc(s).current;
  auto r = run(s, "test.failAfterEdit");
  ASSERT_FALSE(r);
  EXPECT_EQ(eng::command_error_text(r.error()), "refused on purpose");
  EXPECT_TRUE(doc(s).current.ptr_eq(before));
  EXPECT_TRUE(doc(s).undo.empty());
  EXPECT_TRUE(s.journal.empty());
  EXPECT_EQ(doc(s).change_counter, 1u);
}

TEST(Dispatch, UndoEntriesAndTheirLimit) {
  eng::Session s = session_with_book();
  ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", 1)));
  ASSERT_EQ(doc(s).undo.size(), 1u);
  EXPECT_EQ(doc(s).undo[0].label, "Set Test Cell");  // the trailing "…" goes
  EXPECT_EQ(doc(s).change_counter, 2u);
  EXPECT_TRUE(doc(s).modified());

  for (int i = 2; i <= 101; ++i) ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", i)));
  ASSERT_EQ(doc(s).undo.size(), 100u);
  // The oldest went: the bottom entry now restores the value 1.
  EXPECT_EQ(mdl::sheet_value_at(*doc(s).undo.front().snapshot->sheets[0], 0, 0), num(1));
  EXPECT_EQ(doc(s).change_counter, 102u);
}

TEST(Dispatch, UnchangedSnapshotRecordsNothing) {
  eng::Session s = session_with_book();
  ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", 1)));
  ASSERT_TRUE(run(s, "edit.undo"));
  ASSERT_EQ(doc(s).redo.size(), 1u);
  const std::uint64_t counter = doc(s).change_counter;
  ASSERT_TRUE(run(s, "test.touch"));
  EXPECT_TRUE(doc(s).undo.empty());
  EXPECT_EQ(doc(s).redo.size(), 1u);  // not cleared
  EXPECT_EQ(doc(s).change_counter, counter);
  EXPECT_EQ(s.journal.back().id, "test.touch");  // logged all the same
  // A real edit after an undo clears the redo stack.
  ASSERT_TRUE(run(s, "test.setCell", set_cell("B1", 2)));
  EXPECT_TRUE(doc(s).redo.empty());
  auto r = run(s, "edit.redo");
  ASSERT_FALSE(r);
  EXPECT_EQ(eng::command_error_text(r.error()), "command `edit.redo` is not available right now: nothing to redo");
}

TEST(Dispatch, UndoAndRedoMoveWholeSteps) {
  eng::Session s = session_with_book();
  ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", 1)));
  doc(s).selection = eng::single_cell_selection(5, 5);
  ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", 2)));
  const mdl::WorkbookRc latest = doc(s).current;
  const std::uint64_t counter = doc(s).change_counter;

  auto r = run(s, "edit.undo", Json{{"steps", 3}});  // two entries: both move
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(), R"({"undone":"Set Test Cell"})");
  EXPECT_TRUE(doc(s).undo.empty());
  EXPECT_EQ(doc(s).redo.size(), 2u);
  EXPECT_EQ(doc(s).change_counter, counter + 1);  // once per command
  EXPECT_EQ(mdl::sheet_value_at(*doc(s).current->sheets[0], 0, 0), cr::Value());
  EXPECT_EQ(doc(s).selection, eng::default_selection());
  EXPECT_TRUE(doc(s).undo.empty());

  r = run(s, "edit.redo", Json{{"steps", 2}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(), R"({"redone":"Set Test Cell"})");
  EXPECT_TRUE(doc(s).current.ptr_eq(latest));
  EXPECT_EQ(doc(s).selection, eng::single_cell_selection(5, 5));
  EXPECT_EQ(doc(s).undo.size(), 2u);
  // Both are logged, neither records an undo step.
  EXPECT_EQ(s.journal[s.journal.size() - 2].id, "edit.undo");
  EXPECT_EQ(s.journal.back().params, (Json{{"steps", 2}}));
}

TEST(Dispatch, UndoStepsParameter) {
  struct Case {
    Json params;
    std::size_t moved;
  };
  const Case cases[] = {
      {Json::object(), 1},          {Json{{"steps", 0}}, 1},        {Json{{"steps", 1}}, 1},
      {Json{{"steps", 2}}, 2},      {Json{{"steps", -2}}, 1},       {Json::parse(R"({"steps":2.0})"), 1},
      {Json{{"steps", "3"}}, 1},    {Json{{"steps", true}}, 1},     {Json::array({3}), 1},
      {Json::parse(R"({"steps":5000000000})"), 4},
  };
  for (const Case& c : cases) {
    eng::Session s = session_with_book();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", i)));
    ASSERT_TRUE(eng::handle_edit_undo(s, c.params));
    EXPECT_EQ(doc(s).redo.size(), c.moved) << c.params.dump();
  }
  eng::Session none;
  EXPECT_EQ(eng::handle_edit_undo(none, Json::object()).error(), eng::CommandError::no_workbook());
}

TEST(Dispatch, InternalFailureKeepsTheWorkbook) {
  eng::Session s = session_with_book();
  ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", 1)));
  const mdl::WorkbookRc before = doc(s).current;
  const eng::Selection sel = doc(s).selection;
  const std::size_t journal = s.journal.size();
  auto r = run(s, "test.throw");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, eng::CommandErrorKind::Internal);
  EXPECT_EQ(eng::command_error_text(r.error()),
            "internal error in `test.throw` (the workbook was kept as it was): boom");
  EXPECT_TRUE(doc(s).current.ptr_eq(before));
  EXPECT_EQ(doc(s).selection, sel);  // the handler's own change is taken back too
  EXPECT_EQ(doc(s).undo.size(), 1u);
  EXPECT_EQ(s.journal.size(), journal);
}

TEST(Dispatch, UndoRecordedForTheDocumentThatRanTheCommand) {
  eng::Session s = session_with_book();
  eng::new_book_document(s);  // Book2 active
  s.active = 0;
  ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", 1)));
  EXPECT_EQ(s.documents[0].undo.size(), 1u);
  EXPECT_TRUE(s.documents[1].undo.empty());
}

TEST(Redact, PasswordKeysLeaveTheJournalCopy) {
  struct Case {
    const char* params;
    const char* stored;
  };
  const Case cases[] = {
      {R"({"password":"x","sheet":"S"})", R"({"sheet":"S"})"},
      {R"({"Password":"x","newPassword":"y","oldPassword":"z","keep":1})", R"({"keep":1})"},
      {R"({"passwords":1,"PASSWORD":2,"userpassword":3})", R"({"PASSWORD":2,"passwords":1,"userpassword":3})"},
      {R"({"range":{"title":"T","password":"x"}})", R"({"range":{"title":"T"}})"},
      {R"({"ranges":[{"rangePassword":"x","a":1},2]})", R"({"ranges":[{"a":1},2]})"},
      {R"(["password"])", R"(["password"])"},
      {R"("password")", R"("password")"},
      {R"(null)", R"(null)"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::redact_password_keys(Json::parse(c.params)).dump(), c.stored) << c.params;

  eng::Session s;
  ASSERT_TRUE(run(s, "test.log", Json::parse(R"({"password":"secret","sheet":"S"})")));
  EXPECT_EQ(s.journal.back().params.dump(), R"({"sheet":"S"})");
}

TEST(WatchList, CarriedIntoTheRestoredSnapshot) {
  const auto watch = [](const char* f) { return mdl::DefinedName{"_vx_watch", std::nullopt, f, "", true}; };
  const auto names_of = [](const mdl::Workbook& wb) {
    std::vector<std::string> out;
    for (const auto& n : wb.names) out.push_back(n.name + "=" + n.formula);
    return out;
  };
  mdl::Workbook left = mdl::workbook_new();
  left.names = {{"Rate", std::nullopt, "1", "", false}, watch("[\"A1\"]")};

  mdl::Workbook none = mdl::workbook_new();
  none.names = {{"Other", std::nullopt, "2", "", false}};
  mdl::WorkbookRc restored = cr::make_rc<mdl::Workbook>(none);
  eng::keep_watch_list_on_restore(left, restored);
  EXPECT_EQ(names_of(*restored), (std::vector<std::string>{"Other=2", "_vx_watch=[\"A1\"]"}));

  mdl::WorkbookRc same = cr::make_rc<mdl::Workbook>(left);
  const mdl::WorkbookRc keep = same;
  eng::keep_watch_list_on_restore(left, same);
  EXPECT_TRUE(same.ptr_eq(keep));  // equal lists: the snapshot is not copied

  mdl::Workbook older = mdl::workbook_new();
  older.names = {watch("[\"B2\"]"), watch("[\"C3\"]")};
  mdl::WorkbookRc back = cr::make_rc<mdl::Workbook>(older);
  eng::keep_watch_list_on_restore(none, back);  // the list was emptied since: it stays empty
  EXPECT_TRUE(back->names.empty());
}
