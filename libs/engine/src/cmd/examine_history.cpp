#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/examine.hpp"
#include "vorlane/engine/labels.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/engine/registry.hpp"

namespace vorlane::engine {

CommandResult handle_history_list(Session& session, const Json&) {
  const Document* doc = session.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  return Json{{"redo", undo_labels_newest_first(doc->redo)}, {"undo", undo_labels_newest_first(doc->undo)}};
}

CommandResult handle_app_commands(Session& session, const Json& params) {
  std::optional<std::string> search;
  if (auto s = param_str(params, "search")) search = core::utf8::ascii_lowercase(*s);
  Json out = Json::array();
  for (const CommandSpec& spec : command_registry()) {
    if (search && !core::utf8::ascii_lowercase(spec.id).contains(*search) &&
        !core::utf8::ascii_lowercase(spec.label).contains(*search))
      continue;
    out.push_back(serialize_command_info(command_info_from_spec(spec, session)));
  }
  return out;
}

}  // namespace vorlane::engine
