// run: replays commands from the command line and from script files on one
// workbook, then saves it and prints ranges of it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "cli.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/json_text.hpp"
#include "vorlane/engine/programmatic.hpp"

namespace vorlane::cli {
namespace {

struct CmdItem {
  std::string id;
  Json params;
};

// The reader's description without its "[json.exception...] " tag.
std::string json_error_text(const std::exception& e) {
  std::string_view what = e.what();
  if (what.starts_with('[')) {
    if (const std::size_t close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  return std::string(what);
}

// None for a blank or comment line.
std::expected<std::optional<CmdItem>, std::string> parse_cmd_item(std::string_view text) {
  text = core::utf8::trim(text);
  if (text.empty() || text.starts_with('#') || text.starts_with("//")) return std::nullopt;
  if (text.starts_with('{')) {
    Json obj;
    try {
      obj = Json::parse(text);
    } catch (const std::exception& e) {
      return std::unexpected(fmt::format("bad JSON: {}", json_error_text(e)));
    }
    const char* key = obj.contains("command") ? "command" : "id";
    auto id = obj.find(key);
    if (id == obj.end() || !id->is_string()) return std::unexpected(std::string("JSON command needs a `command` field"));
    auto params = obj.find("params");
    return CmdItem{id->get<std::string>(), params != obj.end() ? *params : Json::object()};
  }
  const std::size_t sep = text.find_first_of(std::string_view{"= \t"});
  if (sep == std::string_view::npos) return CmdItem{std::string(text), Json::object()};
  const std::string_view id = text.substr(0, sep);
  const std::string_view rest = core::utf8::trim(text.substr(sep + 1));
  if (rest.empty()) return CmdItem{std::string(id), Json::object()};
  try {
    return CmdItem{std::string(id), Json::parse(rest)};
  } catch (const std::exception& e) {
    return std::unexpected(fmt::format("{}: bad JSON params: {}", id, json_error_text(e)));
  }
}

std::expected<std::string, std::string> read_script(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(fmt::format("{}: {}", path, std::strerror(errno)));
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return std::unexpected(fmt::format("{}: {}", path, std::strerror(err)));
    }
    if (n == 0) break;
    bytes.append(buf, std::size_t(n));
  }
  ::close(fd);
  if (!core::utf8::is_valid(bytes)) return std::unexpected(fmt::format("{}: the file is not valid UTF-8 text", path));
  return bytes;
}

std::vector<std::string_view> script_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (nl != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

class Runner {
 public:
  Runner(Session& s, bool quiet) : s_(s), quiet_(quiet) {}

  Outcome step(const CmdItem& item, std::string_view label) {
    ++number_;
    auto result = run_engine_command(s_, item.id, item.params);
    if (!result)
      return std::unexpected(fmt::format("step {} ({}, {}): {}", number_, label, item.id, result.error()));
    if (!quiet_ && !result->is_null())
      write_stdout(engine::json_compact_text(Json{{"command", item.id}, {"result", std::move(*result)}}) + "\n");
    return {};
  }

 private:
  Session& s_;
  bool quiet_;
  std::uint64_t number_ = 0;
};

}  // namespace

Outcome cmd_run(Args args) {
  static constexpr std::string_view kValues[] = {"in", "sample", "cmd", "script", "out", "print", "sheet"};
  static constexpr std::string_view kFlags[] = {"quiet", "csv", "formulas"};
  auto parsed = parse_flags(args, kValues, kFlags);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  if (!parsed->positionals.empty())
    return std::unexpected(fmt::format("unexpected argument `{}`", parsed->positionals[0]));
  const auto in = option_value(*parsed, "in");
  const auto sample = option_value(*parsed, "sample");
  if (in && sample) return std::unexpected(std::string("give --in or --sample, not both"));

  Session session;
  if (sample) {
    session = engine::new_headless_session();
    if (auto r = run_engine_command(session, "file.new", Json{{"sample", *sample}}); !r)
      return std::unexpected(std::move(r.error()));
  } else if (in) {
    auto opened = open_input(*in);
    if (!opened) return std::unexpected(std::move(opened.error()));
    session = std::move(*opened);
  } else {
    session = engine::new_headless_session();
    engine::new_book_document(session);
  }

  Runner runner(session, has_flag(*parsed, "quiet"));
  for (const auto& [name, value] : parsed->options) {
    if (name == "cmd") {
      auto item = parse_cmd_item(value);
      if (!item) return std::unexpected(std::move(item.error()));
      if (*item)
        if (auto ok = runner.step(**item, "--cmd"); !ok) return ok;
    } else if (name == "script") {
      auto text = read_script(value);
      if (!text) return std::unexpected(std::move(text.error()));
      // Every line is checked before the first one runs.
      std::vector<std::pair<std::size_t, CmdItem>> steps;
      const std::vector<std::string_view> lines = script_lines(*text);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        auto item = parse_cmd_item(lines[i]);
        if (!item) return std::unexpected(fmt::format("{}:{}: {}", value, i + 1, item.error()));
        if (*item) steps.emplace_back(i + 1, std::move(**item));
      }
      for (const auto& [line, item] : steps)
        if (auto ok = runner.step(item, fmt::format("{}:{}", value, line)); !ok) return ok;
    }
  }

  if (const auto out = option_value(*parsed, "out")) {
    auto saved = run_engine_command(session, "file.save", Json{{"path", *out}});
    if (!saved) return std::unexpected(std::move(saved.error()));
    const Json bytes = saved->is_object() && saved->contains("bytes") ? (*saved)["bytes"] : Json(nullptr);
    write_stderr(fmt::format("wrote {} ({} bytes)\n", *out, engine::json_compact_text(bytes)));
  }

  const auto sheet = option_value(*parsed, "sheet");
  const bool formulas = has_flag(*parsed, "formulas");
  const bool csv = has_flag(*parsed, "csv");
  for (const auto& [name, value] : parsed->options) {
    if (name != "print") continue;
    const std::optional<std::string> range = value.empty() || value == "used" ? std::nullopt : std::optional(value);
    if (auto ok = print_range(session, range, sheet, formulas, csv); !ok) return ok;
  }
  return {};
}

}  // namespace vorlane::cli
