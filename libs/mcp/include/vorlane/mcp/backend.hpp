#pragma once
// What the MCP server talks to: an in-process engine or the desktop program
// behind its control channel. Both answer the same method names
// ("engine.execute", "engine.commands", "document.inspect", ...).
#include <expected>
#include <string>
#include <string_view>

#include "vorlane/mcp/json_text.hpp"

namespace vorlane::mcp {

using CallResult = std::expected<Json, std::string>;

class McpBackend {
 public:
  virtual ~McpBackend() = default;
  // A method call; the error is the text shown to the agent.
  virtual CallResult call(std::string_view method, const Json& params) = 0;
  // Whether a desktop window is behind the backend.
  virtual bool has_window() const = 0;
  // One line naming the backend.
  virtual std::string describe() const = 0;
};

}  // namespace vorlane::mcp
