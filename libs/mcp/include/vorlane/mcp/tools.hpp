#pragma once
// What each MCP tool does: its arguments become engine commands (or backend
// methods) run through the backend, and the outcome becomes a tool result.
// A failing tool is a result with "isError" true, never a JSON-RPC error.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/mcp/backend.hpp"

namespace vorlane::mcp {

struct ToolOutcome {
  std::vector<Json> content;  // {"type": "text", "text": ...} items
  bool is_error = false;
};

ToolOutcome call_tool(McpBackend& backend, std::string_view name, const Json& arguments);
Json tool_result(const ToolOutcome& outcome);

// The backend method "engine.execute" with {"command", "params"}.
CallResult run_command_via_backend(McpBackend& backend, std::string_view command, Json params);
// The named members that are present and not null.
Json copy_arguments(const Json& arguments, std::initializer_list<std::string_view> names);
std::expected<std::string, std::string> string_argument(const Json& arguments, std::string_view name);

CallResult tool_format_range(McpBackend& backend, const Json& arguments);
CallResult tool_sort_range(McpBackend& backend, const Json& arguments);
CallResult tool_filter(McpBackend& backend, const Json& arguments);
CallResult tool_screenshot(McpBackend& backend, const Json& arguments);
CallResult tool_save_workbook(McpBackend& backend, const Json& arguments);

}  // namespace vorlane::mcp
