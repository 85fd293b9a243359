#pragma once
// JSON as the MCP server and the control channel read and write it: the
// engine's text forms (members in byte order, shortest numbers, UTF-8), and a
// reader that describes its faults and bounds nesting.
#include <expected>
#include <string>
#include <string_view>

#include "vorlane/engine/json.hpp"
#include "vorlane/engine/json_text.hpp"

namespace vorlane::mcp {

using engine::Json;
using engine::json_compact_text;
using engine::json_pretty_text;

// Deepest nesting of arrays and objects that parses.
inline constexpr int kMaxJsonDepth = 128;

// Exactly one JSON value, with nothing but white space after it; the error is
// a description of the fault ("syntax error ... at line 1, column 5").
std::expected<Json, std::string> parse_json(std::string_view text);

}  // namespace vorlane::mcp
