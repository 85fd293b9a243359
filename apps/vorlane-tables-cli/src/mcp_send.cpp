// mcp and send: the MCP server and the control-channel client are not part of
// this build yet; both refuse rather than pretend to serve.
#include "cli.hpp"

namespace vorlane::cli {

Outcome cmd_mcp(Args) { return std::unexpected(std::string("mcp: the MCP server is not available in this build")); }

Outcome cmd_send(Args) {
  return std::unexpected(std::string("send: the control-channel client is not available in this build"));
}

}  // namespace vorlane::cli
