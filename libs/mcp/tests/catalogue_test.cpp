#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "vorlane/mcp/catalogue.hpp"
#include "vorlane/mcp/json_text.hpp"

using vorlane::mcp::Json;
using vorlane::mcp::json_compact_text;
using vorlane::mcp::tool_list;

namespace {

const Json& tool(const Json& list, std::string_view name) {
  for (const Json& t : list) {
    if (t["name"] == name) return t;
  }
  static const Json none;
  ADD_FAILURE() << "no tool " << name;
  return none;
}

std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
  return out;
}

}  // namespace

TEST(Catalogue, TwentyOneToolsInOrder) {
  const Json list = tool_list();
  const std::vector<std::string> names = {
      "execute_command", "list_commands", "inspect_workbook", "read_range", "write_range", "set_cell",  "get_cell",
      "evaluate_formula", "select",       "format_range",     "insert_chart", "create_table", "sort_range", "filter",
      "open_workbook",   "save_workbook", "new_workbook",     "undo",       "redo",         "screenshot", "list_functions"};
  ASSERT_EQ(list.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(list[i]["name"], names[i]);
    EXPECT_EQ(keys(list[i]), (std::vector<std::string>{"annotations", "description", "inputSchema", "name", "title"}));
    const Json& a = list[i]["annotations"];
    EXPECT_EQ(keys(a), (std::vector<std::string>{"destructiveHint", "openWorldHint", "readOnlyHint", "title"}));
    EXPECT_EQ(a["title"], list[i]["title"]);
    EXPECT_EQ(a["openWorldHint"], false);
    const Json& schema = list[i]["inputSchema"];
    EXPECT_EQ(schema["type"], "object");
    EXPECT_EQ(schema["additionalProperties"], false);
    EXPECT_TRUE(schema["properties"].is_object());
    // "required" is either absent or names at least one argument.
    if (schema.contains("required")) {
      EXPECT_FALSE(schema["required"].empty()) << names[i];
    }
  }
  EXPECT_EQ(json_compact_text(list), json_compact_text(vorlane::mcp::tool_catalogue()));
}

TEST(Catalogue, GetCellOnTheWire) {
  EXPECT_EQ(
      json_compact_text(tool(tool_list(), "get_cell")),
      R"({"annotations":{"destructiveHint":false,"openWorldHint":false,"readOnlyHint":true,"title":"Get cell"},"description":"Details of one cell: computed value and type, formula, display text, raw input, spill range, style, merge, comment and hyperlink.","inputSchema":{"additionalProperties":false,"properties":{"cell":{"description":"Cell, e.g. \"B7\" or \"Sheet2!C3\"","type":"string"}},"required":["cell"],"type":"object"},"name":"get_cell","title":"Get cell"})");
}

// Read-only tools write nothing; destructive ones overwrite cells or files, or
// can run any command at all.
TEST(Catalogue, HintsTellTheTruth) {
  const std::set<std::string> read_only = {"list_commands", "inspect_workbook", "read_range",
                                           "get_cell",      "evaluate_formula", "list_functions"};
  const std::set<std::string> destructive = {"execute_command", "write_range",   "set_cell",  "format_range",
                                             "sort_range",      "save_workbook", "screenshot"};
  for (const Json& t : tool_list()) {
    const std::string name = t["name"];
    EXPECT_EQ(t["annotations"]["readOnlyHint"], read_only.count(name) == 1) << name;
    EXPECT_EQ(t["annotations"]["destructiveHint"], destructive.count(name) == 1) << name;
  }
}

TEST(Catalogue, RequiredArguments) {
  const Json list = tool_list();
  for (const char* name : {"list_commands", "read_range", "save_workbook", "new_workbook", "undo", "redo",
                           "list_functions", "inspect_workbook"}) {
    EXPECT_FALSE(tool(list, name)["inputSchema"].contains("required")) << name;
  }
  EXPECT_EQ(tool(list, "inspect_workbook")["inputSchema"]["properties"], Json::object());
  EXPECT_EQ(tool(list, "write_range")["inputSchema"]["required"], Json::parse(R"(["range","values"])"));
  EXPECT_EQ(tool(list, "insert_chart")["inputSchema"]["required"], Json::parse(R"(["range","type"])"));
}

TEST(Catalogue, PropertiesComeOutInByteOrder) {
  const Json list = tool_list();
  EXPECT_EQ(keys(tool(list, "format_range")["inputSchema"]["properties"]),
            (std::vector<std::string>{"bold", "borders", "fillColor", "fontColor", "fontName", "fontSize",
                                      "horizontalAlign", "italic", "numberFormat", "range", "underline", "wrapText"}));
  EXPECT_EQ(keys(tool(list, "filter")["inputSchema"]["properties"]),
            (std::vector<std::string>{"blanks", "clear", "column", "custom", "range", "top", "values"}));
}

TEST(Catalogue, SpecialSchemaForms) {
  const Json list = tool_list();
  const Json& fr = tool(list, "format_range")["inputSchema"]["properties"];
  EXPECT_EQ(json_compact_text(fr["fontSize"]),
            R"({"description":"Font size in points","maximum":409,"minimum":1,"type":"number"})");
  const Json& borders = fr["borders"];
  EXPECT_FALSE(borders.contains("type"));
  ASSERT_EQ(borders["oneOf"].size(), 2u);
  EXPECT_EQ(borders["oneOf"][0]["enum"].size(), 18u);
  EXPECT_EQ(borders["oneOf"][0]["enum"][17], "diagonalUp");
  EXPECT_EQ(json_compact_text(borders["oneOf"][1]["required"]), R"(["preset"])");
  EXPECT_EQ(borders["oneOf"][1]["additionalProperties"], false);
  EXPECT_FALSE(borders["oneOf"][1].contains("description"));
  EXPECT_EQ(borders["oneOf"][1]["properties"]["style"]["description"], "thin|medium|thick|dashed|dotted|double|hair…");

  const Json& sort_keys = tool(list, "sort_range")["inputSchema"]["properties"]["keys"];
  EXPECT_EQ(sort_keys["minItems"], 1);
  EXPECT_TRUE(sort_keys["minItems"].is_number_integer());
  EXPECT_EQ(json_compact_text(sort_keys["items"]["oneOf"][1]),
            R"({"additionalProperties":false,"properties":{"column":{"description":"Column letter, e.g. \"B\"","type":"string"},"order":{"description":"Sort order","enum":["asc","desc"],"type":"string"}},"required":["column"],"type":"object"})");

  EXPECT_EQ(json_compact_text(tool(list, "write_range")["inputSchema"]["properties"]["values"]),
            R"({"description":"Rows of cell values","items":{"items":{"type":["string","number","boolean","null"]},"type":"array"},"type":"array"})");
  EXPECT_EQ(json_compact_text(tool(list, "set_cell")["inputSchema"]["properties"]["input"]["type"]),
            R"(["string","number","boolean"])");
  EXPECT_EQ(json_compact_text(tool(list, "undo")["inputSchema"]["properties"]["steps"]),
            R"j({"description":"Number of steps (default 1)","minimum":0,"type":"integer"})j");
  EXPECT_EQ(json_compact_text(tool(list, "execute_command")["inputSchema"]["properties"]["params"]),
            R"({"description":"Command parameters (see the `params` field of list_commands); omit or {} for defaults","type":"object"})");
}

TEST(Catalogue, DescriptionTexts) {
  const Json list = tool_list();
  const std::string eval = json_compact_text(tool(list, "evaluate_formula")["description"]);
  EXPECT_NE(eval.find(R"(VLOOKUP(\\\"x\\\",A:B)"), std::string::npos) << eval;
  const std::string exec = json_compact_text(tool(list, "execute_command")["description"]);
  EXPECT_NE(exec.find("params — every"), std::string::npos);
  EXPECT_EQ(tool(list, "create_table")["inputSchema"]["properties"]["name"]["description"],
            "Table name (default Table1, Table2…)");
}
