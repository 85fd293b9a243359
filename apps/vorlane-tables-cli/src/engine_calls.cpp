// How the subcommands reach the engine: every command runs without dialogs.
#include <fmt/format.h>

#include "cli.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/engine/command.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/engine/programmatic.hpp"

namespace vorlane::cli {

std::expected<Json, std::string> run_engine_command(Session& s, std::string_view id, const Json& params) {
  auto result = engine::execute_programmatic(s, id, params);
  if (!result) return std::unexpected(engine::command_error_text(result.error()));
  if (id == "file.open" && result->is_object() && !result->empty()) {
    if (auto it = result->find("warnings"); it != result->end() && it->is_array()) {
      std::string lines;
      for (const Json& w : *it)
        if (w.is_string()) lines.append(fmt::format("Warning: {}\n", w.get_ref<const std::string&>()));
      write_stderr(lines);
    }
  }
  return std::move(*result);
}

std::expected<Session, std::string> open_input(const std::string& path) {
  Session s = engine::new_headless_session();
  auto opened = run_engine_command(s, "file.open", Json{{"path", path}});
  if (!opened) return std::unexpected(std::move(opened.error()));
  return s;
}

Outcome select_sheet_arg(Session& s, const std::optional<std::string>& sheet) {
  if (!sheet) return {};
  Json params;
  // A number picks a sheet by position unless a sheet carries it as its name.
  const auto number = core::numtext::parse_u64(*sheet);
  const engine::Document* doc = s.active_document();
  if (number && doc && !engine::find_sheet_by_name(*doc->current, *sheet)) params = Json{{"sheet", *number}};
  else params = Json{{"sheet", *sheet}};
  auto r = run_engine_command(s, "sheet.activate", params);
  if (!r) return std::unexpected(std::move(r.error()));
  return {};
}

}  // namespace vorlane::cli
