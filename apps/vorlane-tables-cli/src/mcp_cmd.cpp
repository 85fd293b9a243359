// The mcp subcommand: builds the backend (the desktop program over its control
// channel, or an engine in this process), announces it on standard error and
// serves MCP on standard input and output until the input ends.
#include <array>
#include <memory>

#include <fmt/format.h>

#include "cli.hpp"
#include "vorlane/engine/programmatic.hpp"
#include "vorlane/mcp/control_client.hpp"
#include "vorlane/mcp/headless.hpp"
#include "vorlane/mcp/server.hpp"

namespace vorlane::cli {
namespace {

std::expected<std::unique_ptr<mcp::McpBackend>, std::string> build_backend(const ParsedArgs& parsed) {
  if (auto port = option_value(parsed, "connect")) {
    const std::string address = mcp::parse_control_port(*port);
    auto connected = mcp::connect_backend(address);
    if (!connected) {
      return std::unexpected(fmt::format(
          "cannot connect to the Vorlane Redive app at {}: {} (start it with `vorlane-tables --control PORT`)", address,
          connected.error()));
    }
    return std::unique_ptr<mcp::McpBackend>(std::move(*connected));
  }
  if (auto path = option_value(parsed, "in")) {
    auto session = open_input(*path);
    if (!session) return std::unexpected(std::move(session.error()));
    return std::make_unique<mcp::HeadlessBackend>(std::move(*session));
  }
  Session session = engine::new_headless_session();
  if (auto sample = option_value(parsed, "sample")) {
    auto made = run_engine_command(session, "file.new", Json{{"sample", *sample}});
    if (!made) return std::unexpected(std::move(made.error()));
  } else {
    engine::new_book_document(session);
  }
  return std::make_unique<mcp::HeadlessBackend>(std::move(session));
}

}  // namespace

Outcome cmd_mcp(Args args) {
  static constexpr std::array<std::string_view, 3> kValues = {"connect", "in", "sample"};
  auto parsed = parse_flags(args, kValues, {});
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  if (!parsed->positionals.empty()) {
    return std::unexpected(fmt::format("unexpected argument `{}`", parsed->positionals.front()));
  }
  auto backend = build_backend(*parsed);
  if (!backend) return std::unexpected(std::move(backend.error()));
  // Nothing of the protocol has been written yet: the announcement and any
  // import warnings stay on standard error.
  write_stderr(fmt::format("vorlane-tables-cli: MCP server on stdio ({})\n", (*backend)->describe()));
  return mcp::serve_stdio(**backend);
}

}  // namespace vorlane::cli
