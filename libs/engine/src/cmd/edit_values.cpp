// "range.setValues" (a block of JSON values from an anchor cell) and
// "range.fill" (one input into every cell of the ranges).
#include <cmath>
#include <utility>

#include "edit_handlers.hpp"
#include "vorlane/engine/body.hpp"
#include "vorlane/engine/cell_entry.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/rewrite.hpp"

namespace vorlane::engine {
namespace {

constexpr std::size_t kMaxValueRows = 1'048'576;
constexpr std::uint64_t kMaxFillCells = 2'000'000;

CommandResult set_values_step(EditContext& ctx, const Json& rows, core::CellRef anchor, std::uint64_t sheet,
                              std::int32_t& count) {
  auto write = [&](std::uint64_t row, std::uint64_t col, const Json& v) -> std::optional<CommandError> {
    if (row > core::kMaxRow || col > core::kMaxCol) return std::nullopt;
    const auto r = std::uint32_t(row), c = std::uint32_t(col);
    std::optional<model::Cell> cell;
    if (v.is_boolean() || v.is_number()) {
      if (sheet >= ctx.workbook.sheets.size()) return CommandError::failed("no such sheet");
      const model::StyleId style = model::sheet_cell_style(*ctx.workbook.sheets[sheet], r, c);
      // Numbers are stored as sent: no typed-input reading, no inferred format.
      core::Value value = v.is_boolean() ? core::Value::boolean(v.get<bool>())
                                         : core::Value::number(v.get<double>() + 0.0);
      cell = model::Cell{std::move(value), {}, style};
    } else {
      EntryResult entry = enter_cell_input(json_value_to_input(v), sheet, r, c, ctx.workbook);
      if (!entry) return std::move(entry.error());
      cell = std::move(*entry);
    }
    auto w = sheet_mut_or_error(ctx.workbook, sheet);
    if (!w) return w.error();
    store_entered_cell(w->get(), r, c, std::move(cell));
    ctx.changed.push_back({sheet, r, c});
    ++count;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Json& row = rows[i];
    const std::uint64_t r = std::uint64_t(anchor.row) + i;
    if (row.is_array()) {
      for (std::size_t j = 0; j < row.size(); ++j)
        if (auto e = write(r, std::uint64_t(anchor.col) + j, row[j])) return std::unexpected(std::move(*e));
    } else if (auto e = write(r, anchor.col, row)) {
      return std::unexpected(std::move(*e));
    }
  }
  return Json(nullptr);
}

}  // namespace

CommandResult handle_range_set_values(Session& s, const Json& params) {
  auto sheet = resolve_sheet_param(s, params);
  if (!sheet) return std::unexpected(sheet.error());
  auto ranges = resolve_range_param(s, params);
  if (!ranges) return std::unexpected(ranges.error());
  const core::CellRef anchor = ranges->empty() ? core::CellRef{} : ranges->front().start;
  const Json* rows = nullptr;
  if (params.is_object())
    if (auto it = params.find("values"); it != params.end() && it->is_array()) rows = &*it;
  if (!rows) return std::unexpected(invalid_params_error("range.setValues", "missing `values` (array of rows)"));
  if (rows->size() > kMaxValueRows) return std::unexpected(invalid_params_error("range.setValues", "too many rows"));
  std::int32_t count = 0;
  auto done = run_command_body(
      s, [&](EditContext& ctx) -> CommandResult { return set_values_step(ctx, *rows, anchor, *sheet, count); });
  if (!done) return done;
  return Json{{"cells", count}};
}

// ---------------------------------------------------------------- range.fill

namespace {

CommandResult fill_step(EditContext& ctx, std::string_view input, std::uint64_t sheet, core::CellRef anchor,
                        const std::vector<core::RangeRef>& ranges) {
  EntryResult entry = enter_cell_input(input, sheet, anchor.row, anchor.col, ctx.workbook);
  if (!entry) return std::unexpected(std::move(entry.error()));
  const model::Cell templ = entry->value_or(model::Cell{});

  // The template's tree, moved for each cell by its distance from the anchor.
  // A formula without relative parts is the same for every cell and is shared.
  std::optional<formula::Expr> tree;
  if (templ.formula) {
    if (auto t = model::formula_expr(*templ.formula); t && formula::expr_has_relative_ref(*t)) tree = std::move(*t);
  }

  model::Sheet* sh = nullptr;
  for (const core::RangeRef& range : ranges) {
    if (range.cell_count() > kMaxFillCells)
      return std::unexpected(invalid_params_error("range.fill", "range too large"));
    for (std::uint32_t r = range.start.row;; ++r) {
      for (std::uint32_t c = range.start.col;; ++c) {
        if (!sh) {
          auto w = sheet_mut_or_error(ctx.workbook, sheet);
          if (!w) return std::unexpected(w.error());
          sh = &w->get();
        }
        model::Cell cell{templ.value, templ.formula, templ.style};
        if (tree) {
          formula::Expr moved = formula::shift_relative_refs(formula::clone_expr(*tree),
                                                             std::int64_t(r) - std::int64_t(anchor.row),
                                                             std::int64_t(c) - std::int64_t(anchor.col));
          cell.formula = core::make_rc<model::Formula>(model::formula_from_expr(std::move(moved)));
        }
        if (const model::Cell* old = model::cell_store_get(sh->cells, r, c)) cell.style = old->style;
        model::sheet_set_cell(*sh, r, c, std::move(cell));
        ctx.changed.push_back({sheet, r, c});
        if (c == range.end.col) break;
      }
      if (r == range.end.row) break;
    }
  }
  return Json(nullptr);
}

}  // namespace

CommandResult handle_range_fill(Session& s, const Json& params) {
  auto sheet = resolve_sheet_param(s, params);
  if (!sheet) return std::unexpected(sheet.error());
  auto ranges = resolve_range_param(s, params);
  if (!ranges) return std::unexpected(ranges.error());
  const std::string_view input = param_str(params, "input").value_or(std::string_view());
  const Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  const core::CellRef anchor = doc->selection.active;
  return run_command_body(
      s, [&](EditContext& ctx) -> CommandResult { return fill_step(ctx, input, *sheet, anchor, *ranges); });
}

}  // namespace vorlane::engine
