#pragma once
// A small JSON-lines server on 127.0.0.1 for the control-channel client: it
// records every line it receives and answers each from a script.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mcptest {

class FakeLineServer {
 public:
  struct Action {
    std::optional<std::string> reply;  // written with a line feed
    bool close_after = false;
  };
  struct Received {
    int connection;  // counted from 1
    std::string line;
  };

  explicit FakeLineServer(std::function<Action(const Received&)> on_line) : on_line_(std::move(on_line)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~FakeLineServer() { stop(); }

  // Stops listening and closes every connection; the port then refuses.
  void stop() {
    if (stopped_.exchange(true)) return;
    thread_.join();
    ::close(listen_fd_);
  }

  std::uint16_t port() const { return port_; }
  std::string port_text() const { return std::to_string(port_); }
  std::vector<Received> received() {
    std::lock_guard lock(mu_);
    return received_;
  }
  int connections() const { return connections_.load(); }
  // Waits (at most five seconds) until this many connections have been closed.
  bool wait_closed(int count) const {
    for (int i = 0; i < 500 && closed_.load() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return closed_.load() >= count;
  }

 private:
  void run() {
    while (!stopped_) {
      pollfd p{listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      const int conn = ++connections_;
      serve(fd, conn);
      ::close(fd);
      ++closed_;
    }
  }

  void serve(int fd, int conn) {
    std::string pending;
    char buf[4096];
    while (!stopped_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      pending.append(buf, static_cast<std::size_t>(n));
      std::size_t nl;
      while ((nl = pending.find('\n')) != std::string::npos) {
        Received r{conn, pending.substr(0, nl)};
        pending.erase(0, nl + 1);
        {
          std::lock_guard lock(mu_);
          received_.push_back(r);
        }
        const Action a = on_line_(r);
        if (a.reply) {
          const std::string out = *a.reply + "\n";
          ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
        }
        if (a.close_after) return;
      }
    }
  }

  std::function<Action(const Received&)> on_line_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopped_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> closed_{0};
  std::mutex mu_;
  std::vector<Received> received_;
};

// A port on 127.0.0.1 where nothing listens (taken and released at once).
inline std::uint16_t closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace mcptest
