// The one option parser of the subcommands.
#include <algorithm>

#include <fmt/format.h>

#include "cli.hpp"

namespace vorlane::cli {
namespace {

bool listed(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::expected<ParsedArgs, std::string> parse_flags(Args args, std::span<const std::string_view> value_names,
                                                   std::span<const std::string_view> flag_names) {
  ParsedArgs out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() <= 2 || !arg.starts_with("--")) {
      out.positionals.push_back(arg);
      continue;
    }
    const std::string_view word = std::string_view(arg).substr(2);
    const std::size_t eq = word.find('=');
    const std::string_view name = word.substr(0, eq);
    if (listed(value_names, name)) {
      if (eq != std::string_view::npos) {
        out.options.emplace_back(std::string(name), std::string(word.substr(eq + 1)));
      } else if (i + 1 < args.size()) {
        // The next argument is the value, whatever it looks like.
        out.options.emplace_back(std::string(name), args[++i]);
      } else {
        return std::unexpected(fmt::format("--{} needs a value", name));
      }
    } else if (listed(flag_names, name) && eq == std::string_view::npos) {
      out.flags.emplace_back(name);
    } else {
      return std::unexpected(fmt::format("unknown option --{}", name));
    }
  }
  return out;
}

std::optional<std::string> option_value(const ParsedArgs& parsed, std::string_view name) {
  for (auto it = parsed.options.rbegin(); it != parsed.options.rend(); ++it)
    if (it->first == name) return it->second;
  return std::nullopt;
}

bool has_flag(const ParsedArgs& parsed, std::string_view name) {
  return std::find(parsed.flags.begin(), parsed.flags.end(), name) != parsed.flags.end();
}

Outcome require_positionals(const ParsedArgs& parsed, std::span<const std::string_view> placeholders) {
  const std::size_t have = parsed.positionals.size();
  if (have < placeholders.size()) return std::unexpected(fmt::format("missing {}\n{}", placeholders[have], kUsage));
  if (have > placeholders.size())
    return std::unexpected(fmt::format("unexpected argument `{}`", parsed.positionals[placeholders.size()]));
  return {};
}

}  // namespace vorlane::cli
