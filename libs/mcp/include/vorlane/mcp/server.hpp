#pragma once
// The MCP server: JSON-RPC 2.0, one message per line on standard input and
// output, served one message at a time on the calling thread.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/mcp/backend.hpp"

namespace vorlane::mcp {

// A longer line (after trimming) is refused without being parsed.
inline constexpr std::size_t kMaxMessageBytes = 16'777'216;

inline constexpr std::string_view kServerVersion = "2025-06-18";

struct MethodFailure {
  std::int64_t code;
  std::string message;
};
using MethodOutcome = std::expected<Json, MethodFailure>;

Json error_response(const Json& id, std::int64_t code, std::string_view message);
Json success_response(const Json& id, Json result);

// The method table; params are null or an object.
MethodOutcome handle_method(McpBackend& backend, std::string_view method, const Json& params);
// Checks one message and runs its method; nothing for notifications and for
// responses the client sends.
std::optional<Json> validate_message(McpBackend& backend, const Json& message);
// One input line (UTF-8) to the reply text without its line feed, or nothing.
std::optional<std::string> handle_line(McpBackend& backend, std::string_view line);

// Serves lines from `in_fd` to `out_fd` until the end of input. The error is
// the system's description of a read, write or flush failure.
std::expected<void, std::string> serve_fds(McpBackend& backend, int in_fd, int out_fd);
std::expected<void, std::string> serve_stdio(McpBackend& backend);

}  // namespace vorlane::mcp
