// Commands run with no window: file dialogs refused, other requests dropped.
#include <gtest/gtest.h>

#include "engine_test_support.hpp"
#include "vorlane/engine/programmatic.hpp"

using namespace enginetest;

namespace {

eng::CommandResult handle_queue_format_dialog(eng::Session& s, const eng::Json&) {
  s.effects.push_back(eng::DialogEffect{"formatCells", eng::Json::object()});
  s.effects.push_back(eng::NoticeEffect{"hello"});
  return eng::Json{{"done", true}};
}
eng::CommandResult handle_ask_open_then_fail(eng::Session& s, const eng::Json&) {
  s.effects.push_back(eng::DialogEffect{"open", eng::Json::object()});
  return std::unexpected(eng::CommandError::failed("refused on purpose"));
}
eng::CommandResult handle_ask_save_as_late(eng::Session& s, const eng::Json&) {
  s.effects.push_back(eng::BeginEditEffect{"=SUM("});
  s.effects.push_back(eng::DialogEffect{"saveAs", eng::Json::object()});
  return eng::Json(nullptr);
}

void register_effect_commands() {
  static const bool once = [] {
    eng::register_runtime_command({std::nullopt, "test.formatDialog", "Format", {}, "{}", eng::available_always,
                                   handle_queue_format_dialog, false, false});
    eng::register_runtime_command({std::nullopt, "test.openThenFail", "Open", {}, "{}", eng::available_always,
                                   handle_ask_open_then_fail, false, false});
    eng::register_runtime_command({std::nullopt, "test.saveAsLate", "Save", {}, "{}", eng::available_always,
                                   handle_ask_save_as_late, true, false});
    return true;
  }();
  (void)once;
}

std::string error_text(const eng::CommandResult& r) { return r ? "" : eng::command_error_text(r.error()); }

}  // namespace

TEST(Programmatic, ANewHeadlessSessionHasNoWorkbookAndDefaultOptions) {
  eng::Session s = eng::new_headless_session();
  EXPECT_TRUE(s.documents.empty());
  EXPECT_EQ(s.active_document(), nullptr);
  EXPECT_EQ(s.options.user_name, "Vorlane Redive User");
  EXPECT_EQ(s.options.sheets_in_new_workbook, 1u);
  const auto r = eng::execute_programmatic(s, "sheet.read", eng::Json::object());
  EXPECT_TRUE(error_text(r).ends_with("no workbook open")) << error_text(r);
  EXPECT_TRUE(eng::execute_programmatic(s, "file.new", eng::Json()).has_value());
  EXPECT_NE(s.active_document(), nullptr);
}

TEST(Programmatic, FileDialogsAreRefusedWithTheHintOfTheCommand) {
  const struct {
    const char* id;
    const char* hint;
  } hints[] = {{"file.open", "`path` or `base64`"},
               {"data.getData", "`path` or `text`"},
               {"data.fromTextCsv", "`path` or `text`"},
               {"file.save", "`path`"},
               {"file.saveAs", "`path`"}};
  for (const auto& h : hints) EXPECT_EQ(eng::file_dialog_hint(h.id), h.hint) << h.id;

  eng::Session s = eng::new_headless_session();
  const auto open = eng::execute_programmatic(s, "file.open", eng::Json::object());
  EXPECT_EQ(error_text(open),
            "invalid parameters for `file.open`: missing `path` or `base64`: programmatic calls never open dialogs");
  EXPECT_TRUE(s.effects.empty());

  eng::new_book_document(s);
  const auto save = eng::execute_programmatic(s, "file.save", eng::Json::object());
  EXPECT_EQ(error_text(save), "invalid parameters for `file.save`: missing `path`: programmatic calls never open dialogs");
  EXPECT_TRUE(s.effects.empty());
  EXPECT_FALSE(doc(s).path.has_value());
  // The refusal comes after the run: the journal keeps the logged command.
  ASSERT_FALSE(s.journal.empty());
  EXPECT_EQ(s.journal.back().id, "file.save");
}

TEST(Programmatic, OtherRequestsForTheWindowAreDroppedWithoutATrace) {
  register_effect_commands();
  eng::Session s = eng::new_headless_session();
  const auto r = eng::execute_programmatic(s, "test.formatDialog", eng::Json());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(*r, (eng::Json{{"done", true}}));
  EXPECT_TRUE(s.effects.empty());

  // A failing command keeps its own error even when it asked for the open dialog.
  EXPECT_EQ(error_text(eng::execute_programmatic(s, "test.openThenFail", eng::Json())), "refused on purpose");
  EXPECT_TRUE(s.effects.empty());

  // The file dialog need not be the first request in the queue.
  EXPECT_EQ(error_text(eng::execute_programmatic(s, "test.saveAsLate", eng::Json())),
            "invalid parameters for `test.saveAsLate`: missing `path`: programmatic calls never open dialogs");
  EXPECT_TRUE(s.effects.empty());

  // Unknown ids fail as in the dispatcher, with the queue still emptied.
  s.effects.push_back(eng::NoticeEffect{"left over"});
  EXPECT_EQ(error_text(eng::execute_programmatic(s, "no.such", eng::Json())), "unknown command `no.such`");
  EXPECT_TRUE(s.effects.empty());
}
