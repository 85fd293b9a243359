#include "vorlane/engine/registry.hpp"

#include <deque>
#include <mutex>

#include "vorlane/engine/families.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::engine {
namespace {

std::vector<CommandSpec> build_registry() {
  using Builder = std::vector<CommandSpec> (*)();
  // The listing order.
  static constexpr Builder kFamilies[] = {
      build_file_command_table,    build_edit_command_table,    build_home_command_table,
      build_sheet_command_table,   build_insert_command_table,  build_data_command_table,
      build_formulas_command_table, build_review_command_table, build_view_command_table,
      build_inspect_command_table, build_extra_command_table,   build_draw_command_table,
      build_spelling_command_table, build_solver_rows,          build_pivot_command_table,
      build_slicer_command_table,  build_whatif_command_table,  build_forecast_sheet_row,
      build_analysis_tools_row,    build_print_command_table,
  };
  std::vector<std::vector<CommandSpec>> tables;
  std::size_t total = 0;
  for (Builder b : kFamilies) {
    tables.push_back(b());
    total += tables.back().size();
  }
  std::vector<CommandSpec> out;
  out.reserve(total);
  for (auto& t : tables) out.insert(out.end(), t.begin(), t.end());
  return out;
}

const std::vector<CommandSpec>& static_registry() {
  static const std::vector<CommandSpec> registry = build_registry();  // built once, thread-safe
  return registry;
}

const CommandSpec* find_in(std::span<const CommandSpec> list, std::string_view id) noexcept {
  for (const CommandSpec& s : list)
    if (s.id.size() == id.size() && s.id == id) return &s;
  return nullptr;
}

struct RuntimeList {
  std::mutex lock;
  std::deque<CommandSpec> specs;  // a deque keeps addresses stable as it grows
};

RuntimeList& runtime_list() {
  static RuntimeList list;
  return list;
}

}  // namespace

std::span<const CommandSpec> command_registry() { return static_registry(); }

const CommandSpec* lookup_command(std::string_view id) {
  if (const CommandSpec* s = find_in(static_registry(), id)) return s;
  RuntimeList& rt = runtime_list();
  std::lock_guard guard(rt.lock);
  for (const CommandSpec& s : rt.specs)
    if (s.id.size() == id.size() && s.id == id) return &s;
  return nullptr;
}

RuntimeRegistration register_runtime_command(const CommandSpec& spec) {
  if (!spec.handler || !spec.available || spec.id.empty()) return RuntimeRegistration::Incomplete;
  if (find_in(static_registry(), spec.id)) return RuntimeRegistration::DuplicateId;
  RuntimeList& rt = runtime_list();
  std::lock_guard guard(rt.lock);
  for (const CommandSpec& s : rt.specs)
    if (s.id == spec.id) return RuntimeRegistration::DuplicateId;
  rt.specs.push_back(spec);
  return RuntimeRegistration::Added;
}

std::vector<CommandInfo> list_commands(const Session& session) {
  std::vector<CommandInfo> out;
  out.reserve(command_registry().size());
  for (const CommandSpec& s : command_registry()) out.push_back(command_info_from_spec(s, session));
  return out;
}

// ---------------------------------------------------------------- availability

namespace {
constexpr std::string_view kNoWorkbook = "no workbook open";
}

std::optional<std::string_view> available_with_workbook(const Session& s) {
  if (!s.active_document()) return kNoWorkbook;
  return std::nullopt;
}

std::optional<std::string_view> available_always(const Session&) { return std::nullopt; }

std::optional<std::string_view> available_with_clipboard(const Session& s) {
  if (!s.active_document()) return kNoWorkbook;
  if (!s.clipboard) return "the clipboard is empty";
  return std::nullopt;
}

std::optional<std::string_view> available_with_undo(const Session& s) {
  const Document* d = s.active_document();
  if (!d) return kNoWorkbook;
  if (d->undo.empty()) return "nothing to undo";
  return std::nullopt;
}

std::optional<std::string_view> available_with_redo(const Session& s) {
  const Document* d = s.active_document();
  if (!d) return kNoWorkbook;
  if (d->redo.empty()) return "nothing to redo";
  return std::nullopt;
}

std::optional<std::string_view> available_with_comments(const Session& s) {
  const Document* d = s.active_document();
  if (!d) return kNoWorkbook;
  for (const model::SheetRc& sheet : d->current->sheets)
    if (!sheet->comments.empty()) return std::nullopt;
  return "there are no comments in this workbook";
}

}  // namespace vorlane::engine
