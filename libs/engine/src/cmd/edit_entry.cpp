// Cell entry ("cell.set") and the request to start editing in the cell.
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "edit_handlers.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/body.hpp"
#include "vorlane/engine/cell_entry.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/engine/style_edits.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/functions/registry.hpp"
#include "vorlane/model/lambda_names.hpp"

namespace vorlane::engine {
namespace {

constexpr std::string_view kGeneral = "General";
// Closing parentheses entry may add to a formula typed without them.
constexpr int kMaxAddedParens = 8;
// Positions an array entry clears at most.
constexpr std::uint64_t kArrayClearLimit = 1'000'000;

// Formulas whose result is a date or a time show it as one in a General cell.
struct FormulaFormat {
  std::string_view prefix;
  std::string_view code;
};
constexpr FormulaFormat kFormulaFormats[] = {
    {"TODAY(", "m/d/yyyy"},    {"DATE(", "m/d/yyyy"},      {"EDATE(", "m/d/yyyy"}, {"EOMONTH(", "m/d/yyyy"},
    {"WORKDAY(", "m/d/yyyy"},  {"NOW(", "m/d/yyyy h:mm"}, {"TIME(", "h:mm AM/PM"},
};

model::StyleId effective_style(const model::Workbook& wb, std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
  return sheet < wb.sheets.size() ? model::sheet_cell_style(*wb.sheets[sheet], row, col) : 0;
}

bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "-A1", "+SUM(A1:A2)", "-(2+3)": a sign right before a name or a parenthesis,
// unless the whole text reads as a number.
bool is_signed_formula(std::string_view text, bool date1904) {
  if (text.size() < 2 || (text[0] != '-' && text[0] != '+')) return false;
  if (text[1] != '(' && !is_ascii_letter(text[1])) return false;
  return !core::parse_typed_number(core::utf8::trim(text), date1904);
}

// The first call of a worksheet function with an argument count it does not take.
std::optional<std::string> arity_violation(const formula::Expr& root) {
  std::optional<std::string> found;
  formula::walk_expr(root, [&](const formula::Expr& node) {
    if (found || !node.is(formula::ExprKind::Call)) return;
    const auto& call = node.get<formula::Expr::Call>();
    const functions::FunctionSpec* spec = functions::lookup_function(call.name);
    if (!spec) return;
    const std::uint64_t count = call.args.size();
    if (count < 256 && count >= spec->min_args && count <= spec->max_args) return;
    found = fmt::format("{} has too {} arguments. Use {}", spec->name, count < spec->min_args ? "few" : "many",
                        spec->signature);
  });
  return found;
}

EntryResult enter_formula(std::string_view text, model::StyleId style, model::Workbook& wb) {
  std::string source(text.starts_with('=') ? text.substr(1) : text);
  auto tree = formula::parse_formula(source);
  for (int i = 0; i < kMaxAddedParens && !tree; ++i) {
    source += ')';
    tree = formula::parse_formula(source);
  }
  if (!tree) return std::unexpected(CommandError::failed("There's a problem with this formula: " + tree.error().message));
  formula::Expr expr = model::respell_lambda_calls(wb, std::move(*tree));
  if (auto message = arity_violation(expr)) return std::unexpected(CommandError::failed(std::move(*message)));
  model::Formula f = model::formula_from_expr(std::move(expr));
  if (model::style_by_id(wb.styles, style).num_fmt.view() == kGeneral) {
    for (const FormulaFormat& ff : kFormulaFormats) {
      if (core::utf8::starts_with_ignore_ascii_case(f.text, ff.prefix)) {
        style = style_with_number_format_text(wb.styles, style, ff.code);
        break;
      }
    }
  }
  return model::Cell{core::Value(), core::make_rc<model::Formula>(std::move(f)), style};
}

}  // namespace

EntryResult enter_cell_input(std::string_view text, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                             model::Workbook& wb) {
  model::StyleId style = effective_style(wb, sheet, row, col);
  if (text.empty()) {
    if (style == 0) return std::optional<model::Cell>{};
    return model::Cell{core::Value(), {}, style};
  }
  // A Text-formatted cell keeps whatever was typed, "=" and apostrophe included.
  if (model::style_by_id(wb.styles, style).num_fmt.view() == "@")
    return model::Cell{core::Value::text(text), {}, style};
  if (text.front() == '=' || is_signed_formula(text, wb.date1904())) return enter_formula(text, style, wb);

  core::TypedInput typed = core::parse_typed_input(text, wb.date1904());
  if (typed.format && model::style_by_id(wb.styles, style).num_fmt.view() == kGeneral)
    style = style_with_number_format_text(wb.styles, style, *typed.format);
  if (text.find('\n') != std::string_view::npos && !model::style_by_id(wb.styles, style).align.wrap)
    style = style_with_wrap(wb.styles, style);
  return model::Cell{std::move(typed.value), {}, style};
}

void store_entered_cell(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, std::optional<model::Cell> cell) {
  if (cell)
    model::sheet_set_cell(sheet, row, col, std::move(*cell));
  else
    model::sheet_remove_cell(sheet, row, col);
}

std::string json_value_to_input(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return v.get<bool>() ? "TRUE" : "FALSE";
    case Json::value_t::string: return v.get<std::string>();
    default: return v.dump();
  }
}

// ---------------------------------------------------------------- cell.set

namespace {

struct CellSetInput {
  bool array = false;
  std::uint64_t sheet = 0;
  std::uint64_t active_sheet = 0;
  core::CellRef cell;
  std::string text;
};

bool ranges_overlap(const core::RangeRef& a, const core::RangeRef& b) noexcept {
  return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
         b.start.col <= a.end.col;
}

CommandResult enter_single(EditContext& ctx, const CellSetInput& in) {
  EntryResult entry = enter_cell_input(in.text, in.sheet, in.cell.row, in.cell.col, ctx.workbook);
  if (!entry) return std::unexpected(std::move(entry.error()));
  auto sheet = sheet_mut_or_error(ctx.workbook, in.sheet);
  if (!sheet) return std::unexpected(sheet.error());
  store_entered_cell(sheet->get(), in.cell.row, in.cell.col, std::move(*entry));
  ctx.changed.push_back({in.sheet, in.cell.row, in.cell.col});
  return Json(nullptr);
}

// An array formula over the current range, or over the cell alone when the
// cell lies outside it (or on another sheet).
CommandResult enter_array(EditContext& ctx, const CellSetInput& in) {
  core::RangeRef area = ctx.selection.ranges.empty() ? core::RangeRef::cell(ctx.selection.active)
                                                     : ctx.selection.ranges.back();
  if (in.sheet != in.active_sheet || !area.contains(in.cell)) area = core::RangeRef::cell(in.cell);
  if (area.cell_count() > 1 && in.sheet < ctx.workbook.sheets.size()) {
    const model::Sheet& sh = *ctx.workbook.sheets[in.sheet];
    if (std::any_of(sh.tables.begin(), sh.tables.end(),
                    [&](const model::Table& t) { return ranges_overlap(t.range, area); }))
      return std::unexpected(CommandError::failed("Multi-cell array formulas aren't allowed in tables."));
  }
  EntryResult entry = enter_cell_input(in.text, in.sheet, area.start.row, area.start.col, ctx.workbook);
  if (!entry) return std::unexpected(std::move(entry.error()));
  model::Cell cell = entry->value_or(model::Cell{});
  if (cell.formula) cell.formula.make_mut().array = area;
  auto w = sheet_mut_or_error(ctx.workbook, in.sheet);
  if (!w) return std::unexpected(w.error());
  model::Sheet& sh = w->get();

  // Old contents of the area go; each cell keeps its own style.
  std::vector<core::CellRef> to_clear;
  const std::uint64_t width = area.cols();
  model::cell_store_for_each_in(sh.cells, area, [&](std::uint32_t r, std::uint32_t c, const model::Cell& old) {
    const std::uint64_t index = std::uint64_t(r - area.start.row) * width + (c - area.start.col);
    if (index >= kArrayClearLimit) return false;
    if (old.has_content()) to_clear.push_back({r, c});
    return true;
  });
  for (const core::CellRef& p : to_clear) {
    const model::StyleId own = model::cell_store_get(sh.cells, p.row, p.col)->style;
    model::sheet_set_cell(sh, p.row, p.col, model::Cell{core::Value(), {}, own});
  }
  model::sheet_set_cell(sh, area.start.row, area.start.col, std::move(cell));
  ctx.changed.push_back({in.sheet, area.start.row, area.start.col});
  return Json(nullptr);
}

}  // namespace

CommandResult handle_cell_set(Session& s, const Json& params) {
  auto sheet = resolve_sheet_param(s, params);
  if (!sheet) return std::unexpected(sheet.error());
  auto cell = resolve_cell_param(s, params, "cell", *sheet);
  if (!cell) return std::unexpected(cell.error());
  Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  const core::CellRef at = cell->value_or(doc->selection.active);

  const Json* entry = nullptr;
  if (params.is_object()) {
    if (auto it = params.find("input"); it != params.end())
      entry = &*it;
    else if (auto jt = params.find("value"); jt != params.end())
      entry = &*jt;
  }
  if (!entry) return std::unexpected(invalid_params_error("cell.set", "missing `input` (or `value`)"));

  CellSetInput in;
  in.text = json_value_to_input(*entry);
  in.array = param_bool(params, "array").value_or(false);
  in.sheet = *sheet;
  in.cell = at;

  // A locked cell of a protected sheet is refused before any work.
  const model::Workbook& wb = *doc->current;
  if (*sheet < wb.sheets.size()) {
    const model::Sheet& sh = *wb.sheets[*sheet];
    if (sh.protection &&
        model::style_by_id(wb.styles, model::sheet_cell_style(sh, at.row, at.col)).protection.locked) {
      if (auto refusal = check_edit_range_access(sh, at.row, at.col, doc->edit_range_unlocks))
        return std::unexpected(CommandError::failed(std::move(*refusal)));
    }
  }
  in.active_sheet = wb.active_sheet;

  auto done = run_command_body(s, [&](EditContext& ctx) -> CommandResult {
    return in.array ? enter_array(ctx, in) : enter_single(ctx, in);
  });
  if (!done) return done;

  std::string shown;
  if (const Document* after = s.active_document(); after && *sheet < after->current->sheets.size())
    shown = core::value_display_text(model::sheet_value_at(*after->current->sheets[*sheet], at.row, at.col));
  return Json{{"cell", core::write_cell_a1(at)}, {"value", std::move(shown)}};
}

CommandResult handle_begin_edit(Session& s, const Json&) {
  s.effects.emplace_back(BeginEditEffect{std::nullopt});
  return Json(nullptr);
}

}  // namespace vorlane::engine
