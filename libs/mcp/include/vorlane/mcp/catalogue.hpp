#pragma once
// The fixed list of tools the MCP server offers, with their argument schemas.
#include <initializer_list>
#include <string_view>

#include "vorlane/mcp/json_text.hpp"

namespace vorlane::mcp {

// The 21 tool entries in list order. The content never varies.
Json tool_list();
// The same list, built once and kept for the life of the process.
const Json& tool_catalogue();

// Hints a client reads to decide how careful to be with a tool.
struct ToolHints {
  bool read_only = false;
  bool destructive = false;
};

Json tool_definition(std::string_view name, std::string_view title, std::string_view description, Json input_schema,
                     ToolHints hints);
// An input schema (or a nested object schema); no "required" when the list is empty.
Json object_schema(Json properties, std::initializer_list<std::string_view> required);
Json string_property(std::string_view description);
Json boolean_property(std::string_view description);
Json enum_property(std::string_view description, std::initializer_list<std::string_view> values);
Json steps_property();

}  // namespace vorlane::mcp
