// The method table of the MCP server.
#include <fmt/format.h>

#include "vorlane/mcp/catalogue.hpp"
#include "vorlane/mcp/server.hpp"
#include "vorlane/mcp/tools.hpp"
#include "vorlane/mcp/validate.hpp"

namespace vorlane::mcp {
namespace {

constexpr std::string_view kSupportedVersions[] = {"2025-06-18", "2025-03-26", "2024-11-05"};

constexpr std::string_view kInstructions =
    "Vorlane Redive is a spreadsheet app. Cells use A1 notation (\"B2\", \"A1:D10\", \"Sheet2!A1:B3\"). Every action "
    "is a command: find ids and parameters with list_commands and run any of them with execute_command. Convenience "
    "tools cover the common flow: write_range / set_cell to enter values and formulas (strings starting with = are "
    "formulas), read_range / get_cell to read computed values back, format_range, create_table, insert_chart, "
    "sort_range, filter, evaluate_formula (try a formula without changing the sheet), undo / redo, open_workbook / "
    "save_workbook. inspect_workbook summarizes sheets, used ranges, tables, charts and names. list_functions lists "
    "the worksheet functions.";

struct Resource {
  std::string_view uri, name, title, description;
  std::string_view method;
  Json (*params)();
};

const Resource kResources[] = {
    {"vorlane-tables://workbook", "workbook", "Active workbook",
     "Sheets, used ranges, tables, charts, names, selection and undo history of the active workbook "
     "(document.inspect)",
     "document.inspect", [] { return Json::object(); }},
    {"vorlane-tables://commands", "commands", "Commands",
     "Every command: id, label, ribbon path, shortcut, params, enabled (engine.commands)", "engine.commands",
     [] { return Json::object(); }},
    {"vorlane-tables://functions", "functions", "Worksheet functions",
     "Every worksheet function: name, category, signature, description (formulas.functions)", "engine.execute",
     [] { return Json{{"command", "formulas.functions"}, {"params", Json::object()}}; }},
};

MethodFailure failure(std::int64_t code, std::string message) { return MethodFailure{code, std::move(message)}; }

const Json* member(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

Json initialize_result(McpBackend& backend, const Json& params) {
  std::string_view version = kSupportedVersions[0];
  if (const Json* v = member(params, "protocolVersion"); v && v->is_string()) {
    for (std::string_view s : kSupportedVersions) {
      if (v->get_ref<const std::string&>() == s) version = s;
    }
  }
  return Json{
      {"protocolVersion", version},
      {"capabilities", Json{{"prompts", Json{{"listChanged", false}}},
                            {"resources", Json{{"listChanged", false}, {"subscribe", false}}},
                            {"tools", Json{{"listChanged", false}}}}},
      {"serverInfo", Json{{"name", "vorlane-tables"}, {"title", "Vorlane Redive"}, {"version", "0.1.0"}}},
      {"instructions", fmt::format("{} Backend: {}.", kInstructions, backend.describe())}};
}

MethodOutcome tools_call(McpBackend& backend, const Json& params) {
  const Json* name = member(params, "name");
  if (!name || !name->is_string()) return std::unexpected(failure(-32602, "missing tool `name`"));
  Json arguments = Json::object();
  if (const Json* a = member(params, "arguments"); a && !a->is_null()) {
    if (!a->is_object()) return std::unexpected(failure(-32602, "tool `arguments` must be an object"));
    arguments = *a;
  }
  const std::string& tool = name->get_ref<const std::string&>();
  if (auto ok = validate_arguments(tool, arguments); !ok) return std::unexpected(failure(-32602, ok.error()));
  return tool_result(call_tool(backend, tool, arguments));
}

MethodOutcome resources_read(McpBackend& backend, const Json& params) {
  const Json* uri = member(params, "uri");
  if (!uri || !uri->is_string()) return std::unexpected(failure(-32602, "missing `uri`"));
  const std::string& text = uri->get_ref<const std::string&>();
  for (const Resource& r : kResources) {
    if (r.uri != text) continue;
    auto value = backend.call(r.method, r.params());
    if (!value) return std::unexpected(failure(-32603, value.error()));
    Json content{{"uri", text}, {"mimeType", "application/json"}, {"text", json_pretty_text(*value)}};
    return Json{{"contents", Json::array({std::move(content)})}};
  }
  return std::unexpected(failure(-32002, fmt::format("resource not found: {}", text)));
}

}  // namespace

MethodOutcome handle_method(McpBackend& backend, std::string_view method, const Json& params) {
  if (method == "ping") return Json::object();
  if (method == "initialize") return initialize_result(backend, params);
  if (method == "tools/list") return Json{{"tools", tool_list()}};
  if (method == "tools/call") return tools_call(backend, params);
  if (method == "prompts/list") return Json{{"prompts", Json::array()}};
  if (method == "prompts/get") return std::unexpected(failure(-32602, "no prompts are defined"));
  if (method == "resources/list") {
    Json list = Json::array();
    for (const Resource& r : kResources) {
      list.push_back(Json{{"uri", r.uri},
                          {"name", r.name},
                          {"title", r.title},
                          {"description", r.description},
                          {"mimeType", "application/json"}});
    }
    return Json{{"resources", std::move(list)}};
  }
  if (method == "resources/read") return resources_read(backend, params);
  if (method == "resources/templates/list") return Json{{"resourceTemplates", Json::array()}};
  if (method == "completion/complete") return Json{{"completion", Json{{"hasMore", false}, {"values", Json::array()}}}};
  if (method == "logging/setLevel") return Json::object();
  return std::unexpected(failure(-32601, fmt::format("method not found: {}", method)));
}

}  // namespace vorlane::mcp
