#include <gtest/gtest.h>

#include <string>

#include "mcp_test_support.hpp"
#include "vorlane/mcp/json_text.hpp"
#include "vorlane/mcp/tools.hpp"

using namespace mcptest;
using vorlane::mcp::call_tool;
using vorlane::mcp::json_compact_text;
using vorlane::mcp::tool_result;

namespace {

// The tool result as compact text.
std::string run(FakeBackend& b, std::string_view tool, std::string_view args) {
  return json_compact_text(tool_result(call_tool(b, tool, J(args))));
}

std::string text_of(FakeBackend& b, std::string_view tool, std::string_view args) {
  return call_tool(b, tool, J(args)).content.at(0)["text"];
}

std::string sent(const FakeBackend& b) {
  std::string out;
  for (const auto& [command, params] : b.commands()) out += command + " " + json_compact_text(params) + "\n";
  return out;
}

}  // namespace

TEST(Tools, OneCommandToolsCopyTheirArguments) {
  struct Case {
    const char* tool;
    const char* args;
    const char* sent;
  };
  const Case cases[] = {
      {"set_cell", R"({"cell":"B2","input":null})", R"(cell.set {"cell":"B2"})"},
      {"get_cell", R"({"cell":"B2","sheet":"S2"})", R"(cell.get {"cell":"B2"})"},
      {"write_range", R"({"range":"A1","values":[[1,"x"]]})", R"(range.setValues {"range":"A1","values":[[1,"x"]]})"},
      {"select", R"({"range":"A1:B2","active":"B2"})", R"(selection.set {"active":"B2","range":"A1:B2"})"},
      {"insert_chart", R"({"range":"A1:C6","type":"pie","title":"T","at":"E2","subtype":"stacked"})",
       R"(insert.chart {"at":"E2","range":"A1:C6","subtype":"stacked","title":"T","type":"pie"})"},
      {"create_table", R"({"range":"A1:D20","header":false,"name":"T1","style":"TableStyleLight9"})",
       R"(insert.table {"header":false,"name":"T1","range":"A1:D20","style":"TableStyleLight9"})"},
      {"open_workbook", R"({"path":"/tmp/x.xlsx"})", R"(file.open {"path":"/tmp/x.xlsx"})"},
      {"new_workbook", "null", R"(file.new {})"},
      {"new_workbook", R"({"sample":"sales"})", R"(file.new {"sample":"sales"})"},
      {"undo", R"({"steps":3})", R"(edit.undo {"steps":3})"},
      {"redo", "{}", R"(edit.redo {})"},
      {"list_functions", R"({"search":"sum","category":"Math & Trig"})",
       R"(formulas.functions {"category":"Math & Trig","search":"sum"})"},
      {"execute_command", R"({"command":"cell.set"})", R"(cell.set {})"},
      {"execute_command", R"({"command":"home.bold","params":{"range":"A1","x":[1]}})",
       R"(home.bold {"range":"A1","x":[1]})"},
      {"evaluate_formula", R"({"formula":"1+1","cell":"C3"})", R"(formulas.evaluate {"cell":"C3","formula":"=1+1"})"},
      {"evaluate_formula", R"({"formula":"=1+1"})", R"(formulas.evaluate {"formula":"=1+1"})"},
      {"evaluate_formula", R"({"formula":""})", R"(formulas.evaluate {"formula":"="})"},
      {"evaluate_formula", R"({"formula":" =A1"})", R"(formulas.evaluate {"formula":"= =A1"})"},
  };
  for (const Case& c : cases) {
    FakeBackend b;
    call_tool(b, c.tool, J(c.args));
    EXPECT_EQ(sent(b), std::string(c.sent) + "\n") << c.tool << " " << c.args;
  }
}

TEST(Tools, DirectBackendMethods) {
  FakeBackend b;
  call_tool(b, "read_range", J(R"({"range":"A1:B2","formatted":true,"formulas":null,"extra":1})"));
  call_tool(b, "list_commands", Json(nullptr));
  call_tool(b, "inspect_workbook", J(R"({"ignored":true})"));
  ASSERT_EQ(b.calls.size(), 3u);
  EXPECT_EQ(b.calls[0].method, "sheet.read");
  EXPECT_EQ(json_compact_text(b.calls[0].params), R"({"formatted":true,"range":"A1:B2"})");
  EXPECT_EQ(b.calls[1].method, "engine.commands");
  EXPECT_EQ(json_compact_text(b.calls[1].params), "{}");
  EXPECT_EQ(b.calls[2].method, "document.inspect");
  EXPECT_EQ(json_compact_text(b.calls[2].params), "{}");
}

TEST(Tools, ResultsAndFailures) {
  FakeBackend b;
  b.answer = [](const std::string&, const Json&) { return CallResult(J(R"({"b":1,"a":[true]})")); };
  EXPECT_EQ(text_of(b, "get_cell", R"({"cell":"A1"})"), "{\n  \"a\": [\n    true\n  ],\n  \"b\": 1\n}");
  EXPECT_EQ(text_of(b, "evaluate_formula", R"({"formula":"1+1"})"),
            "{\n  \"formula\": \"=1+1\",\n  \"result\": {\n    \"a\": [\n      true\n    ],\n    \"b\": 1\n  }\n}");
  b.answer = [](const std::string&, const Json&) { return CallResult(Json("pong")); };
  EXPECT_EQ(text_of(b, "get_cell", R"({"cell":"A1"})"), "\"pong\"");

  b.answer = [](const std::string&, const Json& p) {
    return CallResult(std::unexpected("unknown command `" + p["command"].get<std::string>() + "`"));
  };
  EXPECT_EQ(run(b, "execute_command", R"({"command":"cell.nope"})"),
            R"({"content":[{"text":"execute_command: unknown command `cell.nope`","type":"text"}],"isError":true})");

  FakeBackend quiet;
  EXPECT_EQ(text_of(quiet, "foo", "{}"), "foo: unknown tool `foo`");
  EXPECT_EQ(run(quiet, "undo", "[1]"),
            R"({"content":[{"text":"tool arguments must be a JSON object","type":"text"}],"isError":true})");
  EXPECT_EQ(text_of(quiet, "execute_command", R"({"command":"cell.set","params":[1]})"),
            "execute_command: `params` must be an object");
  EXPECT_EQ(text_of(quiet, "execute_command", R"({"params":{}})"), "execute_command: missing string argument `command`");
  EXPECT_EQ(text_of(quiet, "evaluate_formula", R"({"formula":1})"),
            "evaluate_formula: missing string argument `formula`");
  EXPECT_TRUE(quiet.calls.empty());
}

TEST(Tools, SaveWorkbook) {
  {
    FakeBackend b;  // a path given: saved there at once
    call_tool(b, "save_workbook", J(R"({"path":"/tmp/b.xlsx"})"));
    EXPECT_EQ(sent(b), "file.save {\"path\":\"/tmp/b.xlsx\"}\n");
    EXPECT_EQ(b.calls.size(), 1u);
  }
  {
    FakeBackend b;  // a workbook with a file: saved to it
    b.answer = [](const std::string& m, const Json&) {
      return CallResult(m == "document.inspect" ? J(R"({"path":"/tmp/a.xlsx"})") : Json::object());
    };
    call_tool(b, "save_workbook", Json::object());
    ASSERT_EQ(b.calls.size(), 2u);
    EXPECT_EQ(b.calls[0].method, "document.inspect");
    EXPECT_EQ(sent(b), "file.save {}\n");
  }
  for (const char* inspected : {R"({"path":null})", R"({"title":"Book1"})", "[]"}) {
    FakeBackend b;  // never saved: refused, nothing sent
    b.answer = [&](const std::string&, const Json&) { return CallResult(J(inspected)); };
    EXPECT_EQ(text_of(b, "save_workbook", "{}"),
              R"(save_workbook: this workbook has never been saved: pass `path` (e.g. "/tmp/book.xlsx"))");
    EXPECT_EQ(sent(b), "");
  }
  FakeBackend failing;
  failing.answer = [](const std::string&, const Json&) { return CallResult(std::unexpected(std::string("no workbook open"))); };
  EXPECT_EQ(text_of(failing, "save_workbook", "{}"), "save_workbook: no workbook open");
}

TEST(Tools, Screenshot) {
  FakeBackend headless;
  EXPECT_EQ(text_of(headless, "screenshot", "{}"),
            "screenshot: no UI in headless mode: start the app with `vorlane-tables --control 7979` and run the MCP "
            "server with `vorlane-tables-cli mcp --connect 7979`");
  EXPECT_TRUE(headless.calls.empty());
  FakeBackend window;
  window.window = true;
  EXPECT_EQ(text_of(window, "screenshot", "{}"), "screenshot: missing string argument `path`");
  call_tool(window, "screenshot", J(R"({"path":"/tmp/s.png"})"));
  ASSERT_EQ(window.calls.size(), 1u);
  EXPECT_EQ(window.calls[0].method, "ui.screenshot");
  EXPECT_EQ(json_compact_text(window.calls[0].params), R"({"path":"/tmp/s.png"})");
}

TEST(FormatRange, StepsInTableOrder) {
  FakeBackend b;
  EXPECT_EQ(text_of(b, "format_range", R"({"range":"A1:B2","italic":false,"bold":true})"),
            "{\n  \"applied\": [\n    \"home.bold\",\n    \"home.italic\"\n  ],\n  \"range\": \"A1:B2\"\n}");
  EXPECT_EQ(sent(b), "home.bold {\"on\":true,\"range\":\"A1:B2\"}\nhome.italic {\"on\":false,\"range\":\"A1:B2\"}\n");

  FakeBackend all;
  call_tool(all, "format_range",
            J(R"({"range":"C1","borders":{"preset":"all","style":"thick","range":"Z9"},"wrapText":true,
                  "horizontalAlign":"justify","numberFormat":"Comma","fillColor":"none","fontColor":"#FF0000",
                  "fontSize":12,"fontName":"Arial","underline":true,"italic":"yes","bold":null})"));
  EXPECT_EQ(sent(all),
            "home.underline {\"on\":true,\"range\":\"C1\"}\n"
            "home.fontName {\"name\":\"Arial\",\"range\":\"C1\"}\n"
            "home.fontSize {\"range\":\"C1\",\"size\":12.0}\n"
            "home.fontColor {\"color\":\"#FF0000\",\"range\":\"C1\"}\n"
            "home.fillColor {\"color\":\"none\",\"range\":\"C1\"}\n"
            "home.numberFormat {\"format\":\"Comma\",\"range\":\"C1\"}\n"
            "home.justify {\"range\":\"C1\"}\n"
            "home.wrapText {\"on\":true,\"range\":\"C1\"}\n"
            "home.borders {\"preset\":\"all\",\"range\":\"C1\",\"style\":\"thick\"}\n");

  FakeBackend preset;
  call_tool(preset, "format_range", J(R"({"range":"A1","borders":"outside","horizontalAlign":"center"})"));
  EXPECT_EQ(sent(preset), "home.alignCenter {\"range\":\"A1\"}\nhome.borders {\"preset\":\"outside\",\"range\":\"A1\"}\n");
}

TEST(FormatRange, RefusalsBeforeAnyCommand) {
  struct Case {
    const char* args;
    const char* text;
  };
  const Case cases[] = {
      {R"({"range":"A1"})",
       "format_range: nothing to apply: give at least one of bold, italic, underline, fontName, fontSize, fontColor, "
       "fillColor, numberFormat, horizontalAlign, wrapText, borders"},
      {R"({"range":"A1","bold":true,"horizontalAlign":"Center"})",
       "format_range: horizontalAlign `Center` must be left, center, right or justify"},
      {R"({"range":"A1","bold":true,"borders":3})",
       "format_range: `borders` must be a preset name or {preset, style?, color?}"},
      {R"({"bold":true})", "format_range: missing string argument `range`"},
      {R"({"range":["A1"],"bold":true})", "format_range: missing string argument `range`"},
  };
  for (const Case& c : cases) {
    FakeBackend b;
    EXPECT_EQ(text_of(b, "format_range", c.args), c.text) << c.args;
    EXPECT_TRUE(b.calls.empty()) << c.args;
  }
}

TEST(FormatRange, StopsAtTheFirstFailureAndKeepsWhatRan) {
  FakeBackend b;
  b.answer = [](const std::string&, const Json& p) {
    if (p["command"] == "home.fontName") return CallResult(std::unexpected(std::string("unknown command `home.fontName`")));
    return CallResult(Json(nullptr));
  };
  EXPECT_EQ(text_of(b, "format_range", R"({"range":"A1","bold":true,"italic":true,"fontName":"X","wrapText":true})"),
            R"(format_range: home.fontName: unknown command `home.fontName` (applied before the failure: ["home.bold", "home.italic"]))");
  EXPECT_EQ(b.commands().size(), 3u);
  FakeBackend first;
  first.answer = [](const std::string&, const Json&) { return CallResult(std::unexpected(std::string("E"))); };
  EXPECT_EQ(text_of(first, "format_range", R"({"range":"A1","bold":true,"italic":true})"),
            "format_range: home.bold: E (applied before the failure: [])");
}

TEST(SortRange, KeysBecomeSortLevels) {
  struct Case {
    const char* args;
    const char* sent;
  };
  const Case cases[] = {
      {R"({"keys":["B"]})", R"({"keys":[{"column":"B","order":"asc"}]})"},
      {R"({"keys":["  c   DESCENDING  x"]})", R"({"keys":[{"column":"c","order":"desc"}]})"},
      {R"({"keys":["B Desc"]})", R"({"keys":[{"column":"B","order":"desc"}]})"},
      {R"({"keys":["B down"]})", R"({"keys":[{"column":"B","order":"asc"}]})"},
      {"{\"keys\":[\"B\xe3\x80\x80" "desc\"]}", R"({"keys":[{"column":"B","order":"desc"}]})"},
      {R"({"keys":[" "]})", R"({"keys":[{"column":"","order":"asc"}]})"},
      {R"({"keys":[{"column":"B"}]})", R"({"keys":[{"column":"B","order":"asc"}]})"},
      {R"({"keys":[{"column":"B","order":"desc"}]})", R"({"keys":[{"column":"B","order":"desc"}]})"},
      {R"({"keys":[{"column":"B","order":null}]})", R"({"keys":[{"column":"B","order":null}]})"},
      {R"({"keys":["A","b desc"],"range":"A1:C9","header":true})",
       R"({"header":true,"keys":[{"column":"A","order":"asc"},{"column":"b","order":"desc"}],"range":"A1:C9"})"},
  };
  for (const Case& c : cases) {
    FakeBackend b;
    call_tool(b, "sort_range", J(c.args));
    EXPECT_EQ(sent(b), std::string("data.sort ") + c.sent + "\n") << c.args;
  }
}

TEST(SortRange, Refusals) {
  struct Case {
    const char* args;
    const char* text;
  };
  const Case cases[] = {
      {R"({"keys":[]})", "sort_range: `keys` needs at least one sort level"},
      {R"({"keys":"B"})", "sort_range: `keys` must be an array"},
      {R"({})", "sort_range: `keys` must be an array"},
      {R"({"keys":["A",3]})", "sort_range: each sort key is a column letter or {column, order}"},
  };
  for (const Case& c : cases) {
    FakeBackend b;
    EXPECT_EQ(text_of(b, "sort_range", c.args), c.text) << c.args;
    EXPECT_TRUE(b.calls.empty());
  }
}

TEST(Filter, SelectsThenFilters) {
  FakeBackend b;
  b.answer = [](const std::string&, const Json& p) {
    if (p["command"] == "data.filterBy") return CallResult(std::unexpected(std::string("no such column")));
    return CallResult(Json(nullptr));
  };
  EXPECT_EQ(text_of(b, "filter", R"({"range":"A1:D20","column":"Q","values":["x",1],"blanks":false,"clear":null})"),
            "filter: no such column");
  EXPECT_EQ(sent(b), "selection.set {\"range\":\"A1:D20\"}\ndata.filterBy {\"blanks\":false,\"column\":\"Q\",\"values\":[\"x\",1]}\n");

  FakeBackend only;
  call_tool(only, "filter", J(R"({"column":"C","top":{"count":3}})"));
  EXPECT_EQ(sent(only), "data.filterBy {\"column\":\"C\",\"top\":{\"count\":3}}\n");

  FakeBackend refused;
  refused.answer = [](const std::string&, const Json&) { return CallResult(std::unexpected(std::string("bad range"))); };
  EXPECT_EQ(text_of(refused, "filter", R"({"range":"?","column":"C"})"), "filter: bad range");
  EXPECT_EQ(refused.calls.size(), 1u);
}
