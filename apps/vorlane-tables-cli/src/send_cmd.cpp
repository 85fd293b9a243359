// The send subcommand: one call over the desktop program's control channel,
// its result printed as indented JSON.
#include "cli.hpp"
#include "vorlane/mcp/control_client.hpp"
#include "vorlane/mcp/json_text.hpp"

namespace vorlane::cli {

Outcome cmd_send(Args args) {
  auto result = mcp::send_command(args, kUsage);
  if (!result) return std::unexpected(std::move(result.error()));
  write_stdout(mcp::json_pretty_text(*result) + "\n");
  return {};
}

}  // namespace vorlane::cli
