// The envelope of every message: framing of one line, batches, the checks
// before a method runs, and the stdio loop.
#include "vorlane/mcp/server.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "line_reader.hpp"
#include "vorlane/core/log.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/mcp/json_text.hpp"

namespace vorlane::mcp {
namespace {

constexpr std::string_view kLogTarget = "vorlane_mcp::server";

bool is_known_notification(std::string_view method) {
  return method == "notifications/initialized" || method == "notifications/cancelled" ||
         method == "notifications/progress" || method == "notifications/roots/list_changed";
}

std::expected<void, std::string> write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::system_category().message(errno));
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

Json error_response(const Json& id, std::int64_t code, std::string_view message) {
  return Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", Json{{"code", code}, {"message", message}}}};
}

Json success_response(const Json& id, Json result) {
  return Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

std::optional<Json> validate_message(McpBackend& backend, const Json& message) {
  if (!message.is_object()) return error_response(nullptr, -32600, "message must be an object");
  const auto id_it = message.find("id");
  const bool has_id = id_it != message.end();
  const auto method_it = message.find("method");
  if (method_it == message.end() || !method_it->is_string()) {
    // A response from the client: nothing to answer.
    if (message.contains("result") || message.contains("error")) return std::nullopt;
    return error_response(has_id ? *id_it : Json(nullptr), -32600, "missing `method`");
  }
  const std::string& method = method_it->get_ref<const std::string&>();
  const auto params_it = message.find("params");
  const Json params = params_it == message.end() ? Json(nullptr) : *params_it;

  if (!has_id) {
    if (!is_known_notification(method)) core::log::debug(kLogTarget, "ignoring notification {}", method);
    return std::nullopt;
  }
  const Json& id = *id_it;
  if (!id.is_string() && !id.is_number()) return error_response(nullptr, -32600, "`id` must be a string or number");
  if (!params.is_null() && !params.is_object()) return error_response(id, -32602, "`params` must be an object");

  MethodOutcome outcome = handle_method(backend, method, params);
  if (!outcome) return error_response(id, outcome.error().code, outcome.error().message);
  return success_response(id, std::move(*outcome));
}

std::optional<std::string> handle_line(McpBackend& backend, std::string_view line) {
  const std::string_view text = core::utf8::trim(line);
  if (text.empty()) return std::nullopt;
  if (text.size() > kMaxMessageBytes) {
    return json_compact_text(error_response(nullptr, -32600, "message too large (16 MB max)"));
  }
  auto parsed = parse_json(text);
  if (!parsed) return json_compact_text(error_response(nullptr, -32700, "parse error: " + parsed.error()));
  if (parsed->is_array()) {
    if (parsed->empty()) return json_compact_text(error_response(nullptr, -32600, "empty batch"));
    Json replies = Json::array();
    for (const Json& element : *parsed) {
      if (auto reply = validate_message(backend, element)) replies.push_back(std::move(*reply));
    }
    if (replies.empty()) return std::nullopt;
    return json_compact_text(replies);
  }
  auto reply = validate_message(backend, *parsed);
  if (!reply) return std::nullopt;
  return json_compact_text(*reply);
}

std::expected<void, std::string> serve_fds(McpBackend& backend, int in_fd, int out_fd) {
  LineReader reader(in_fd, kMaxMessageBytes);
  std::string out;  // reused for every reply
  for (;;) {
    auto line = reader.next();
    if (!line) return std::unexpected(line.error());
    std::optional<std::string> reply;
    switch (line->kind) {
      case LineRead::Kind::End: return {};
      case LineRead::Kind::BadUtf8:
        reply = json_compact_text(error_response(nullptr, -32700, "message is not valid UTF-8"));
        break;
      case LineRead::Kind::TooLarge:
        reply = json_compact_text(error_response(nullptr, -32600, "message too large (16 MB max)"));
        break;
      case LineRead::Kind::Line: reply = handle_line(backend, line->text); break;
    }
    if (!reply) continue;
    // One write per reply line: nothing waits in a buffer.
    out.assign(*reply);
    out.push_back('\n');
    if (auto w = write_all(out_fd, out); !w) return w;
  }
}

std::expected<void, std::string> serve_stdio(McpBackend& backend) {
  // A client that goes away must end the loop with a failure, not kill the process.
  ::signal(SIGPIPE, SIG_IGN);
  return serve_fds(backend, STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace vorlane::mcp
