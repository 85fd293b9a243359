// sheet.activate: by name or position, a view change that is journaled but never undone.
#include <gtest/gtest.h>

#include "engine_test_support.hpp"

using namespace enginetest;
using eng::Json;

TEST(SheetActivate, ByNameOrPositionAndRefusals) {
  eng::Session s = session_with_book(3);
  const auto by_name = eng::execute(s, "sheet.activate", Json{{"sheet", "SHEET3"}});
  ASSERT_TRUE(by_name.has_value());
  EXPECT_EQ(*by_name, (Json{{"name", "Sheet3"}, {"sheet", 2}}));
  EXPECT_EQ(doc(s).current->active_sheet, 2u);
  EXPECT_EQ(eng::execute(s, "sheet.activate", Json{{"sheet", 0}}).value(), (Json{{"name", "Sheet1"}, {"sheet", 0}}));
  // No sheet param: the active sheet stays.
  EXPECT_EQ(eng::execute(s, "sheet.activate", Json::object()).value(), (Json{{"name", "Sheet1"}, {"sheet", 0}}));

  const struct {
    Json params;
    const char* text;
  } refusals[] = {
      {Json{{"sheet", "Nope"}}, "invalid parameters for `sheet`: no sheet named `Nope`"},
      {Json{{"sheet", 3}}, "invalid parameters for `sheet`: no such sheet"},
  };
  for (const auto& r : refusals) {
    const auto out = eng::execute(s, "sheet.activate", r.params);
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(eng::command_error_text(out.error()), r.text);
  }

  EXPECT_EQ(s.journal.size(), 3u);
  EXPECT_TRUE(doc(s).undo.empty());
  EXPECT_FALSE(doc(s).modified());

  eng::Session none;
  EXPECT_EQ(eng::command_error_text(eng::execute(none, "sheet.activate", Json{{"sheet", 0}}).error()),
            "command `sheet.activate` is not available right now: no workbook open");
}
