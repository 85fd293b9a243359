#pragma once
// The text forms of JSON that the command-line program and the MCP server
// write: members in byte order of their names, integers as digits, floating
// numbers in the shortest form that reads back and always with a fraction or an
// exponent (2.0, 0.1, 1e21), non-ASCII text as UTF-8. No trailing line break.
#include <string>

#include "vorlane/engine/json.hpp"

namespace vorlane::engine {

// No white space between tokens.
std::string json_compact_text(const Json& v);
// One member or element per line, two spaces per level, "key": value.
std::string json_pretty_text(const Json& v);

// A floating-point number as JSON text; a value that is not finite is "null".
void append_json_float(std::string& out, double x);
// A string as a quoted JSON string; bytes that are not UTF-8 become U+FFFD.
void append_json_string(std::string& out, std::string_view s);

}  // namespace vorlane::engine
