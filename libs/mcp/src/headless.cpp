#include "vorlane/mcp/headless.hpp"

#include <fmt/format.h>

#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/dispatch.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/engine/programmatic.hpp"

namespace vorlane::mcp {
namespace {

constexpr std::string_view kNoUiHint =
    "no UI in headless mode: start the app with `vorlane-tables --control 7979` and run the MCP server with "
    "`vorlane-tables-cli mcp --connect 7979`";

bool contains_lowered(std::string_view text, std::string_view lowered_needle) {
  return core::utf8::ascii_lowercase(text).find(lowered_needle) != std::string::npos;
}

Json list_commands_json(const engine::Session& session, const Json& params) {
  std::string search;
  bool filter = false;
  if (params.is_object()) {
    auto it = params.find("search");
    if (it != params.end() && it->is_string()) {
      search = core::utf8::ascii_lowercase(it->get_ref<const std::string&>());
      filter = !search.empty();
    }
  }
  Json out = Json::array();
  for (const engine::CommandInfo& info : engine::list_commands(session)) {
    if (filter) {
      bool keep = contains_lowered(info.id, search) || contains_lowered(info.label, search);
      for (const std::string& m : info.menu) keep = keep || contains_lowered(m, search);
      if (!keep) continue;
    }
    out.push_back(commands_to_json(info));
  }
  return out;
}

}  // namespace

std::string HeadlessBackend::describe() const { return "headless (in-process engine, no window)"; }

CallResult HeadlessBackend::call(std::string_view method, const Json& params) {
  return headless_call(session_, method, params);
}

Json commands_to_json(const engine::CommandInfo& info) {
  Json j{{"id", info.id},
         {"label", info.label},
         {"menu", info.menu},
         {"shortcut", info.shortcut ? Json(*info.shortcut) : Json(nullptr)},
         {"params", info.params},
         {"enabled", info.enabled}};
  if (info.disabled_reason) j["disabled_reason"] = *info.disabled_reason;
  return j;
}

Json journal_to_json(const engine::Session& session) {
  Json out = Json::array();
  for (const engine::JournalEntry& e : session.journal) out.push_back(Json{{"command", e.id}, {"params", e.params}});
  return out;
}

CallResult headless_execute(engine::Session& session, std::string_view command, const Json& params) {
  auto r = engine::execute_programmatic(session, command, params);
  if (!r) return std::unexpected(engine::command_error_text(r.error()));
  return std::move(*r);
}

CallResult headless_call(engine::Session& session, std::string_view method, const Json& raw_params) {
  const Json params = raw_params.is_null() ? Json::object() : raw_params;
  if (method == "engine.commands") return list_commands_json(session, params);
  if (method == "engine.execute") {
    auto cmd = params.is_object() ? params.find("command") : params.end();
    if (!params.is_object() || cmd == params.end() || !cmd->is_string()) {
      return std::unexpected(std::string("engine.execute: missing `command`"));
    }
    const std::string& id = cmd->get_ref<const std::string&>();
    auto p = params.find("params");
    if (p == params.end()) return headless_execute(session, id, Json::object());
    if (!p->is_null() && !p->is_object()) {
      return std::unexpected(fmt::format("engine.execute: `params` of `{}` must be an object", id));
    }
    return headless_execute(session, id, *p);
  }
  if (method == "engine.journal") return journal_to_json(session);
  if (method == "ping") return Json("pong");
  if (method.starts_with("ui.") || method.starts_with("app.screenshot")) {
    return std::unexpected(fmt::format("{}: {}", method, kNoUiHint));
  }
  if (engine::lookup_command(method)) return headless_execute(session, method, params);
  return std::unexpected(fmt::format("unknown method `{}`", method));
}

}  // namespace vorlane::mcp
