#include "vorlane/mcp/control_client.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::mcp {
namespace {

constexpr std::size_t kReadBuffer = 8192;
constexpr std::uintmax_t kMaxTokenFile = 4096;

std::string errno_text(int err) { return std::system_category().message(err); }

// The port number of a whole-number argument: digits (an optional leading
// "+") with a value that fits in 16 bits.
std::optional<std::uint16_t> port_number(std::string_view arg) {
  std::string_view digits = arg;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (!core::utf8::is_ascii_digit(c)) return std::nullopt;
  }
  auto v = core::numtext::parse_u64(digits);
  if (!v || *v > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

struct HostPort {
  std::string host;
  std::string port;
};

std::expected<HostPort, std::string> split_address(std::string_view address) {
  if (address.starts_with('[')) {
    const std::size_t close = address.find(']');
    if (close == std::string_view::npos || close + 1 >= address.size() || address[close + 1] != ':') {
      return std::unexpected(std::string("invalid socket address"));
    }
    return HostPort{std::string(address.substr(1, close - 1)), std::string(address.substr(close + 2))};
  }
  const std::size_t colon = address.rfind(':');
  if (colon == std::string_view::npos) return std::unexpected(std::string("invalid socket address"));
  HostPort hp{std::string(address.substr(0, colon)), std::string(address.substr(colon + 1))};
  if (hp.host.find(':') != std::string::npos) return std::unexpected(std::string("invalid socket address"));
  return hp;
}

bool is_loopback(const sockaddr* sa) {
  if (sa->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
    return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  }
  if (sa->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa);
    if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127;
  }
  return false;
}

// Connects within the time limit; gives the socket or the errno of the failure.
std::expected<int, int> connect_with_timeout(const addrinfo* ai) {
  const int fd = ::socket(ai->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return std::unexpected(errno);
  if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      const int err = errno;
      ::close(fd);
      return std::unexpected(err);
    }
    pollfd p{fd, POLLOUT, 0};
    int r;
    do {
      r = ::poll(&p, 1, static_cast<int>(kConnectTimeout.count()));
    } while (r < 0 && errno == EINTR);
    if (r <= 0) {
      const int err = r == 0 ? ETIMEDOUT : errno;
      ::close(fd);
      return std::unexpected(err);
    }
    int so_error = 0;
    socklen_t len = sizeof so_error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len) != 0) so_error = errno;
    if (so_error != 0) {
      ::close(fd);
      return std::unexpected(so_error);
    }
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

void set_socket_options(int fd) {
  // Failures here only cost latency or a longer wait; the connection still works.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  auto tv = [](std::chrono::milliseconds ms) {
    timeval t{};
    t.tv_sec = static_cast<time_t>(ms.count() / 1000);
    t.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return t;
  };
  const timeval rcv = tv(kReplyTimeout);
  const timeval snd = tv(kSendTimeout);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof rcv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof snd);
}

// Writes everything; `sent` counts the bytes that left.
std::expected<void, std::string> send_all(int fd, std::string_view data, std::size_t& sent) {
  while (!data.empty()) {
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        return std::unexpected(fmt::format("timed out sending the request ({} s)", kSendTimeout.count() / 1000));
      }
      return std::unexpected(errno_text(errno));
    }
    sent += static_cast<std::size_t>(n);
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

std::string parse_control_port(std::string_view arg) {
  if (auto port = port_number(arg)) return fmt::format("127.0.0.1:{}", *port);
  return std::string(arg);
}

std::optional<std::filesystem::path> control_token_path(std::uint16_t port) {
  const char* appdata = std::getenv("APPDATA");
  if (!appdata || !*appdata) return std::nullopt;
  return std::filesystem::path(appdata) / "Vorlane Redive" / fmt::format("control-{}.token", port);
}

std::optional<std::string> read_control_token(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > kMaxTokenFile) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::string_view token = core::utf8::trim_ascii(text);
  if (token.empty() || !core::utf8::is_valid(token)) return std::nullopt;
  return std::string(token);
}

ControlClient::ControlClient(std::string address)
    : address_(std::move(address)), buf_(std::make_unique<char[]>(kReadBuffer)) {}

ControlClient::~ControlClient() { close(); }

void ControlClient::close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buf_pos_ = buf_len_ = 0;
}

std::optional<std::uint16_t> ControlClient::port() const {
  auto hp = split_address(address_);
  if (!hp) return std::nullopt;
  return port_number(hp->port);
}

std::expected<void, std::string> ControlClient::open() {
  close();
  auto hp = split_address(address_);
  if (!hp) return std::unexpected(hp.error());
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (int rc = ::getaddrinfo(hp->host.c_str(), hp->port.c_str(), &hints, &list); rc != 0) {
    return std::unexpected(std::string(rc == EAI_SYSTEM ? errno_text(errno) : ::gai_strerror(rc)));
  }
  std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(list, ::freeaddrinfo);
  if (!list) return std::unexpected(fmt::format("cannot resolve {}", address_));
  std::optional<std::string> last_error;
  for (const addrinfo* ai = list; ai; ai = ai->ai_next) {
    // The channel carries commands and a secret: never leave this computer.
    if (!is_loopback(ai->ai_addr)) continue;
    auto fd = connect_with_timeout(ai);
    if (!fd) {
      last_error = errno_text(fd.error());
      continue;
    }
    fd_ = *fd;
    set_socket_options(fd_);
    return {};
  }
  if (!last_error) {
    return std::unexpected(
        fmt::format("{} is not a loopback address: the control channel connects only within this computer", address_));
  }
  return std::unexpected(*last_error);
}

bool ControlClient::stale() noexcept {
  // Bytes left from an earlier reply mean the stream is out of step.
  if (buf_pos_ < buf_len_) return true;
  pollfd p{fd_, POLLIN, 0};
  const int r = ::poll(&p, 1, 0);
  if (r == 0) return false;
  if (r < 0) return true;
  if (p.revents & (POLLERR | POLLNVAL)) return true;
  char c;
  const ssize_t n = ::recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  // Closed by the other side, or unasked-for bytes waiting.
  return true;
}

std::expected<std::string, ControlClient::Failure> ControlClient::read_line() {
  auto fail = [](std::string text) { return std::unexpected(Failure{std::move(text), false}); };
  std::string line;
  for (;;) {
    if (buf_pos_ == buf_len_) {
      ssize_t n;
      do {
        n = ::recv(fd_, buf_.get(), kReadBuffer, 0);
      } while (n < 0 && errno == EINTR);
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
          return fail(fmt::format("no reply within {} s", kReplyTimeout.count() / 1000));
        }
        return fail(errno_text(errno));
      }
      if (n == 0) {
        if (line.empty()) return fail("control channel closed");
        break;  // a last line without its line feed
      }
      buf_pos_ = 0;
      buf_len_ = static_cast<std::size_t>(n);
    }
    const char* start = buf_.get() + buf_pos_;
    const std::size_t avail = buf_len_ - buf_pos_;
    const void* nl = std::memchr(start, '\n', avail);
    const std::size_t take = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) + 1 : avail;
    if (line.size() + take > kMaxReplyLine) {
      return std::unexpected(Failure{"reply line longer than 256 MiB", false, true});
    }
    line.append(start, take);
    buf_pos_ += take;
    if (nl) break;
  }
  if (!core::utf8::is_valid(line)) return fail("stream did not contain valid UTF-8");
  return line;
}

std::expected<std::string, ControlClient::Failure> ControlClient::exchange(std::string_view request) {
  if (fd_ >= 0 && stale()) close();
  if (fd_ < 0) {
    if (auto r = open(); !r) return std::unexpected(Failure{r.error(), true});
  }
  std::size_t sent = 0;
  if (auto r = send_all(fd_, request, sent); !r) return std::unexpected(Failure{r.error(), sent == 0});
  if (auto r = send_all(fd_, "\n", sent); !r) return std::unexpected(Failure{r.error(), false});
  return read_line();
}

CallResult ControlClient::call(std::string_view method, const Json& params) {
  const std::uint64_t id = next_id_++;
  Json request{{"id", id}, {"method", method}, {"params", params}};
  if (auto p = port()) {
    if (auto path = control_token_path(*p)) {
      if (auto token = read_control_token(*path)) request["token"] = std::move(*token);
    }
  }
  const std::string line = json_compact_text(request);

  auto reply_text = exchange(line);
  if (!reply_text) {
    close();
    if (reply_text.error().bad_reply) return std::unexpected("bad reply from app: " + reply_text.error().text);
    if (reply_text.error().retry) reply_text = exchange(line);
    if (!reply_text) {
      close();
      return std::unexpected(
          fmt::format("Vorlane Redive app at {} is not reachable: {}", address_, reply_text.error().text));
    }
  }

  auto reply = parse_json(core::utf8::trim(*reply_text));
  if (!reply) {
    close();
    return std::unexpected(fmt::format("bad reply from app: {}", reply.error()));
  }
  // A reply that does not carry this request's id leaves the stream in doubt:
  // it is read (a server that could not read a request cannot name it), and
  // the next call starts on a new connection.
  bool in_step = false;
  if (reply->is_object()) {
    auto rid = reply->find("id");
    if (rid != reply->end() && !rid->is_null()) {
      if (!(rid->is_number() && *rid == Json(id))) {
        close();
        return std::unexpected(fmt::format("bad reply from app: its id {} does not answer request {}",
                                           json_compact_text(*rid), id));
      }
      in_step = true;
    }
  }
  if (!in_step) close();

  if (reply->is_object()) {
    auto ok = reply->find("ok");
    if (ok != reply->end() && ok->is_boolean() && ok->get<bool>()) {
      auto result = reply->find("result");
      return result == reply->end() ? Json(nullptr) : std::move(*result);
    }
    auto error = reply->find("error");
    if (error != reply->end() && error->is_string()) return std::unexpected(error->get<std::string>());
  }
  return std::unexpected(std::string("unknown error"));
}

std::string ConnectedBackend::describe() const {
  return fmt::format("connected to the Vorlane Redive app at {}", client_.address());
}

std::expected<std::unique_ptr<ConnectedBackend>, std::string> connect_backend(std::string address) {
  auto backend = std::make_unique<ConnectedBackend>(std::move(address));
  if (auto r = backend->client().open(); !r) return std::unexpected(r.error());
  return backend;
}

std::expected<Json, std::string> send_command(std::span<const std::string> args, std::string_view usage) {
  if (args.empty()) return std::unexpected(fmt::format("missing <port>\n{}", usage));
  if (args.size() == 1) return std::unexpected(fmt::format("missing <method>\n{}", usage));
  Json params = Json::object();
  if (args.size() >= 3) {
    auto parsed = parse_json(args[2]);
    if (!parsed) return std::unexpected(fmt::format("bad JSON params: {}", parsed.error()));
    params = std::move(*parsed);
  }
  if (args.size() >= 4) return std::unexpected(fmt::format("unexpected argument `{}`", args[3]));
  const std::string address = parse_control_port(args[0]);
  auto backend = connect_backend(address);
  if (!backend) {
    return std::unexpected(fmt::format(
        "cannot connect to the Vorlane Redive app at {}: {} (start it with `vorlane-tables --control {}`)", address,
        backend.error(), args[0]));
  }
  return (*backend)->call(args[1], params);
}

}  // namespace vorlane::mcp
