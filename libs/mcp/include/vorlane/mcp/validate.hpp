#pragma once
// Checks the arguments of a tool call against the tool's input schema. Only
// "type", "enum", "oneOf", "items", "required" and "properties" are enforced;
// bounds and item counts are published for clients but not checked here.
#include <expected>
#include <string>
#include <string_view>

#include "vorlane/mcp/json_text.hpp"

namespace vorlane::mcp {

// Success, or the one message of the first failure found.
std::expected<void, std::string> validate_arguments(std::string_view tool, const Json& arguments);
// The recursive check behind "oneOf".
bool schema_matches(const Json& schema, const Json& value);
// Whether the value is of the named JSON type; an unknown name accepts anything.
bool type_matches(std::string_view type, const Json& value);

}  // namespace vorlane::mcp
