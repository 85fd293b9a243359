#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "vorlane/engine/params.hpp"
#include "vorlane/engine/recalc.hpp"
#include "vorlane/engine/undo.hpp"
#include "vorlane/engine/watch_list.hpp"

namespace vorlane::engine {
namespace {

// "steps": a non-negative integer; 0, a missing value or any other kind is one step.
std::uint32_t read_steps(const Json& params) {
  const std::uint32_t n = param_u32(params, "steps").value_or(1);
  return n == 0 ? 1 : n;
}

CommandResult move_steps(Session& session, const Json& params, bool undo) {
  const std::uint32_t steps = read_steps(params);
  Document* doc = session.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  std::vector<UndoEntry>& from = undo ? doc->undo : doc->redo;
  std::vector<UndoEntry>& to = undo ? doc->redo : doc->undo;
  const model::WorkbookRc previous = doc->current;
  std::string label;
  for (std::uint32_t i = 0; i < steps && !from.empty(); ++i) {
    UndoEntry entry = std::move(from.back());
    from.pop_back();
    to.push_back(UndoEntry{entry.label, doc->selection, doc->current});
    doc->current = std::move(entry.snapshot);
    doc->selection = std::move(entry.selection);
    label = std::move(entry.label);
  }
  keep_watch_list_on_restore(*previous, doc->current);
  // Snapshots keep their computed values; only the graph follows the restored one.
  run_rebuild_dependency_graph(doc->recalc, *doc->current);
  ++doc->change_counter;
  Json out = Json::object();
  out[undo ? "undone" : "redone"] = std::move(label);
  return out;
}

}  // namespace

CommandResult handle_edit_undo(Session& session, const Json& params) { return move_steps(session, params, true); }
CommandResult handle_edit_redo(Session& session, const Json& params) { return move_steps(session, params, false); }

}  // namespace vorlane::engine
