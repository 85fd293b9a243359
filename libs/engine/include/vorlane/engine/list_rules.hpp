#pragma once
// Fixed rules that prune one list of the working model inside a command body.
// Every rule works in place, passes once from first to last, keeps the order of
// the entries that stay, never sorts and never fails.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/body.hpp"
#include "vorlane/model/pivot.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// ---------------------------------------------------------------- defined names and cell styles
// Names compare ignoring ASCII case unless the rule says exactly.

// Every name scoped to the sheet, whatever its text (deleting that sheet).
void remove_names_scoped_to_sheet(std::vector<model::DefinedName>& names, std::uint64_t sheet);
// Every name with that text and the very same scope (none: the workbook).
void remove_defined_name(std::vector<model::DefinedName>& names, std::string_view name,
                         std::optional<std::uint64_t> scope);

// Which scopes remove_defined_names_matching reaches.
struct NameScopeSelector {
  enum class Kind : std::uint8_t { Any, Workbook, Sheet };
  Kind kind = Kind::Any;
  std::uint64_t sheet = 0;

  static NameScopeSelector any() noexcept { return {Kind::Any, 0}; }
  static NameScopeSelector workbook() noexcept { return {Kind::Workbook, 0}; }
  static NameScopeSelector sheet_index(std::uint64_t i) noexcept { return {Kind::Sheet, i}; }
};
void remove_defined_names_matching(std::vector<model::DefinedName>& names, std::string_view name,
                                   NameScopeSelector selector);
// Workbook-scoped names with that text; sheet-scoped ones stay.
void remove_workbook_name(std::vector<model::DefinedName>& names, std::string_view name);
// Every name exactly equal to the text, in any scope (before a hidden JSON store is written again).
void remove_names_equal(std::vector<model::DefinedName>& names, std::string_view name);
// Every name exactly "_vx_watch", in any scope.
void remove_watch_names(std::vector<model::DefinedName>& names);
// Workbook-scoped names "_vx_scenarios" (ASCII case ignored); sheet-scoped ones stay.
void remove_scenario_store_name(std::vector<model::DefinedName>& names);
// Names scoped to the sheet that begin "solver_" (ASCII case ignored).
void remove_solver_names_of_sheet(std::vector<model::DefinedName>& names, std::uint64_t sheet);
// Named cell styles with that name.
void remove_cell_styles_named(std::vector<std::pair<std::string, model::Style>>& styles, std::string_view name);

// ---------------------------------------------------------------- lists of a sheet

// Ranges lying wholly inside `range`; sets `removed` (never clears it) when one went.
void remove_ranges_inside(std::vector<core::RangeRef>& ranges, const core::RangeRef& range, bool& removed);
// The same on a shared list: copied only when something is removed.
void remove_ranges_inside(core::CowVec<core::RangeRef>& ranges, const core::RangeRef& range, bool& removed);
// Ranges that touch any of `cut`, removed whole (never cut down).
void remove_ranges_intersecting(std::vector<core::RangeRef>& ranges, std::span<const core::RangeRef> cut);
void remove_cond_formats_without_ranges(std::vector<model::CondFormat>& formats);
// A structural edit that deletes a table's whole range marks the table (it
// empties its columns); the table goes at the end of the same edit, together
// with every other table left without columns.
void mark_table_deleted(model::Table& table);
void remove_deleted_tables(std::vector<model::Table>& tables);
// Images whose alternative text is exactly "Sheet background".
void remove_sheet_background_images(std::vector<model::Image>& images);
void remove_images_by_id(std::vector<model::Image>& images, std::uint32_t id);
void remove_shapes_by_id(std::vector<model::Shape>& shapes, std::uint32_t id);
void remove_sparklines_at_cell(std::vector<model::Sparkline>& sparklines, core::CellRef cell);

// ---------------------------------------------------------------- lists of a pivot table
// Source column names and labels compare ignoring ASCII case.

void remove_texts_in_list_ignore_case(std::vector<std::string>& list, std::span<const std::string> labels);
// Value fields whose source column is none of the names go; each one's column
// is appended to `dropped`.
void keep_pivot_values_in_source(std::vector<model::PivotValue>& values, std::span<const std::string> source_names,
                                 std::vector<std::string>& dropped);
void keep_pivot_filters_in_source(std::vector<model::PivotFilter>& filters, std::span<const std::string> source_names,
                                  std::vector<std::string>& dropped);
// Filters of the column without an item selection (the field went to rows or columns).
void remove_unselected_filters_of_column(std::vector<model::PivotFilter>& filters, std::string_view column);
// Every filter of the column (the field left rows or columns).
void remove_filters_of_column(std::vector<model::PivotFilter>& filters, std::string_view column);
void remove_calc_fields_named(std::vector<model::PivotCalcField>& fields, std::string_view name);

// ---------------------------------------------------------------- plain lists

// Every text exactly equal to `text`.
void remove_equal_strings(std::vector<std::string>& list, std::string_view text);
// Every text equal to the one just before it (the first of each run stays).
void dedup_strings(std::vector<std::string>& list);
// Every position seen earlier in the list; the input need not be sorted.
void dedup_cells_unordered(std::vector<core::CellRef>& cells);
// Every key equal to the key just before it; the caller sorts first.
void dedup_sorted_keys(std::vector<RowToFit>& keys);

}  // namespace vorlane::engine
