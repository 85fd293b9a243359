#include "vorlane/engine/body.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "profile.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/row_height.hpp"

namespace vorlane::engine {

model::Workbook clone_workbook(const model::Workbook& wb) {
  // Sheets are shared handles: a sheet is copied only when the edit makes it writable.
  return wb;
}

namespace detail {

CommandResult run_command_body_erased(Session& session, EditStep step) {
  Document* doc = session.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  const std::uint64_t doc_id = doc->id;
  const bool profile = profiling_enabled();
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return duration_text(std::chrono::steady_clock::now() - start); };

  EditContext ctx{clone_workbook(*doc->current), {}, {}, false, false, doc->selection};
  CommandResult result = step.call(step.object, ctx);
  if (!result) return result;

  // The edit step may have run other commands; find the target again.
  doc = session.find_document(doc_id);
  if (!doc) return std::unexpected(CommandError::no_workbook());

  sync_tables_after_edit(ctx);
  if (!ctx.skip_protection_check) {
    if (auto refusal = check_protected_cells(*doc->current, ctx.workbook.sheets, doc->edit_range_unlocks))
      return std::unexpected(std::move(*refusal));
  }
  if (!ctx.full_recalc) {
    if (auto refusal = check_array_integrity(doc->current->sheets, ctx.workbook.sheets))
      return std::unexpected(std::move(*refusal));
  }

  std::vector<RowToFit> rows = std::move(ctx.rows_to_fit);
  if (ctx.changed.size() <= kRefitChangedLimit) {
    rows.reserve(rows.size() + ctx.changed.size());
    for (const CellKey& k : ctx.changed) rows.push_back({k.sheet, k.row});
  }
  if (profile) fmt::print(stderr, "commit: edit {}, {} changed\n", elapsed(), ctx.changed.size());

  if (ctx.full_recalc)
    run_recalc_all(doc->recalc, ctx.workbook);
  else if (!ctx.changed.empty())
    run_recalc_changed(doc->recalc, ctx.workbook, ctx.changed);
  if (profile) fmt::print(stderr, "commit: + recalc {}\n", elapsed());

  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (const RowToFit& r : rows) autofit_row_height(ctx.workbook, r.sheet, r.row);
  if (profile) fmt::print(stderr, "commit: + rows {}\n", elapsed());

  doc->current = core::make_rc<model::Workbook>(std::move(ctx.workbook));
  doc->selection = std::move(ctx.selection);
  return result;
}

}  // namespace detail

// ---------------------------------------------------------------- content equality

bool value_content_equal(const core::Value& a, const core::Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case core::ValueKind::Empty: return true;
    case core::ValueKind::Number: return a.as_number() == b.as_number();
    case core::ValueKind::Text: return a.as_text() == b.as_text();
    case core::ValueKind::Bool: return a.as_bool() == b.as_bool();
    case core::ValueKind::Error: return a.as_error() == b.as_error();
    case core::ValueKind::Array: {
      const core::Array& x = a.as_array();
      const core::Array& y = b.as_array();
      return x.rows == y.rows && x.cols == y.cols && x.data.size() == y.data.size() && values_equal(x.data, y.data);
    }
  }
  return false;
}

bool values_equal(std::span<const core::Value> a, std::span<const core::Value> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!value_content_equal(a[i], b[i])) return false;
  return true;
}

namespace {

// Formulas by text and array range, other cells by value; the style is not content.
bool cells_equal_by_content(const model::Cell* a, const model::Cell* b) {
  static const model::Cell kEmpty;
  const model::Cell& x = a ? *a : kEmpty;
  const model::Cell& y = b ? *b : kEmpty;
  if (x.formula || y.formula) {
    return x.formula && y.formula && x.formula->text == y.formula->text && x.formula->array == y.formula->array;
  }
  return value_content_equal(x.value, y.value);
}

const model::SheetRc* find_sheet_named(std::span<const model::SheetRc> sheets, std::string_view name) {
  for (const model::SheetRc& s : sheets)
    if (core::utf8::eq_ignore_ascii_case(s->name, name)) return &s;
  return nullptr;
}

}  // namespace

std::optional<std::string> check_edit_range_access(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                                   std::span<const EditRangeUnlock> unlocks) {
  const core::CellRef cell{row, col};
  const std::string* title = nullptr;
  for (const model::EditRange& er : sheet.edit_ranges) {
    const bool covers = std::any_of(er.ranges.begin(), er.ranges.end(),
                                    [&](const core::RangeRef& r) { return r.contains(cell); });
    if (!covers) continue;
    if (!er.password) return std::nullopt;
    for (const EditRangeUnlock& u : unlocks)
      if (u.sheet == sheet.name && u.title == er.title) return std::nullopt;
    if (!title) title = &er.title;
  }
  if (title)
    return fmt::format(
        "The range \"{}\" needs its password before it can be changed (Review \u203a Allow Edit Ranges).", *title);
  return std::string("The cell or chart you're trying to change is on a protected sheet.");
}

std::optional<CommandError> check_protected_cells(const model::Workbook& old_wb,
                                                  std::span<const model::SheetRc> new_sheets,
                                                  std::span<const EditRangeUnlock> unlocks) {
  for (const model::SheetRc& old_rc : old_wb.sheets) {
    const model::Sheet& old_sheet = *old_rc;
    if (!old_sheet.protection) continue;
    const model::SheetRc* new_rc = find_sheet_named(new_sheets, old_sheet.name);
    if (!new_rc || new_rc->ptr_eq(old_rc) || !(*new_rc)->protection) continue;
    const model::Sheet& new_sheet = **new_rc;
    for (const core::CellRef& p : model::cell_store_diff(old_sheet.cells, new_sheet.cells)) {
      const model::Cell* oc = model::cell_store_get(old_sheet.cells, p.row, p.col);
      const model::Cell* nc = model::cell_store_get(new_sheet.cells, p.row, p.col);
      if (cells_equal_by_content(oc, nc)) continue;
      const model::StyleId id = model::sheet_cell_style(old_sheet, p.row, p.col);
      // An id past the table's end stands for the built-in default style, which is locked.
      const bool locked = id < old_wb.styles.styles.size() ? old_wb.styles.styles[id].protection.locked : true;
      if (!locked) continue;
      if (auto message = check_edit_range_access(old_sheet, p.row, p.col, unlocks))
        return CommandError::failed(std::move(*message));
    }
  }
  return std::nullopt;
}

std::optional<CommandError> check_array_integrity(std::span<const model::SheetRc> old_sheets,
                                                  std::span<const model::SheetRc> new_sheets) {
  for (const model::SheetRc& old_rc : old_sheets) {
    const model::Sheet& old_sheet = *old_rc;
    if (old_sheet.spilled_values.empty()) continue;
    const model::SheetRc* new_rc = find_sheet_named(new_sheets, old_sheet.name);
    if (!new_rc || new_rc->ptr_eq(old_rc)) continue;
    const model::Sheet& new_sheet = **new_rc;
    for (const core::CellRef& p : model::cell_store_diff(old_sheet.cells, new_sheet.cells)) {
      const model::Cell* nc = model::cell_store_get(new_sheet.cells, p.row, p.col);
      if (!nc || !nc->has_content()) continue;
      if (!old_sheet.spilled_values.contains(p)) continue;
      if (cells_equal_by_content(model::cell_store_get(old_sheet.cells, p.row, p.col), nc)) continue;
      for (const auto& [anchor, area] : old_sheet.spill_ranges) {
        if (anchor == p) continue;
        const model::Cell* ac = model::cell_store_get(new_sheet.cells, anchor.row, anchor.col);
        if (ac && ac->formula && ac->formula->array && ac->formula->array->start == anchor &&
            ac->formula->array->contains(p))
          return CommandError::failed("You can't change part of an array.");
      }
    }
  }
  return std::nullopt;
}

}  // namespace vorlane::engine
