#include "vorlane/mcp/tools.hpp"

#include <fmt/format.h>

#include "vorlane/mcp/json_text.hpp"

namespace vorlane::mcp {
namespace {

struct CommandTool {
  std::string_view tool;
  std::string_view command;
  std::initializer_list<std::string_view> copied;
};

// Tools that are one engine command with some of their arguments as params.
const CommandTool kCommandTools[] = {
    {"write_range", "range.setValues", {"range", "values"}},
    {"set_cell", "cell.set", {"cell", "input"}},
    {"get_cell", "cell.get", {"cell"}},
    {"select", "selection.set", {"range", "active"}},
    {"insert_chart", "insert.chart", {"range", "type", "subtype", "title", "at"}},
    {"create_table", "insert.table", {"range", "style", "header", "name"}},
    {"open_workbook", "file.open", {"path"}},
    {"new_workbook", "file.new", {"sample"}},
    {"undo", "edit.undo", {"steps"}},
    {"redo", "edit.redo", {"steps"}},
    {"list_functions", "formulas.functions", {"search", "category"}},
};

Json text_item(std::string text) { return Json{{"type", "text"}, {"text", std::move(text)}}; }

CallResult tool_execute_command(McpBackend& backend, const Json& args) {
  auto id = string_argument(args, "command");
  if (!id) return std::unexpected(id.error());
  Json params = Json::object();
  if (auto it = args.find("params"); it != args.end() && !it->is_null()) {
    if (!it->is_object()) return std::unexpected(std::string("`params` must be an object"));
    params = *it;
  }
  return run_command_via_backend(backend, *id, std::move(params));
}

CallResult tool_evaluate_formula(McpBackend& backend, const Json& args) {
  auto formula = string_argument(args, "formula");
  if (!formula) return std::unexpected(formula.error());
  std::string text = formula->starts_with('=') ? std::move(*formula) : "=" + *formula;
  Json params = copy_arguments(args, {"cell"});
  params["formula"] = text;
  auto r = run_command_via_backend(backend, "formulas.evaluate", std::move(params));
  if (!r) return r;
  return Json{{"formula", std::move(text)}, {"result", std::move(*r)}};
}

CallResult run_tool(McpBackend& backend, std::string_view name, const Json& args) {
  for (const CommandTool& t : kCommandTools) {
    if (t.tool == name) return run_command_via_backend(backend, t.command, copy_arguments(args, t.copied));
  }
  if (name == "execute_command") return tool_execute_command(backend, args);
  if (name == "read_range") return backend.call("sheet.read", copy_arguments(args, {"range", "sheet", "formulas", "formatted"}));
  if (name == "list_commands") return backend.call("engine.commands", copy_arguments(args, {"search"}));
  if (name == "inspect_workbook") return backend.call("document.inspect", Json::object());
  if (name == "evaluate_formula") return tool_evaluate_formula(backend, args);
  if (name == "format_range") return tool_format_range(backend, args);
  if (name == "sort_range") return tool_sort_range(backend, args);
  if (name == "filter") return tool_filter(backend, args);
  if (name == "save_workbook") return tool_save_workbook(backend, args);
  if (name == "screenshot") return tool_screenshot(backend, args);
  return std::unexpected(fmt::format("unknown tool `{}`", name));
}

}  // namespace

CallResult run_command_via_backend(McpBackend& backend, std::string_view command, Json params) {
  return backend.call("engine.execute", Json{{"command", command}, {"params", std::move(params)}});
}

Json copy_arguments(const Json& arguments, std::initializer_list<std::string_view> names) {
  Json out = Json::object();
  if (!arguments.is_object()) return out;
  for (std::string_view name : names) {
    auto it = arguments.find(name);
    if (it != arguments.end() && !it->is_null()) out[std::string(name)] = *it;
  }
  return out;
}

std::expected<std::string, std::string> string_argument(const Json& arguments, std::string_view name) {
  if (arguments.is_object()) {
    auto it = arguments.find(name);
    if (it != arguments.end() && it->is_string()) return it->get<std::string>();
  }
  return std::unexpected(fmt::format("missing string argument `{}`", name));
}

CallResult tool_screenshot(McpBackend& backend, const Json& arguments) {
  if (!backend.has_window()) {
    return std::unexpected(std::string(
        "no UI in headless mode: start the app with `vorlane-tables --control 7979` and run the MCP server with "
        "`vorlane-tables-cli mcp --connect 7979`"));
  }
  auto it = arguments.find("path");
  if (it == arguments.end() || !it->is_string()) return std::unexpected(std::string("missing string argument `path`"));
  return backend.call("ui.screenshot", Json{{"path", *it}});
}

CallResult tool_save_workbook(McpBackend& backend, const Json& arguments) {
  if (auto it = arguments.find("path"); it != arguments.end() && it->is_string()) {
    return run_command_via_backend(backend, "file.save", copy_arguments(arguments, {"path"}));
  }
  auto doc = backend.call("document.inspect", Json::object());
  if (!doc) return doc;
  if (doc->is_object()) {
    auto path = doc->find("path");
    if (path != doc->end() && !path->is_null()) {
      return run_command_via_backend(backend, "file.save", copy_arguments(arguments, {"path"}));
    }
  }
  return std::unexpected(std::string(R"(this workbook has never been saved: pass `path` (e.g. "/tmp/book.xlsx"))"));
}

ToolOutcome call_tool(McpBackend& backend, std::string_view name, const Json& arguments) {
  if (!arguments.is_null() && !arguments.is_object()) {
    return ToolOutcome{{text_item("tool arguments must be a JSON object")}, true};
  }
  const Json args = arguments.is_null() ? Json::object() : arguments;
  CallResult r = run_tool(backend, name, args);
  if (!r) return ToolOutcome{{text_item(fmt::format("{}: {}", name, r.error()))}, true};
  return ToolOutcome{{text_item(json_pretty_text(*r))}, false};
}

Json tool_result(const ToolOutcome& outcome) {
  return Json{{"content", outcome.content}, {"isError", outcome.is_error}};
}

}  // namespace vorlane::mcp
