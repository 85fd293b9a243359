#include "vorlane/engine/command.hpp"

#include <fmt/format.h>

#include "vorlane/engine/session.hpp"

namespace vorlane::engine {

std::string command_error_text(const CommandError& e) {
  switch (e.kind) {
    case CommandErrorKind::Unknown: return fmt::format("unknown command `{}`", e.subject);
    case CommandErrorKind::NotAvailable:
      return fmt::format("command `{}` is not available right now: {}", e.subject, e.message);
    case CommandErrorKind::InvalidParams: return fmt::format("invalid parameters for `{}`: {}", e.subject, e.message);
    case CommandErrorKind::NoWorkbook: return "no workbook open";
    case CommandErrorKind::Failed: return e.message;
    case CommandErrorKind::Internal:
      return fmt::format("internal error in `{}` (the workbook was kept as it was): {}", e.subject, e.message);
  }
  return e.message;
}

CommandError invalid_params_error(std::string_view name, std::string message) {
  return CommandError::invalid_params(name, std::move(message));
}

CommandError invalid_params_error_str(std::string_view name, std::string_view message) {
  return CommandError::invalid_params(name, std::string(message));
}

CommandInfo command_info_from_spec(const CommandSpec& spec, const Session& session) {
  CommandInfo info;
  info.id = spec.id;
  info.label = spec.label;
  info.menu.assign(spec.menu.begin(), spec.menu.end());
  if (spec.shortcut) info.shortcut = std::string(*spec.shortcut);
  info.params = spec.params;
  if (auto reason = spec.available ? spec.available(session) : std::nullopt) {
    info.enabled = false;
    info.disabled_reason = std::string(*reason);
  }
  return info;
}

Json serialize_command_info(const CommandInfo& info) {
  Json j = Json::object();
  if (!info.enabled && info.disabled_reason) j["disabled_reason"] = *info.disabled_reason;
  j["enabled"] = info.enabled;
  j["id"] = info.id;
  j["label"] = info.label;
  j["menu"] = info.menu;
  j["params"] = info.params;
  j["shortcut"] = info.shortcut ? Json(*info.shortcut) : Json(nullptr);
  return j;
}

}  // namespace vorlane::engine
