// The mcp and send subcommands run as processes: piped JSON-RPC transcripts
// through `mcp`, and `send` and `mcp --connect` against a small line server
// on 127.0.0.1 that stands in for the desktop program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "../../../libs/mcp/tests/fake_line_server.hpp"
#include "cli_test_support.hpp"
#include "mcp_process.hpp"

using namespace clitest;
using nlohmann::json;
using mcptest::FakeLineServer;

namespace {

const std::string kAnnouncement = "vorlane-tables-cli: MCP server on stdio (headless (in-process engine, no window))\n";

std::string lines(std::initializer_list<std::string_view> ls) {
  std::string out;
  for (std::string_view l : ls) out.append(l).push_back('\n');
  return out;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The text of a tool result line, and whether it is an error.
std::pair<std::string, bool> tool_text(const std::string& line) {
  const json r = json::parse(line)["result"];
  return {r["content"][0]["text"].get<std::string>(), r["isError"].get<bool>()};
}

}  // namespace

TEST(McpProcess, InitializeAndTheToolList) {
  const Proc r = run_cli_input(
      {"mcp"}, lines({R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"t","version":"1"}}})",
                      R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
                      R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})",
                      R"({"jsonrpc":"2.0","id":3,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})",
                      R"({"jsonrpc":"2.0","id":4,"method":"initialize"})",
                      R"({"jsonrpc":"2.0","id":5,"method":"tools/list"})"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, kAnnouncement);
  const auto out = split_lines(r.out);
  ASSERT_EQ(out.size(), 5u) << r.out;
  const json init = json::parse(out[0]);
  EXPECT_EQ(init["id"], 1);
  EXPECT_EQ(init["result"]["protocolVersion"], "2025-06-18");
  EXPECT_EQ(init["result"]["serverInfo"].dump(), R"({"name":"vorlane-tables","title":"Vorlane Redive","version":"0.1.0"})");
  EXPECT_TRUE(init["result"]["instructions"].get<std::string>().ends_with(
      "list_functions lists the worksheet functions. Backend: headless (in-process engine, no window)."));
  // The reply's members come out in byte order of their names.
  EXPECT_TRUE(out[0].starts_with(R"({"id":1,"jsonrpc":"2.0","result":{"capabilities":{"prompts":)")) << out[0];
  EXPECT_EQ(json::parse(out[1])["result"]["protocolVersion"], "2024-11-05");
  EXPECT_EQ(json::parse(out[2])["result"]["protocolVersion"], "2025-03-26");
  EXPECT_EQ(json::parse(out[3])["result"]["protocolVersion"], "2025-06-18");

  const json tools = json::parse(out[4])["result"]["tools"];
  const std::vector<std::string> names = {
      "execute_command", "list_commands", "inspect_workbook", "read_range",    "write_range", "set_cell",
      "get_cell",        "evaluate_formula", "select",        "format_range",  "insert_chart", "create_table",
      "sort_range",      "filter",        "open_workbook",    "save_workbook", "new_workbook", "undo",
      "redo",            "screenshot",    "list_functions"};
  ASSERT_EQ(tools.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(tools[i]["name"], names[i]);
}

TEST(McpProcess, EnvelopeFaultsAndBatches) {
  const Proc r = run_cli_input(
      {"mcp"}, lines({"{bad",
                      "{\"id\":1,\"method\":\"ping\",\"x\":\"\xff\"}",
                      R"({"id":null,"method":"ping"})",
                      R"({"id":2,"method":"ping","params":[1]})",
                      R"({"id":3})",
                      R"(7)",
                      R"([])",
                      R"([1,{"id":4,"method":"ping"}])",
                      R"([{"method":"notifications/initialized"},{"method":"notifications/cancelled"}])",
                      R"({"id":5,"result":{}})",
                      R"({"id":6,"method":"nope/nothing"})",
                      "",
                      R"({"id":"seven","method":"ping"})"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(split_lines(r.out),
            (std::vector<std::string>{
                R"({"error":{"code":-32700,"message":"parse error: syntax error while parsing object key - invalid literal; last read: '{b'; expected string literal at line 1, column 2"},"id":null,"jsonrpc":"2.0"})",
                R"({"error":{"code":-32700,"message":"message is not valid UTF-8"},"id":null,"jsonrpc":"2.0"})",
                R"({"error":{"code":-32600,"message":"`id` must be a string or number"},"id":null,"jsonrpc":"2.0"})",
                R"({"error":{"code":-32602,"message":"`params` must be an object"},"id":2,"jsonrpc":"2.0"})",
                R"({"error":{"code":-32600,"message":"missing `method`"},"id":3,"jsonrpc":"2.0"})",
                R"({"error":{"code":-32600,"message":"message must be an object"},"id":null,"jsonrpc":"2.0"})",
                R"({"error":{"code":-32600,"message":"empty batch"},"id":null,"jsonrpc":"2.0"})",
                R"([{"error":{"code":-32600,"message":"message must be an object"},"id":null,"jsonrpc":"2.0"},{"id":4,"jsonrpc":"2.0","result":{}}])",
                R"({"error":{"code":-32601,"message":"method not found: nope/nothing"},"id":6,"jsonrpc":"2.0"})",
                R"({"id":"seven","jsonrpc":"2.0","result":{}})",
            }));
}

TEST(McpProcess, NotificationsAloneWriteNothing) {
  const Proc r = run_cli_input({"mcp"}, lines({R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
                                               R"({"method":"tools/call","params":{"name":"set_cell","arguments":{"cell":"A1","input":1}}})",
                                               R"({"method":"notifications/progress","params":5})"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kAnnouncement);
}

TEST(McpProcess, Resources) {
  const Proc r = run_cli_input(
      {"mcp"}, lines({R"({"id":1,"method":"resources/list"})",
                      R"({"id":2,"method":"resources/read","params":{"uri":"vorlane-tables://commands"}})",
                      R"({"id":3,"method":"resources/read","params":{"uri":"vorlane-tables://workbook"}})",
                      R"({"id":4,"method":"resources/read","params":{"uri":"vorlane-tables://nothing"}})",
                      R"({"id":5,"method":"resources/templates/list"})"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto out = split_lines(r.out);
  ASSERT_EQ(out.size(), 5u);
  const json list = json::parse(out[0])["result"]["resources"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["uri"], "vorlane-tables://workbook");
  EXPECT_EQ(list[1]["uri"], "vorlane-tables://commands");
  EXPECT_EQ(list[2]["uri"], "vorlane-tables://functions");

  const json commands = json::parse(out[1])["result"]["contents"];
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0]["uri"], "vorlane-tables://commands");
  EXPECT_EQ(commands[0]["mimeType"], "application/json");
  const std::string text = commands[0]["text"];
  EXPECT_TRUE(text.starts_with("[\n  {\n")) << text.substr(0, 40);
  const json listed = json::parse(run_cli({"commands", "--json"}).out);
  EXPECT_EQ(json::parse(text).size(), listed.size());

  const json workbook = json::parse(json::parse(out[2])["result"]["contents"][0]["text"].get<std::string>());
  EXPECT_EQ(workbook["title"], "Book1");
  EXPECT_EQ(out[3], R"({"error":{"code":-32002,"message":"resource not found: vorlane-tables://nothing"},"id":4,"jsonrpc":"2.0"})");
  EXPECT_EQ(out[4], R"({"id":5,"jsonrpc":"2.0","result":{"resourceTemplates":[]}})");
}

TEST(McpProcess, SetCellThenReadRange) {
  const Proc r = run_cli_input(
      {"mcp"},
      lines({R"({"id":1,"method":"tools/call","params":{"name":"set_cell","arguments":{"cell":"B2","input":"=6*7"}}})",
             R"({"id":2,"method":"tools/call","params":{"name":"write_range","arguments":{"range":"A1","values":[["Item","Cost"],["Rent",1200]]}}})",
             R"({"id":3,"method":"tools/call","params":{"name":"read_range","arguments":{"range":"A1:B2"}}})",
             R"({"id":4,"method":"tools/call","params":{"name":"get_cell","arguments":{"cell":"Z1","sheet":"x"}}})",
             R"({"id":5,"method":"tools/call","params":{"name":"execute_command","arguments":{"command":"cell.nope"}}})",
             R"({"id":6,"method":"tools/call","params":{"name":"screenshot","arguments":{"path":"/tmp/x.png"}}})"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto out = split_lines(r.out);
  ASSERT_EQ(out.size(), 6u) << r.out;
  EXPECT_FALSE(tool_text(out[0]).second) << out[0];
  EXPECT_FALSE(tool_text(out[1]).second) << out[1];
  const auto [read, read_error] = tool_text(out[2]);
  EXPECT_FALSE(read_error);
  EXPECT_EQ(json::parse(read)["values"].dump(), R"([["Item","Cost"],["Rent",1200.0]])");
  // An unknown argument is refused by the check, before the tool runs.
  EXPECT_EQ(out[3],
            R"({"error":{"code":-32602,"message":"get_cell: unknown argument `sheet`"},"id":4,"jsonrpc":"2.0"})");
  EXPECT_EQ(tool_text(out[4]), std::make_pair(std::string("execute_command: unknown command `cell.nope`"), true));
  EXPECT_TRUE(tool_text(out[5]).first.starts_with("screenshot: no UI in headless mode: "));
}

TEST(McpProcess, ALastRequestWithoutALineFeedIsAnswered) {
  const Proc r = run_cli_input({"mcp"}, R"({"id":1,"method":"ping"})");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n");
}

TEST(McpProcess, StartFailures) {
  const std::string port = std::to_string(mcptest::closed_port());
  struct Case {
    std::vector<std::string> args;
    std::string err_start;
  };
  const Case cases[] = {
      {{"mcp", "extra"}, failure("unexpected argument `extra`")},
      {{"mcp", "--sample", "nosuch"}, failure("invalid parameters for `file.new`: unknown sample `nosuch`")},
      {{"mcp", "--bogus"}, failure("unknown option --bogus")},
      {{"mcp", "--connect", port, "--in", "/nonexistent.xlsx"},
       "vorlane-tables-cli: cannot connect to the Vorlane Redive app at 127.0.0.1:" + port + ": "},
  };
  for (const Case& c : cases) {
    const Proc r = run_cli_input(c.args, R"({"id":1,"method":"ping"})");
    EXPECT_EQ(r.status, 1) << c.args[1];
    EXPECT_EQ(r.out, "") << c.args[1];
    EXPECT_TRUE(r.err.starts_with(c.err_start)) << r.err;
  }
  const Proc refused = run_cli_input({"mcp", "--connect", port}, "");
  EXPECT_TRUE(refused.err.ends_with(" (start it with `vorlane-tables --control PORT`)\n")) << refused.err;
}

TEST(McpProcess, InputFileWinsOverSample) {
  const Proc opened = run_cli_input({"mcp", "--sample", "budget", "--in", sales_xlsx()},
                                    lines({R"({"id":1,"method":"tools/call","params":{"name":"inspect_workbook"}})"}));
  ASSERT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(json::parse(tool_text(split_lines(opened.out)[0]).first)["title"], "sales.xlsx");
}

TEST(McpProcess, SampleWorkbook) {
  const Proc sample = run_cli_input({"mcp", "--sample", "sales"},
                                    lines({R"({"id":1,"method":"tools/call","params":{"name":"inspect_workbook"}})"}));
  if (sample.err.find("unknown sample") != std::string::npos) GTEST_SKIP() << "the sample workbooks have not landed";
  ASSERT_EQ(sample.status, 0) << sample.err;
  EXPECT_FALSE(tool_text(split_lines(sample.out)[0]).second);
}

TEST(McpProcess, ConnectedToTheDesktopProgram) {
  FakeLineServer app([](const FakeLineServer::Received& r) {
    const json req = json::parse(r.line);
    return FakeLineServer::Action{json{{"id", req["id"]}, {"ok", true}, {"result", {{"echo", req["params"]}}}}.dump(),
                                  false};
  });
  const Proc r = run_cli_input(
      {"mcp", "--connect", app.port_text(), "--sample", "sales"},
      lines({R"({"id":1,"method":"initialize"})",
             R"({"id":2,"method":"tools/call","params":{"name":"get_cell","arguments":{"cell":"B7"}}})",
             R"({"id":3,"method":"tools/call","params":{"name":"screenshot","arguments":{"path":"/tmp/s.png"}}})"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "vorlane-tables-cli: MCP server on stdio (connected to the Vorlane Redive app at 127.0.0.1:" +
                       app.port_text() + ")\n");
  const auto out = split_lines(r.out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_TRUE(json::parse(out[0])["result"]["instructions"].get<std::string>().ends_with(
      "Backend: connected to the Vorlane Redive app at 127.0.0.1:" + app.port_text() + "."));
  const auto got = app.received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].line, R"({"id":1,"method":"engine.execute","params":{"command":"cell.get","params":{"cell":"B7"}}})");
  EXPECT_EQ(got[1].line, R"({"id":2,"method":"ui.screenshot","params":{"path":"/tmp/s.png"}})");
}

TEST(SendProcess, AgainstALineServer) {
  FakeLineServer app([](const FakeLineServer::Received& r) {
    const json req = json::parse(r.line);
    if (req["method"] == "fail") return FakeLineServer::Action{R"({"ok":false})", false};
    return FakeLineServer::Action{json{{"id", req["id"]}, {"ok", true}, {"result", {{"b", 1}, {"a", {true}}}}}.dump(),
                                  false};
  });
  const Proc ok = run_cli({"send", app.port_text(), "ping"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "{\n  \"a\": [\n    true\n  ],\n  \"b\": 1\n}\n");
  EXPECT_EQ(ok.err, "");
  ASSERT_EQ(app.received().size(), 1u);
  EXPECT_EQ(app.received()[0].line, R"({"id":1,"method":"ping","params":{}})");

  const Proc failed = run_cli({"send", app.port_text(), "fail", "[1,2]"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err, failure("unknown error"));
  EXPECT_EQ(app.received().back().line, R"({"id":1,"method":"fail","params":[1,2]})");

  const Proc bad = run_cli({"send", app.port_text(), "ping", "{bad"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(bad.err.starts_with("vorlane-tables-cli: bad JSON params: ")) << bad.err;
  EXPECT_EQ(run_cli({"send"}).err, failure("missing <port>\n" + std::string(kUsage)));
  EXPECT_EQ(run_cli({"send", "1"}).err, failure("missing <method>\n" + std::string(kUsage)));
  EXPECT_EQ(run_cli({"send", app.port_text(), "ping", "{}", "--x"}).err, failure("unexpected argument `--x`"));
  EXPECT_EQ(app.received().size(), 2u);

  const std::string port = std::to_string(mcptest::closed_port());
  const Proc refused = run_cli({"send", port, "ping"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_TRUE(refused.err.starts_with("vorlane-tables-cli: cannot connect to the Vorlane Redive app at 127.0.0.1:" + port + ": "));
  EXPECT_TRUE(refused.err.ends_with(" (start it with `vorlane-tables --control " + port + "`)\n")) << refused.err;
}
