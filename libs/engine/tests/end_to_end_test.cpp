#include <gtest/gtest.h>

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
