#include "vorlane/engine/programmatic.hpp"

#include <fmt/format.h>

#include "vorlane/engine/dispatch.hpp"

namespace vorlane::engine {

Session new_headless_session() { return Session{}; }

std::string_view file_dialog_hint(std::string_view id) noexcept {
  if (id == "file.open") return "`path` or `base64`";
  if (id == "data.getData" || id == "data.fromTextCsv") return "`path` or `text`";
  return "`path`";
}

CommandResult execute_programmatic(Session& session, std::string_view id, const Json& params) {
  CommandResult result = execute(session, id, params);
  // Taken whole before looking, so the queue is empty whatever the outcome.
  std::vector<UiEffect> effects = std::move(session.effects);
  session.effects.clear();
  if (!result) return result;
  for (const UiEffect& e : effects) {
    const auto* dialog = std::get_if<DialogEffect>(&e);
    if (dialog && (dialog->name == "open" || dialog->name == "saveAs"))
      return std::unexpected(CommandError::invalid_params(
          id, fmt::format("missing {}: programmatic calls never open dialogs", file_dialog_hint(id))));
  }
  return result;
}

}  // namespace vorlane::engine
