#include <gtest/gtest.h>

#include <string>

#include "mcp_test_support.hpp"
#include "vorlane/mcp/json_text.hpp"
#include "vorlane/mcp/server.hpp"

using namespace mcptest;
using vorlane::mcp::handle_method;
using vorlane::mcp::json_compact_text;

namespace {

std::string outcome(FakeBackend& b, std::string_view method, std::string_view params) {
  auto r = handle_method(b, method, J(params));
  if (r) return json_compact_text(*r);
  return std::to_string(r.error().code) + " " + r.error().message;
}

}  // namespace

TEST(Methods, InitializeNegotiatesTheVersion) {
  struct Case {
    const char* params;
    const char* version;
  };
  const Case cases[] = {
      {R"({"protocolVersion":"2024-11-05"})", "2024-11-05"}, {R"({"protocolVersion":"2025-03-26"})", "2025-03-26"},
      {R"({"protocolVersion":"2025-06-19"})", "2025-06-18"}, {R"({"protocolVersion":20250618})", "2025-06-18"},
      {"null", "2025-06-18"},
  };
  for (const Case& c : cases) {
    FakeBackend b;
    const Json r = *handle_method(b, "initialize", J(c.params));
    EXPECT_EQ(r["protocolVersion"], c.version) << c.params;
  }
  FakeBackend b;
  const Json r = *handle_method(b, "initialize", Json(nullptr));
  EXPECT_EQ(json_compact_text(r["capabilities"]),
            R"({"prompts":{"listChanged":false},"resources":{"listChanged":false,"subscribe":false},"tools":{"listChanged":false}})");
  EXPECT_EQ(json_compact_text(r["serverInfo"]), R"({"name":"vorlane-tables","title":"Vorlane Redive","version":"0.1.0"})");
  const std::string instructions = r["instructions"];
  EXPECT_TRUE(instructions.starts_with("Vorlane Redive is a spreadsheet app. Cells use A1 notation (\"B2\""));
  EXPECT_TRUE(instructions.ends_with("list_functions lists the worksheet functions. Backend: fake.")) << instructions;
  EXPECT_TRUE(b.calls.empty());
}

TEST(Methods, FixedAnswers) {
  FakeBackend b;
  EXPECT_EQ(outcome(b, "ping", "null"), "{}");
  EXPECT_EQ(outcome(b, "prompts/list", "null"), R"({"prompts":[]})");
  EXPECT_EQ(outcome(b, "prompts/get", R"({"name":"x"})"), "-32602 no prompts are defined");
  EXPECT_EQ(outcome(b, "resources/templates/list", "null"), R"({"resourceTemplates":[]})");
  EXPECT_EQ(outcome(b, "completion/complete", R"({"ref":{}})"), R"({"completion":{"hasMore":false,"values":[]}})");
  EXPECT_EQ(outcome(b, "logging/setLevel", R"({"level":"debug"})"), "{}");
  EXPECT_EQ(outcome(b, "resources/subscribe", "{}"), "-32601 method not found: resources/subscribe");
  EXPECT_EQ(Json::parse(outcome(b, "tools/list", R"({"cursor":"x"})"))["tools"].size(), 21u);
  EXPECT_TRUE(b.calls.empty());
}

TEST(Methods, ToolsCallChecks) {
  FakeBackend b;
  EXPECT_EQ(outcome(b, "tools/call", "null"), "-32602 missing tool `name`");
  EXPECT_EQ(outcome(b, "tools/call", R"({"name":5})"), "-32602 missing tool `name`");
  EXPECT_EQ(outcome(b, "tools/call", R"({"name":"undo","arguments":[]})"), "-32602 tool `arguments` must be an object");
  EXPECT_EQ(outcome(b, "tools/call", R"({"name":"get_cell","arguments":{}})"),
            "-32602 get_cell: missing required argument `cell`");
  EXPECT_EQ(outcome(b, "tools/call", R"({"name":"nope"})"), "-32602 unknown tool `nope`");
  EXPECT_TRUE(b.calls.empty());
  // Null arguments run the tool with none.
  EXPECT_EQ(outcome(b, "tools/call", R"({"name":"undo","arguments":null})"),
            R"({"content":[{"text":"{}","type":"text"}],"isError":false})");
  ASSERT_EQ(b.calls.size(), 1u);
  EXPECT_EQ(json_compact_text(b.calls[0].params), R"({"command":"edit.undo","params":{}})");
}

TEST(Methods, ToolFailuresAreResultsNotErrors) {
  FakeBackend b;
  b.answer = [](const std::string&, const Json&) { return CallResult(std::unexpected(std::string("no workbook open"))); };
  EXPECT_EQ(outcome(b, "tools/call", R"({"name":"set_cell","arguments":{"cell":"A1","input":1}})"),
            R"({"content":[{"text":"set_cell: no workbook open","type":"text"}],"isError":true})");
}

TEST(Methods, Resources) {
  FakeBackend b;
  const Json list = Json::parse(outcome(b, "resources/list", "null"))["resources"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(json_compact_text(list[1]),
            R"j({"description":"Every command: id, label, ribbon path, shortcut, params, enabled (engine.commands)","mimeType":"application/json","name":"commands","title":"Commands","uri":"vorlane-tables://commands"})j");
  EXPECT_EQ(list[0]["uri"], "vorlane-tables://workbook");
  EXPECT_EQ(list[2]["uri"], "vorlane-tables://functions");

  b.answer = [](const std::string&, const Json&) { return CallResult(J(R"({"b":[1],"a":null})")); };
  EXPECT_EQ(outcome(b, "resources/read", R"({"uri":"vorlane-tables://workbook"})"),
            R"({"contents":[{"mimeType":"application/json","text":"{\n  \"a\": null,\n  \"b\": [\n    1\n  ]\n}","uri":"vorlane-tables://workbook"}]})");
  EXPECT_EQ(outcome(b, "resources/read", R"({"uri":"vorlane-tables://functions"})").substr(0, 14), R"({"contents":[{)");
  ASSERT_EQ(b.calls.size(), 2u);
  EXPECT_EQ(b.calls[0].method, "document.inspect");
  EXPECT_EQ(json_compact_text(b.calls[1].params), R"({"command":"formulas.functions","params":{}})");

  EXPECT_EQ(outcome(b, "resources/read", R"({"uri":"vorlane-tables://workbook/"})"),
            "-32002 resource not found: vorlane-tables://workbook/");
  EXPECT_EQ(outcome(b, "resources/read", R"({"uri":5})"), "-32602 missing `uri`");
  b.answer = [](const std::string&, const Json&) { return CallResult(std::unexpected(std::string("gone away"))); };
  EXPECT_EQ(outcome(b, "resources/read", R"({"uri":"vorlane-tables://commands"})"), "-32603 gone away");
}
