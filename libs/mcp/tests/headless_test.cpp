#include <gtest/gtest.h>

#include <string>

#include "mcp_test_support.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/engine/session.hpp"
#include "vorlane/mcp/headless.hpp"
#include "vorlane/mcp/json_text.hpp"
#include "vorlane/mcp/tools.hpp"

using mcptest::J;
using vorlane::mcp::HeadlessBackend;
using vorlane::mcp::Json;
using vorlane::mcp::json_compact_text;
namespace eng = vorlane::engine;

namespace {

HeadlessBackend book_backend() {
  eng::Session s;
  eng::new_book_document(s);
  return HeadlessBackend(std::move(s));
}

std::string error_of(const vorlane::mcp::CallResult& r) { return r ? "<ok> " + json_compact_text(*r) : r.error(); }

std::string tool_text(HeadlessBackend& b, std::string_view tool, std::string_view args) {
  return vorlane::mcp::call_tool(b, tool, J(args)).content.at(0)["text"];
}

}  // namespace

TEST(Headless, Methods) {
  HeadlessBackend b = book_backend();
  EXPECT_EQ(b.describe(), "headless (in-process engine, no window)");
  EXPECT_FALSE(b.has_window());
  EXPECT_EQ(*b.call("ping", Json(nullptr)), Json("pong"));
  const std::string no_ui =
      ": no UI in headless mode: start the app with `vorlane-tables --control 7979` and run the MCP server with "
      "`vorlane-tables-cli mcp --connect 7979`";
  EXPECT_EQ(error_of(b.call("ui.click", Json::object())), "ui.click" + no_ui);
  EXPECT_EQ(error_of(b.call("app.screenshot", Json::object())), "app.screenshot" + no_ui);
  EXPECT_EQ(error_of(b.call("no.such.method", Json::object())), "unknown method `no.such.method`");
  EXPECT_EQ(error_of(b.call("engine.execute", J(R"({"command":"cell.set","params":5})"))),
            "engine.execute: `params` of `cell.set` must be an object");
  EXPECT_EQ(error_of(b.call("engine.execute", J(R"({"command":7})"))), "engine.execute: missing `command`");
  EXPECT_EQ(error_of(b.call("engine.execute", Json(nullptr))), "engine.execute: missing `command`");
  EXPECT_EQ(error_of(b.call("engine.execute", J(R"({"command":"cell.nope"})"))), "unknown command `cell.nope`");

  // A known command id works as a method.
  auto doc = b.call("document.inspect", Json(nullptr));
  ASSERT_TRUE(doc.has_value()) << doc.error();
  EXPECT_EQ((*doc)["title"], "Book1");
  EXPECT_TRUE((*doc)["path"].is_null());
}

TEST(Headless, Journal) {
  HeadlessBackend b = book_backend();
  EXPECT_EQ(json_compact_text(*b.call("engine.journal", Json(nullptr))), "[]");
  ASSERT_TRUE(b.call("engine.execute", J(R"({"command":"cell.set","params":{"cell":"B2","input":"42"}})")));
  const Json journal = *b.call("engine.journal", Json(nullptr));
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(json_compact_text(journal[0]), R"({"command":"cell.set","params":{"cell":"B2","input":"42"}})");
}

TEST(Headless, CommandListing) {
  eng::Session empty;  // no workbook: commands that need one are disabled
  HeadlessBackend b(std::move(empty));
  const Json all = *b.call("engine.commands", Json(nullptr));
  EXPECT_EQ(all.size(), eng::list_commands(b.session()).size());
  EXPECT_EQ(*b.call("engine.commands", J(R"({"search":""})")), all);
  const Json upper = *b.call("engine.commands", J(R"({"search":"SAVE"})"));
  EXPECT_EQ(upper, *b.call("engine.commands", J(R"({"search":"save"})")));
  ASSERT_FALSE(upper.empty());
  EXPECT_LT(upper.size(), all.size());
  bool saw_enabled = false, saw_disabled = false;
  for (const Json& c : all) {
    EXPECT_TRUE(c.contains("id") && c.contains("label") && c.contains("menu") && c.contains("params") &&
                c.contains("shortcut") && c.contains("enabled"));
    if (c["enabled"] == true) {
      saw_enabled = true;
      EXPECT_FALSE(c.contains("disabled_reason")) << c["id"];
    } else {
      saw_disabled = true;
      EXPECT_EQ(c["disabled_reason"], "no workbook open") << c["id"];
    }
  }
  EXPECT_TRUE(saw_enabled && saw_disabled);
}

TEST(Headless, CommandsNeverOpenDialogs) {
  HeadlessBackend b = book_backend();
  EXPECT_EQ(error_of(b.call("engine.execute", J(R"({"command":"file.open","params":{}})"))),
            "invalid parameters for `file.open`: missing `path` or `base64`: programmatic calls never open dialogs");
  EXPECT_EQ(error_of(b.call("file.save", Json(nullptr))),
            "invalid parameters for `file.save`: missing `path`: programmatic calls never open dialogs");
  EXPECT_TRUE(b.session().effects.empty());
}

TEST(Headless, SetCellThenReadRange) {
  HeadlessBackend b = book_backend();
  EXPECT_FALSE(vorlane::mcp::call_tool(b, "set_cell", J(R"({"cell":"A1","input":"21"})")).is_error);
  EXPECT_FALSE(vorlane::mcp::call_tool(b, "set_cell", J(R"({"cell":"A2","input":"=A1*2"})")).is_error);
  EXPECT_EQ(tool_text(b, "read_range", R"({"range":"A1:A2"})"),
            "{\n  \"range\": \"A1:A2\",\n  \"sheet\": \"Sheet1\",\n  \"values\": [\n    [\n      21.0\n    ],\n    [\n "
            "     42.0\n    ]\n  ]\n}");
  EXPECT_EQ(Json::parse(tool_text(b, "read_range", R"({"range":"A2","formulas":true})"))["values"][0][0], "=A1*2");
  EXPECT_EQ(tool_text(b, "set_cell", R"({"cell":"ZZZZ1","input":1})").substr(0, 10), "set_cell: ");
  // Two edits, two undo steps.
  EXPECT_FALSE(vorlane::mcp::call_tool(b, "undo", J(R"({"steps":2})")).is_error);
  EXPECT_EQ(Json::parse(tool_text(b, "read_range", "{}"))["values"], Json::array());
}

TEST(Headless, SaveWorkbookNeedsAPathFirst) {
  HeadlessBackend b = book_backend();
  EXPECT_EQ(tool_text(b, "save_workbook", "{}"),
            R"(save_workbook: this workbook has never been saved: pass `path` (e.g. "/tmp/book.xlsx"))");
}

// Every number-format name the format_range tool offers must be one the
// number-format command turns into a code, not a code of its own.
TEST(Headless, AdvertisedNumberFormatNamesAreKnown) {
  if (!eng::lookup_command("home.numberFormat")) GTEST_SKIP() << "the number-format command has not landed";
  const char* names[] = {"General", "Number",     "Currency",   "Accounting", "Comma",    "Percentage",
                         "Short Date", "Long Date", "Time", "Fraction", "Scientific", "Text"};
  HeadlessBackend b = book_backend();
  for (const char* name : names) {
    auto r = vorlane::mcp::call_tool(b, "format_range", Json{{"range", "A1"}, {"numberFormat", name}});
    ASSERT_FALSE(r.is_error) << r.content[0];
    const Json cell = *b.call("cell.get", J(R"({"cell":"A1"})"));
    const std::string code = cell["style"]["num_fmt"];
    if (std::string_view(name) != "General") {
      EXPECT_NE(code, name);
    }
    EXPECT_FALSE(code.empty()) << name;
  }
}
