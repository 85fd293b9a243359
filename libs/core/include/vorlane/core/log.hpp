#pragma once
// The log facade: levels, module targets ("vorlane_engine::sample") and a filter
// read from the environment. Disabled records cost one comparison and are never formatted.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace vorlane::core::log {

enum class Level : std::uint8_t { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

inline constexpr const char* kFilterEnv = "VORLANE_TABLES_LOG";
inline constexpr std::string_view kDefaultFilter = "warn,vorlane-tables*=info";

struct Directive {
  std::string pattern;
  Level level;
};

struct Filter {
  Level default_level = Level::Error;
  std::vector<Directive> directives;

  static Filter parse(std::string_view text);
  bool enabled(Level level, std::string_view target) const;
  Level max_level() const;
};

std::optional<Level> parse_level(std::string_view name);

// Receives every enabled, formatted line (without the final line feed).
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void write_line(std::string_view line) = 0;
};

// Installs a filter (normally once, from the environment, at start-up).
void set_filter(Filter f);
// Reads the filter from kFilterEnv (default kDefaultFilter when absent, invalid or blank).
void init_from_env();
// Adds a sink besides standard error (the desktop program's log file).
void add_sink(std::shared_ptr<Sink> sink);
// Turns the standard-error echo on or off (on by default).
void set_stderr_echo(bool on);

namespace detail {
extern std::atomic<std::uint8_t> g_max_level;
bool enabled_slow(Level level, std::string_view target);
void write(Level level, std::string_view target, std::string_view message);
}  // namespace detail

inline bool enabled(Level level, std::string_view target) {
  if (static_cast<std::uint8_t>(level) > detail::g_max_level.load(std::memory_order_relaxed)) return false;
  return detail::enabled_slow(level, target);
}

// Formats one line: "{timestamp} {LEVEL} [{thread}] {target}: {message}".
std::string format_line(Level level, std::string_view target, std::string_view message);

template <class... Args>
void log(Level level, std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
  if (!enabled(level, target)) return;
  detail::write(level, target, fmt::format(f, std::forward<Args>(args)...));
}

template <class... Args>
void error(std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
  log(Level::Error, target, f, std::forward<Args>(args)...);
}
template <class... Args>
void warn(std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
  log(Level::Warn, target, f, std::forward<Args>(args)...);
}
template <class... Args>
void info(std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
  log(Level::Info, target, f, std::forward<Args>(args)...);
}
template <class... Args>
void debug(std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
  log(Level::Debug, target, f, std::forward<Args>(args)...);
}
template <class... Args>
void trace(std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
  log(Level::Trace, target, f, std::forward<Args>(args)...);
}

}  // namespace vorlane::core::log
