#pragma once
// The client side of the desktop program's control channel: one JSON object
// per line each way over TCP on this computer.
//
// Request line: {"id":N,"method":M,"params":P} and, when the desktop program
// left one, "token":T. The desktop program writes a random token for each
// launch to "control-<port>.token" in its data folder (APPDATA, then
// "Vorlane Redive"), readable by the user alone; the client reads it before
// every request, so a restarted program's new token is picked up.
//
// The client connects only to loopback addresses, and sends a request again
// only when it cannot have been received (the connection could not be opened,
// or the stream failed before any byte went out), so no command runs twice.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vorlane/mcp/backend.hpp"

namespace vorlane::mcp {

inline constexpr std::chrono::milliseconds kConnectTimeout{2000};
inline constexpr std::chrono::milliseconds kSendTimeout{30000};
// Longer than the desktop program's 60 s wait for its window, so its own
// time-out reply reaches the caller instead of a second send.
inline constexpr std::chrono::milliseconds kReplyTimeout{90000};
inline constexpr std::size_t kMaxReplyLine = 268'435'456;

// "7979" or "+7979" (digits up to 65535) -> "127.0.0.1:7979"; any other text is
// the address itself ("localhost:7979", "[::1]:7979").
std::string parse_control_port(std::string_view arg);

// The token file for a port, when the data folder is known.
std::optional<std::filesystem::path> control_token_path(std::uint16_t port);
// The token in that file: its text without surrounding white space; none when
// the file is absent, empty, not a regular file or implausibly large.
std::optional<std::string> read_control_token(const std::filesystem::path& path);

class ControlClient {
 public:
  explicit ControlClient(std::string address);
  ~ControlClient();
  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;

  // Opens (or reopens) the connection; the error is the system's description.
  std::expected<void, std::string> open();
  // One request and its reply's result; the error is the text for the caller.
  CallResult call(std::string_view method, const Json& params);
  void close() noexcept;

  const std::string& address() const noexcept { return address_; }
  bool connected() const noexcept { return fd_ >= 0; }
  std::uint64_t next_id() const noexcept { return next_id_; }

 private:
  struct Failure {
    std::string text;
    bool retry;               // the request cannot have reached the other side
    bool bad_reply = false;   // a reply came, but not one that can be read
  };
  std::expected<std::string, Failure> exchange(std::string_view request);
  std::expected<std::string, Failure> read_line();
  bool stale() noexcept;
  std::optional<std::uint16_t> port() const;

  std::string address_;
  int fd_ = -1;
  std::unique_ptr<char[]> buf_;
  std::size_t buf_pos_ = 0;
  std::size_t buf_len_ = 0;
  std::uint64_t next_id_ = 1;
};

class ConnectedBackend final : public McpBackend {
 public:
  explicit ConnectedBackend(std::string address) : client_(std::move(address)) {}
  CallResult call(std::string_view method, const Json& params) override { return client_.call(method, params); }
  bool has_window() const override { return true; }
  std::string describe() const override;
  ControlClient& client() noexcept { return client_; }

 private:
  ControlClient client_;
};

// A backend whose connection is already open.
std::expected<std::unique_ptr<ConnectedBackend>, std::string> connect_backend(std::string address);

// The send subcommand without its printing: the arguments after "send", and
// the usage text for the messages about missing arguments. Gives the result.
std::expected<Json, std::string> send_command(std::span<const std::string> args, std::string_view usage);

}  // namespace vorlane::mcp
