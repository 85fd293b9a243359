#include <gtest/gtest.h>

#include <set>

#include "engine_test_support.hpp"
#include "vorlane/engine/families.hpp"
#include "vorlane/engine/examine.hpp"

using namespace enginetest;
using eng::CommandError;
using eng::Json;

TEST(Registry, LookupIsExactAndStaticFirst) {
  register_test_commands();
  ASSERT_NE(eng::lookup_command("document.inspect"), nullptr);
  EXPECT_EQ(eng::lookup_command("document.inspect")->label, "Inspect Workbook");
  EXPECT_EQ(eng::lookup_command("Document.Inspect"), nullptr);
  EXPECT_EQ(eng::lookup_command("document.inspect "), nullptr);
  EXPECT_EQ(eng::lookup_command(""), nullptr);
  ASSERT_NE(eng::lookup_command("test.touch"), nullptr);  // the run-time list is consulted after the table
  // The run-time list is never listed.
  for (const eng::CommandSpec& s : eng::command_registry()) EXPECT_FALSE(s.id.starts_with("test."));
}

TEST(Registry, RuntimeRegistrationRefusals) {
  register_test_commands();
  eng::CommandSpec spec{std::nullopt, "document.inspect", "X", {}, "{}", eng::available_always,
                        eng::handle_document_inspect, false, false};
  EXPECT_EQ(eng::register_runtime_command(spec), eng::RuntimeRegistration::DuplicateId);
  spec.id = "test.touch";
  EXPECT_EQ(eng::register_runtime_command(spec), eng::RuntimeRegistration::DuplicateId);
  spec.id = "test.noHandler";
  spec.handler = nullptr;
  EXPECT_EQ(eng::register_runtime_command(spec), eng::RuntimeRegistration::Incomplete);
}

TEST(Registry, IdsAreUniqueAndBuiltOnce) {
  std::set<std::string_view> ids;
  for (const eng::CommandSpec& s : eng::command_registry()) {
    EXPECT_TRUE(ids.insert(s.id).second) << s.id;
    EXPECT_NE(s.handler, nullptr) << s.id;
    EXPECT_NE(s.available, nullptr) << s.id;
  }
  EXPECT_EQ(eng::command_registry().data(), eng::command_registry().data());
}

// Families fill their builders as they land; each filled one must hold its full table.
TEST(Registry, FilledFamiliesHoldTheirCounts) {
  struct Family {
    const char* name;
    std::vector<eng::CommandSpec> (*build)();
    std::size_t count;
  };
  const Family families[] = {
      {"file", eng::build_file_command_table, 11},          {"edit", eng::build_edit_command_table, 35},
      {"home", eng::build_home_command_table, 48},          {"sheet", eng::build_sheet_command_table, 18},
      {"insert", eng::build_insert_command_table, 39},      {"data", eng::build_data_command_table, 19},
      {"formulas", eng::build_formulas_command_table, 17},  {"review", eng::build_review_command_table, 11},
      {"view", eng::build_view_command_table, 23},          {"inspect", eng::build_inspect_command_table, 6},
      {"extra", eng::build_extra_command_table, 57},        {"draw", eng::build_draw_command_table, 5},
      {"spelling", eng::build_spelling_command_table, 4},   {"solver", eng::build_solver_rows, 2},
      {"pivot", eng::build_pivot_command_table, 25},        {"slicer", eng::build_slicer_command_table, 6},
      {"whatif", eng::build_whatif_command_table, 9},       {"forecast", eng::build_forecast_sheet_row, 1},
      {"analysis", eng::build_analysis_tools_row, 1},       {"print", eng::build_print_command_table, 4},
  };
  std::size_t total = 0;
  bool complete = true;
  for (const Family& f : families) {
    const std::size_t n = f.build().size();
    total += n;
    // The edit, sheet and formulas families fill in as their commands land (their order is
    // checked with the family).
    if (n != f.count) {
      complete = false;
      const std::string_view name = f.name;
      const bool filling = name == "edit" || name == "sheet" || name == "formulas";
      EXPECT_TRUE(n == 0 || (filling && n >= 1 && n < f.count)) << f.name << " has " << n;
    }
  }
  EXPECT_EQ(eng::command_registry().size(), total);
  if (complete) {
    EXPECT_EQ(total, 341u);
    EXPECT_EQ(eng::command_registry().front().id, "file.new");
    EXPECT_EQ(eng::command_registry().back().id, "pageLayout.pageSetup");
  }
}

TEST(Registry, InspectTableRows) {
  const auto rows = eng::build_inspect_command_table();
  const char* ids[] = {"document.inspect", "sheet.read", "cell.get", "selection.stats", "history.list", "app.commands"};
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].id, ids[i]);
    EXPECT_FALSE(rows[i].shortcut);
    EXPECT_TRUE(rows[i].menu.empty());
    EXPECT_FALSE(rows[i].logged);
    EXPECT_FALSE(rows[i].undoable);
  }
  EXPECT_EQ(rows[1].params,
            "{range?: \"A1:D10\" (default: used range), sheet?, formulas?: bool, formatted?: bool} \u2192 rows of values");
  EXPECT_EQ(rows[5].available, &eng::available_always);
}

TEST(Availability, Reasons) {
  eng::Session none;
  eng::Session book = session_with_book();
  eng::Session with_clip = session_with_book();
  // The record's contents belong to the copy commands; any non-empty holder will do here.
  auto holder = std::make_shared<int>(0);
  with_clip.clipboard = std::shared_ptr<eng::ClipboardSnapshot>(holder, reinterpret_cast<eng::ClipboardSnapshot*>(holder.get()));
  eng::Session with_undo = session_with_book();
  doc(with_undo).undo.push_back({"Enter Cell", eng::default_selection(), doc(with_undo).current});
  doc(with_undo).redo.push_back({"Enter Cell", eng::default_selection(), doc(with_undo).current});
  eng::Session with_comment = session_with_book(2);
  fixture_sheet(with_comment, 1).comments[{0, 0}] = mdl::Comment{};
  eng::Session closed = session_with_book();
  closed.active = 5;  // an index past the list: no active document

  using Fn = std::optional<std::string_view> (*)(const eng::Session&);
  struct Case {
    const char* what;
    Fn fn;
    const eng::Session* s;
    std::optional<std::string_view> reason;
  };
  const Case cases[] = {
      {"workbook, none", eng::available_with_workbook, &none, "no workbook open"},
      {"workbook, index past end", eng::available_with_workbook, &closed, "no workbook open"},
      {"workbook, book", eng::available_with_workbook, &book, std::nullopt},
      {"always, none", eng::available_always, &none, std::nullopt},
      {"clipboard, none", eng::available_with_clipboard, &none, "no workbook open"},
      {"clipboard, empty", eng::available_with_clipboard, &book, "the clipboard is empty"},
      {"clipboard, held", eng::available_with_clipboard, &with_clip, std::nullopt},
      {"undo, none", eng::available_with_undo, &none, "no workbook open"},
      {"undo, empty", eng::available_with_undo, &book, "nothing to undo"},
      {"undo, held", eng::available_with_undo, &with_undo, std::nullopt},
      {"redo, none", eng::available_with_redo, &none, "no workbook open"},
      {"redo, empty", eng::available_with_redo, &book, "nothing to redo"},
      {"redo, held", eng::available_with_redo, &with_undo, std::nullopt},
      {"comments, none", eng::available_with_comments, &none, "no workbook open"},
      {"comments, empty", eng::available_with_comments, &book, "there are no comments in this workbook"},
      {"comments, on second sheet", eng::available_with_comments, &with_comment, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(*c.s), c.reason) << c.what;
}

TEST(CommandInfo, ListingAndJsonForm) {
  eng::Session none;
  bool saw_undo = false;
  for (const eng::CommandInfo& info : eng::list_commands(none)) {
    const eng::CommandSpec* spec = eng::lookup_command(info.id);
    ASSERT_NE(spec, nullptr);
    if (spec->available == &eng::available_always) {
      EXPECT_TRUE(info.enabled) << info.id;
    } else {
      EXPECT_FALSE(info.enabled) << info.id;
      EXPECT_EQ(info.disabled_reason, "no workbook open") << info.id;
    }
    saw_undo = saw_undo || info.id == "edit.undo";
  }
  EXPECT_TRUE(saw_undo);

  // Undo: disabled with its reason on an empty stack; no "disabled_reason" key once enabled.
  eng::Session s = session_with_book();
  const Json disabled = eng::serialize_command_info(eng::command_info_from_spec(*eng::lookup_command("edit.undo"), s));
  EXPECT_EQ(disabled.dump(),
            R"({"disabled_reason":"nothing to undo","enabled":false,"id":"edit.undo","label":"Undo","menu":["Edit"],)"
            R"("params":"{steps?: 1}","shortcut":"Cmd+Z"})");
  doc(s).undo.push_back({"Enter Cell", eng::default_selection(), doc(s).current});
  const Json enabled = eng::serialize_command_info(eng::command_info_from_spec(*eng::lookup_command("edit.undo"), s));
  EXPECT_FALSE(enabled.contains("disabled_reason"));
  EXPECT_EQ(enabled["enabled"], true);

  // No shortcut prints null; an empty menu prints [].
  const Json read = eng::serialize_command_info(eng::command_info_from_spec(*eng::lookup_command("sheet.read"), s));
  EXPECT_TRUE(read["shortcut"].is_null());
  EXPECT_EQ(read["menu"], Json::array());
}

TEST(CommandError, DisplayTexts) {
  struct Case {
    CommandError e;
    const char* text;
  };
  const Case cases[] = {
      {CommandError::unknown("nope.cmd"), "unknown command `nope.cmd`"},
      {CommandError::not_available("file.save", "no workbook open"),
       "command `file.save` is not available right now: no workbook open"},
      {eng::invalid_params_error("cell", "invalid cell reference `5` for `cell`"),
       "invalid parameters for `cell`: invalid cell reference `5` for `cell`"},
      {eng::invalid_params_error_str("sheet.read", "range larger than 1,000,000 cells; read it in parts"),
       "invalid parameters for `sheet.read`: range larger than 1,000,000 cells; read it in parts"},
      {CommandError::no_workbook(), "no workbook open"},
      {CommandError::failed("You can't change part of an array."), "You can't change part of an array."},
      {CommandError::internal("cell.set", "boom"),
       "internal error in `cell.set` (the workbook was kept as it was): boom"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::command_error_text(c.e), c.text);
}

TEST(UndoLabel, TrailingEllipsesGo) {
  struct Case {
    const char* label;
    const char* expect;
  };
  const Case cases[] = {
      {"Data Analysis\u2026", "Data Analysis"}, {"Sort\u2026", "Sort"},       {"Sort A to Z", "Sort A to Z"},
      {"Two\u2026\u2026", "Two"},                {"Mid\u2026dle", "Mid\u2026dle"}, {"", ""},
      {"...", "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::undo_label(c.label), c.expect) << c.label;
}
