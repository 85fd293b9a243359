#include "vorlane/engine/dispatch.hpp"

#include <exception>

#include "vorlane/core/log.hpp"
#include "vorlane/engine/registry.hpp"

namespace vorlane::engine {
namespace {

constexpr std::string_view kLog = "vorlane_engine::dispatch";

void append_journal(Session& session, std::string_view id, const Json& params) {
  session.journal.push_back(JournalEntry{std::string(id), redact_password_keys(params)});
  if (session.journal.size() <= kJournalLimit) return;
  // A recording in progress keeps every entry from its start, so it never gains or loses commands.
  std::size_t drop = kJournalTrim;
  if (session.recording) drop = std::min(drop, *session.recording);
  if (drop == 0) return;
  session.journal.erase(session.journal.begin(), session.journal.begin() + std::ptrdiff_t(drop));
  if (session.recording) *session.recording -= drop;
}

struct Taken {
  std::uint64_t id;
  model::WorkbookRc snapshot;
  Selection selection;
};

// After a failure inside a handler the document gets back what it had.
void restore_taken(Session& session, const std::optional<Taken>& taken) {
  if (!taken) return;
  Document* doc = session.find_document(taken->id);
  if (!doc) return;
  doc->current = taken->snapshot;
  doc->selection = taken->selection;
  // A failure in the middle of a recalculation may have left the graph half updated.
  run_rebuild_dependency_graph(doc->recalc, *doc->current);
}

}  // namespace

std::string undo_label(std::string_view label) {
  constexpr std::string_view kEllipsis = "\u2026";
  while (label.ends_with(kEllipsis)) label.remove_suffix(kEllipsis.size());
  return std::string(label);
}

CommandResult execute(Session& session, std::string_view id, const Json& params) {
  const CommandSpec* spec = lookup_command(id);
  if (!spec) return std::unexpected(CommandError::unknown(id));
  if (auto reason = spec->available(session)) return std::unexpected(CommandError::not_available(id, *reason));

  std::optional<Taken> taken;
  if (const Document* doc = session.active_document()) taken = Taken{doc->id, doc->current, doc->selection};

  const Json empty = Json::object();
  const Json& args = params.is_null() ? empty : params;

  CommandResult result;
  try {
    result = spec->handler(session, args);
  } catch (const std::exception& e) {
    core::log::warn(kLog, "internal error in `{}`: {}", spec->id, e.what());
    restore_taken(session, taken);
    return std::unexpected(CommandError::internal(spec->id, e.what()));
  } catch (...) {
    core::log::warn(kLog, "internal error in `{}`", spec->id);
    restore_taken(session, taken);
    return std::unexpected(CommandError::internal(spec->id, "unexpected failure"));
  }

  if (spec->logged && result) append_journal(session, spec->id, args);

  if (spec->undoable && taken) {
    Document* doc = session.find_document(taken->id);
    if (doc && !doc->current.ptr_eq(taken->snapshot)) {
      if (doc->undo.size() >= kUndoLimit) doc->undo.erase(doc->undo.begin());
      doc->undo.push_back(UndoEntry{undo_label(spec->label), std::move(taken->selection), std::move(taken->snapshot)});
      doc->redo.clear();
      ++doc->change_counter;
    }
  }
  return result;
}

std::variant<Json, std::string> execute_with_message(Session& session, std::string_view id, const Json& params) {
  CommandResult r = execute(session, id, params);
  if (r) return std::move(*r);
  return command_error_text(r.error());
}

// ---------------------------------------------------------------- journal copies

namespace {

bool is_password_key(std::string_view key) noexcept {
  return key == "password" || key.ends_with("Password");
}

void redact_in_place(Json& v) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end();) {
      if (is_password_key(it.key())) {
        it = v.erase(it);
      } else {
        redact_in_place(*it);
        ++it;
      }
    }
  } else if (v.is_array()) {
    for (Json& e : v) redact_in_place(e);
  }
}

}  // namespace

Json redact_password_keys(const Json& params) {
  Json copy = params;
  redact_in_place(copy);
  return copy;
}

}  // namespace vorlane::engine
