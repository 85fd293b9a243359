#pragma once
// The JSON text forms of the command-line program: members in byte order of
// their names (the map order of the JSON type), non-ASCII written as UTF-8,
// integers as digits and floating-point numbers in the shortest form that reads
// back, always with a fraction or an exponent ("2.0", "1e21").
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorlane::mcp {

using Json = nlohmann::json;

// No white space between tokens; no final line feed.
std::string json_compact_text(const Json& value);
// One member or element per line, two spaces per level, ": " after a name;
// "{}" and "[]" when empty; no final line feed.
std::string json_pretty_text(const Json& value);

// Deepest nesting of arrays and objects that parses.
inline constexpr int kMaxJsonDepth = 128;

// Exactly one JSON value, with nothing but white space after it; the error is
// a description of the fault ("syntax error ... at line 1, column 5").
std::expected<Json, std::string> parse_json(std::string_view text);

// Appends the shortest round-trip text of a finite double; non-finite values,
// which JSON cannot hold, are written as null.
void append_json_float(std::string& out, double value);

}  // namespace vorlane::mcp
