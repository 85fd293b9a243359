#include <gtest/gtest.h>

#include <cstdlib>

#include "engine_test_support.hpp"

using namespace enginetest;
using eng::Json;

namespace {
Json ok(eng::Session& s, std::string_view id, const Json& p = Json()) {
  register_test_commands();
  auto r = eng::execute(s, id, p);
  EXPECT_TRUE(r) << id << ": " << (r ? "" : eng::command_error_text(r.error()));
  return r ? *r : Json();
}
}  // namespace

TEST(EndToEnd, EditUndoInspect) {
  eng::Session s;
  ok(s, "test.log", Json{{"note", "no document yet"}});
  eng::new_book_document(s);
  EXPECT_EQ(ok(s, "document.inspect")["dirty"], false);

  ok(s, "test.setCell", set_cell("A1", 5));
  ok(s, "test.setCell", set_cell("B1", "hello"));
  ok(s, "edit.undo");

  const Json report = ok(s, "document.inspect");
  EXPECT_EQ(report["dirty"], true);
  EXPECT_EQ(report["undo"].dump(), R"(["Set Test Cell"])");
  EXPECT_EQ(report["redo"].dump(), R"(["Set Test Cell"])");
  EXPECT_EQ(report["sheets"][0]["usedRange"], "A1");
  EXPECT_EQ(ok(s, "cell.get", Json{{"cell", "A1"}})["value"], 5.0);
  EXPECT_TRUE(ok(s, "cell.get", Json{{"cell", "B1"}})["value"].is_null());

  // Undoing the first edit too brings back the very snapshot the book was made with.
  ok(s, "edit.undo");
  const Json clean = ok(s, "document.inspect");
  EXPECT_EQ(clean["dirty"], false);
  EXPECT_EQ(clean["undo"], Json::array());
  EXPECT_EQ(clean["redo"].size(), 2u);

  ok(s, "edit.redo", Json{{"steps", 2}});
  EXPECT_EQ(ok(s, "cell.get", Json{{"cell", "B1"}})["value"], "hello");

  // The journal holds the logged commands in order; the read commands are not in it.
  std::vector<std::string> ids;
  for (const eng::JournalEntry& e : s.journal) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"test.log", "test.setCell", "test.setCell", "edit.undo", "edit.undo",
                                           "edit.redo"}));
}

TEST(EndToEnd, EditsRecalculateAndUndoRestoresValues) {
  eng::Session s;
  eng::new_book_document(s);
  ok(s, "test.setCell", set_cell("A1", 5));
  ok(s, "test.setCell", set_cell("B1", "=A1*2"));
  ok(s, "test.setCell", set_cell("C1", "=SUM(A1:B1)"));
  EXPECT_EQ(ok(s, "cell.get", Json{{"cell", "C1"}})["value"], 15.0);
  ok(s, "test.setCell", set_cell("A1", 7));
  EXPECT_EQ(ok(s, "sheet.read", Json{{"range", "A1:C1"}})["values"].dump(), "[[7.0,14.0,21.0]]");

  // Undo brings back the values the older snapshot was computed with.
  ok(s, "edit.undo");
  EXPECT_EQ(ok(s, "sheet.read", Json{{"range", "A1:C1"}})["values"].dump(), "[[5.0,10.0,15.0]]");
  // The graph follows the restored snapshot: a new edit recalculates its dependents.
  ok(s, "test.setCell", set_cell("A1", 1));
  EXPECT_EQ(ok(s, "sheet.read", Json{{"range", "A1:C1"}})["values"].dump(), "[[1.0,2.0,3.0]]");

  // A formula typed into a new document is computed when the document is made.
  mdl::Workbook wb = mdl::workbook_new();
  put(mdl::sheet_make_mut(wb.sheets[0]), "A1", num(4));
  put_formula(mdl::sheet_make_mut(wb.sheets[0]), "A2", "A1+1");
  eng::add_document(s, eng::make_document(std::move(wb), std::nullopt, "Made"));
  EXPECT_EQ(ok(s, "cell.get", Json{{"cell", "A2"}})["value"], 5.0);
}

TEST(EndToEnd, ProfileLinesOfAnEdit) {
  eng::Session s;
  eng::new_book_document(s);
  ::setenv("VORLANE_TABLES_PROFILE", "", 1);  // set to any text, the empty one included
  testing::internal::CaptureStderr();
  ok(s, "test.setCell", set_cell("A1", 5));
  const std::string err = testing::internal::GetCapturedStderr();
  ::unsetenv("VORLANE_TABLES_PROFILE");
  EXPECT_NE(err.find("commit: edit "), std::string::npos) << err;
  EXPECT_NE(err.find(", 1 changed\n"), std::string::npos) << err;
  const auto edit = err.find("commit: edit "), recalc = err.find("commit: + recalc "), rows = err.find("commit: + rows ");
  ASSERT_NE(recalc, std::string::npos) << err;
  ASSERT_NE(rows, std::string::npos) << err;
  EXPECT_LT(edit, recalc);
  EXPECT_LT(recalc, rows);
}
