// commands and functions: what the engine offers, for people and for agents.
#include <fmt/format.h>

#include "cli.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/json_text.hpp"
#include "vorlane/engine/programmatic.hpp"
#include "vorlane/engine/registry.hpp"

namespace vorlane::cli {
namespace {

bool contains_lowered(std::string_view text, std::string_view needle) {
  return core::utf8::ascii_lowercase(text).find(needle) != std::string::npos;
}

bool command_matches(const engine::CommandInfo& info, const std::optional<std::string>& search) {
  if (!search || search->empty()) return true;
  if (contains_lowered(info.id, *search) || contains_lowered(info.label, *search)) return true;
  for (const std::string& m : info.menu)
    if (contains_lowered(m, *search)) return true;
  return false;
}

std::string_view without_trailing_ellipsis(std::string_view label) {
  constexpr std::string_view kEllipsis = "\u2026";
  while (label.ends_with(kEllipsis)) label.remove_suffix(kEllipsis.size());
  return label;
}

std::string_view text_member_or(const Json& obj, const char* key, std::string_view fallback) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : fallback;
}

}  // namespace

Outcome cmd_commands(Args args) {
  static constexpr std::string_view kValues[] = {"search"};
  static constexpr std::string_view kFlags[] = {"json"};
  auto parsed = parse_flags(args, kValues, kFlags);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  std::optional<std::string> search = option_value(*parsed, "search");
  if (!search && !parsed->positionals.empty()) search = parsed->positionals[0];
  if (search) search = core::utf8::ascii_lowercase(*search);

  const Session session = engine::new_headless_session();
  std::vector<engine::CommandInfo> kept;
  for (const engine::CommandSpec& spec : engine::command_registry()) {
    engine::CommandInfo info = engine::command_info_from_spec(spec, session);
    if (command_matches(info, search)) kept.push_back(std::move(info));
  }

  if (has_flag(*parsed, "json")) {
    Json list = Json::array();
    for (const engine::CommandInfo& c : kept)
      list.push_back(Json{{"id", c.id},
                          {"label", c.label},
                          {"menu", c.menu},
                          {"params", c.params},
                          {"shortcut", c.shortcut ? Json(*c.shortcut) : Json(nullptr)}});
    write_stdout(engine::json_pretty_text(list) + "\n");
    return {};
  }

  std::size_t width = 0;
  for (const engine::CommandInfo& c : kept) width = std::max(width, c.id.size());
  StdoutBuffer out;
  for (const engine::CommandInfo& c : kept) {
    std::string& o = out.text();
    o.append(c.id);
    o.append(width - c.id.size() + 2, ' ');
    o.append(without_trailing_ellipsis(c.label));
    if (!c.menu.empty()) o.append(fmt::format(" ({})", fmt::join(c.menu, " > ")));
    if (c.shortcut) o.append(fmt::format(" [{}]", *c.shortcut));
    o.push_back('\n');
    o.append(width + 4, ' ');
    o.append(c.params);
    o.push_back('\n');
    out.maybe_flush();
  }
  out.flush();
  write_stderr(fmt::format("{} commands\n", kept.size()));
  return {};
}

Outcome cmd_functions(Args args) {
  static constexpr std::string_view kValues[] = {"search", "category"};
  static constexpr std::string_view kFlags[] = {"json"};
  auto parsed = parse_flags(args, kValues, kFlags);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  Json params = Json::object();
  if (auto search = option_value(*parsed, "search")) params["search"] = *search;
  else if (!parsed->positionals.empty()) params["search"] = parsed->positionals[0];
  if (auto category = option_value(*parsed, "category")) params["category"] = *category;

  Session session = engine::new_headless_session();
  auto result = run_engine_command(session, "formulas.functions", params);
  if (!result) return std::unexpected(std::move(result.error()));

  if (has_flag(*parsed, "json")) {
    write_stdout(engine::json_pretty_text(*result) + "\n");
    return {};
  }
  std::size_t count = 0;
  StdoutBuffer out;
  if (result->is_array()) {
    for (const Json& f : *result) {
      std::string& o = out.text();
      o.append(text_member_or(f, "signature", text_member_or(f, "name", "?")));
      o.append("\n    ");
      o.append(text_member_or(f, "category", ""));
      o.append(": ");
      o.append(text_member_or(f, "description", ""));
      o.push_back('\n');
      out.maybe_flush();
      ++count;
    }
  }
  out.flush();
  write_stderr(fmt::format("{} functions\n", count));
  return {};
}

}  // namespace vorlane::cli
