#include "vorlane/core/log.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "vorlane/core/utf8.hpp"

namespace vorlane::core::log {

namespace detail {
std::atomic<std::uint8_t> g_max_level{static_cast<std::uint8_t>(Level::Warn)};
}

namespace {

struct State {
  std::mutex mu;
  std::shared_ptr<const Filter> filter;
  std::vector<std::shared_ptr<Sink>> sinks;
  bool echo = true;
};

State& state() {
  static State s;
  return s;
}

std::shared_ptr<const Filter> current_filter() {
  State& s = state();
  std::lock_guard lock(s.mu);
  if (!s.filter) s.filter = std::make_shared<const Filter>(Filter::parse(kDefaultFilter));
  return s.filter;
}

}  // namespace

std::optional<Level> parse_level(std::string_view name) {
  static constexpr std::pair<std::string_view, Level> kLevels[] = {
      {"off", Level::Off},     {"error", Level::Error}, {"warn", Level::Warn},
      {"info", Level::Info},   {"debug", Level::Debug}, {"trace", Level::Trace}};
  for (auto& [n, l] : kLevels)
    if (utf8::eq_ignore_ascii_case(name, n)) return l;
  return std::nullopt;
}

Filter Filter::parse(std::string_view text) {
  Filter f;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    piece = utf8::trim(piece);
    if (!piece.empty()) {
      std::size_t eq = piece.find('=');
      if (eq != std::string_view::npos) {
        std::string_view pat = utf8::trim(piece.substr(0, eq));
        auto lvl = parse_level(utf8::trim(piece.substr(eq + 1)));
        if (!pat.empty() && lvl) f.directives.push_back({std::string(pat), *lvl});
      } else if (auto lvl = parse_level(piece)) {
        f.default_level = *lvl;
      } else {
        f.directives.push_back({std::string(piece), Level::Trace});
      }
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return f;
}

bool Filter::enabled(Level level, std::string_view target) const {
  const Directive* best = nullptr;
  for (const Directive& d : directives) {
    std::string_view p = d.pattern;
    bool match;
    if (!p.empty() && p.back() == '*') {
      match = target.starts_with(p.substr(0, p.size() - 1));
    } else {
      match = target == p || (target.starts_with(p) && target.substr(p.size()).starts_with("::"));
    }
    if (match && (!best || d.pattern.size() >= best->pattern.size())) best = &d;
  }
  Level limit = best ? best->level : default_level;
  return level != Level::Off && static_cast<int>(level) <= static_cast<int>(limit);
}

Level Filter::max_level() const {
  Level m = default_level;
  for (const Directive& d : directives)
    if (static_cast<int>(d.level) > static_cast<int>(m)) m = d.level;
  return m;
}

void set_filter(Filter f) {
  State& s = state();
  std::lock_guard lock(s.mu);
  detail::g_max_level.store(static_cast<std::uint8_t>(f.max_level()), std::memory_order_relaxed);
  s.filter = std::make_shared<const Filter>(std::move(f));
}

void init_from_env() {
  const char* v = std::getenv(kFilterEnv);
  std::string_view text = kDefaultFilter;
  if (v && utf8::is_valid(v) && !utf8::trim(v).empty()) text = v;
  set_filter(Filter::parse(text));
}

void add_sink(std::shared_ptr<Sink> sink) {
  State& s = state();
  std::lock_guard lock(s.mu);
  s.sinks.push_back(std::move(sink));
}

void set_stderr_echo(bool on) {
  State& s = state();
  std::lock_guard lock(s.mu);
  s.echo = on;
}

std::string format_line(Level level, std::string_view target, std::string_view message) {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto ms_total = duration_cast<milliseconds>(now.time_since_epoch()).count();
  if (ms_total < 0) ms_total = 0;
  std::time_t secs = static_cast<std::time_t>(ms_total / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char thread[32] = {0};
  if (pthread_getname_np(pthread_self(), thread, sizeof thread) != 0 || thread[0] == 0) {
    bool main_thread = syscall(SYS_gettid) == getpid();
    std::snprintf(thread, sizeof thread, "%s", main_thread ? "main" : "?");
  } else if (syscall(SYS_gettid) == getpid()) {
    // The main thread's default name is the program's name; call it main.
    std::snprintf(thread, sizeof thread, "main");
  }
  static constexpr const char* kNames[] = {"OFF", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"};
  if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z {:<5} [{}] {}: {}", tm.tm_year + 1900,
                     tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms_total % 1000),
                     kNames[static_cast<int>(level)], thread, target, message);
}

namespace detail {

bool enabled_slow(Level level, std::string_view target) { return current_filter()->enabled(level, target); }

void write(Level level, std::string_view target, std::string_view message) {
  std::string line = format_line(level, target, message);
  State& s = state();
  std::vector<std::shared_ptr<Sink>> sinks;
  bool echo;
  {
    std::lock_guard lock(s.mu);
    sinks = s.sinks;
    echo = s.echo;
  }
  if (echo) {
    std::string with_nl = line + "\n";
    [[maybe_unused]] auto r = ::write(2, with_nl.data(), with_nl.size());
  }
  for (auto& sink : sinks) sink->write_line(line);
}

}  // namespace detail

}  // namespace vorlane::core::log
