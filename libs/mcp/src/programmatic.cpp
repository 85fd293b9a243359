#include "programmatic.hpp"

#include <variant>
#include <vector>

#include "vorlane/engine/dispatch.hpp"

namespace vorlane::mcp {

engine::CommandResult execute_programmatic(engine::Session& session, std::string_view id, const engine::Json& params) {
  engine::CommandResult r = engine::execute(session, id, params);
  std::vector<engine::UiEffect> effects = std::move(session.effects);
  session.effects.clear();
  if (!r) return r;
  for (const engine::UiEffect& e : effects) {
    const auto* d = std::get_if<engine::DialogEffect>(&e);
    if (!d || (d->name != "open" && d->name != "saveAs")) continue;
    std::string_view hint = "`path`";
    if (id == "file.open") {
      hint = "`path` or `base64`";
    } else if (id == "data.getData" || id == "data.fromTextCsv") {
      hint = "`path` or `text`";
    }
    return std::unexpected(engine::invalid_params_error_str(
        id, std::string("missing ") + std::string(hint) + ": programmatic calls never open dialogs"));
  }
  return r;
}

}  // namespace vorlane::mcp
