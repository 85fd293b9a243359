#pragma once
// The command body pipeline: an edit step works on a private copy of the active
// document's workbook; tables are kept in step, protection and arrays checked,
// the copy recalculated, rows re-fitted, and only then published.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "vorlane/core/value.hpp"
#include "vorlane/engine/command.hpp"
#include "vorlane/engine/recalc.hpp"
#include "vorlane/engine/session.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

struct RowToFit {
  std::uint64_t sheet = 0;
  std::uint32_t row = 0;
  friend auto operator<=>(const RowToFit&, const RowToFit&) = default;
};

// The working record of one command body.
struct EditContext {
  model::Workbook workbook;         // private copy; sheets shared until made writable
  std::vector<CellKey> changed;     // every cell the edit wrote (value, formula or removal)
  std::vector<RowToFit> rows_to_fit;  // besides the rows of changed cells
  bool full_recalc = false;         // structural edit: recalculate everything, skip the array check
  bool skip_protection_check = false;
  Selection selection;              // becomes the document's selection when published
};

// Changed cells above this count are not re-fitted one row each.
inline constexpr std::size_t kRefitChangedLimit = 200'000;

// Runs `edit(EditContext&) -> CommandResult` through the pipeline on the active document.
template <class Edit>
CommandResult run_command_body(Session& session, Edit&& edit);

// A shallow copy: sheets are shared until written, every other field copied.
model::Workbook clone_workbook(const model::Workbook& wb);

std::optional<CommandError> check_protected_cells(const model::Workbook& old_wb,
                                                  std::span<const model::SheetRc> new_sheets,
                                                  std::span<const EditRangeUnlock> unlocks);
// None when the cell may change, else the refusal message.
std::optional<std::string> check_edit_range_access(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                                   std::span<const EditRangeUnlock> unlocks);
std::optional<CommandError> check_array_integrity(std::span<const model::SheetRc> old_sheets,
                                                  std::span<const model::SheetRc> new_sheets);
// Element-wise content equality (numbers by value, NaN never equal).
bool values_equal(std::span<const core::Value> a, std::span<const core::Value> b);
bool value_content_equal(const core::Value& a, const core::Value& b);

// Table column names follow their header cells (may set full_recalc).
void sync_tables_after_edit(EditContext& ctx);

namespace detail {
// The pipeline around an edit step given as a type-erased callback.
struct EditStep {
  void* object;
  CommandResult (*call)(void*, EditContext&);
};
CommandResult run_command_body_erased(Session& session, EditStep step);
}  // namespace detail

template <class Edit>
CommandResult run_command_body(Session& session, Edit&& edit) {
  using Fn = std::remove_reference_t<Edit>;
  detail::EditStep step{const_cast<void*>(static_cast<const void*>(std::addressof(edit))),
                        [](void* o, EditContext& ctx) -> CommandResult { return (*static_cast<Fn*>(o))(ctx); }};
  return detail::run_command_body_erased(session, step);
}

}  // namespace vorlane::engine
