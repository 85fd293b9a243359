// SHEET, SHEETS, CELL, ISFORMULA and FORMULATEXT: questions about the
// workbook (sheet numbers, stored formulas, formats, widths) rather than values.
#include <cmath>

#include "builtins_internal.hpp"
#include "vorlane/calc/support.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/model/cell_store.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;

EvalResult builtin_sheet(EvalContext& ctx, ArgList args) {
  const model::Workbook& wb = ctx.host->workbook();
  if (args.empty()) return Value::number(double(ctx.sheet + 1));
  EvalResult v = eval_nested(ctx, args[0]);
  if (v.is_ref()) {
    std::optional<Area> first;
    if (!v.areas().empty()) first = v.areas().front();
    return sheet_number_of_area(first, EvalResult::error(CellError::Ref));
  }
  if (v.is_value() && v.value().is_text()) {
    auto s = find_sheet_index(wb, v.value().as_text());
    if (!s) return EvalResult::error(CellError::NA);
    return Value::number(double(*s + 1));
  }
  return EvalResult::error(CellError::NA);
}

EvalResult builtin_sheets(EvalContext& ctx, ArgList args) {
  const model::Workbook& wb = ctx.host->workbook();
  if (args.empty()) return Value::number(double(wb.sheets.size()));
  EvalResult v = eval_nested(ctx, args[0]);
  if (!v.is_ref()) return EvalResult::error(CellError::NA);
  // Consecutive areas on one sheet count once.
  std::uint64_t count = 0;
  std::optional<std::uint64_t> previous;
  v.areas().for_each([&](const Area& a) {
    if (previous != a.sheet) ++count;
    previous = a.sheet;
  });
  return Value::number(double(count));
}

std::string cell_format_class(std::string_view code) {
  const std::string c = core::utf8::ascii_lowercase(code);
  std::size_t decimals = 0;
  if (auto dot = c.find('.'); dot != std::string::npos)
    while (dot + 1 + decimals < c.size() && c[dot + 1 + decimals] == '0') ++decimals;
  const std::string d = std::to_string(decimals);
  auto has = [&](char ch) { return c.find(ch) != std::string::npos; };
  if (c == "general") return "G";
  if (has('%')) return "P" + d;
  if (has('e') && has('0')) return "S" + d;
  if (has('$')) return "C" + d;
  if (has('y') || has('d')) return "D1";
  if (has('h')) return "D9";
  if (has(',')) return "," + d;
  return "F" + d;
}

EvalResult builtin_cell(EvalContext& ctx, ArgList args) {
  if (args.empty()) return EvalResult::error(CellError::Value);
  auto info_text = core::value_to_text(core::value_top_left_clone(eval_operand_value(ctx, args[0])));
  if (!info_text) return EvalResult::error(info_text.error());
  const std::string info = core::utf8::ascii_lowercase(*info_text);
  std::uint64_t sheet_index = ctx.sheet;
  std::uint32_t row = ctx.row, col = ctx.col;
  if (args.size() >= 2) {
    // Evaluated even when left empty: an empty target is no reference.
    EvalResult r = eval_nested(ctx, args[1]);
    if (!r.is_ref()) return EvalResult::error(CellError::Value);
    if (r.areas().empty()) return EvalResult::error(CellError::Ref);
    const Area& a = r.areas().front();
    sheet_index = a.sheet;
    row = a.range.start.row;
    col = a.range.start.col;
  }
  const model::Workbook& wb = ctx.host->workbook();
  const model::Sheet* sheet = sheet_index < wb.sheets.size() ? wb.sheets[sheet_index].get() : nullptr;

  if (info == "address")
    return Value::text("$" + core::column_letters(col) + "$" + std::to_string(std::uint64_t(row) + 1));
  if (info == "col") return Value::number(double(col) + 1);
  if (info == "row") return Value::number(double(row) + 1);
  if (info == "color" || info == "parentheses") return Value::number(0);
  if (info == "contents") return ctx.host->cell_value(sheet_index, row, col);
  if (info == "filename" || info == "prefix") return Value::text("");
  if (info == "format")
    return Value::text(cell_format_class(sheet ? cell_format_code(wb.styles, *sheet, row, col) : std::string()));
  if (info == "protect") {
    if (!sheet) return Value::number(0);
    const model::Style& style = model::style_by_id(wb.styles, model::sheet_cell_style(*sheet, row, col));
    return Value::number(style.protection.locked ? 1 : 0);
  }
  if (info == "sheetname") return Value::text(sheet ? std::string_view(sheet->name) : std::string_view());
  if (info == "type") {
    const Value v = ctx.host->cell_value(sheet_index, row, col);
    return Value::text(v.is_empty() ? "b" : v.is_text() ? "l" : "v");
  }
  if (info == "width") {
    const double w = std::round(column_width_chars(sheet, col));
    if (!std::isfinite(w)) return EvalResult::error(CellError::Num);
    return Value::number(w);
  }
  return EvalResult::error(CellError::Value);
}

EvalResult builtin_formula_info(EvalContext& ctx, ArgList args, bool text) {
  if (args.empty()) return EvalResult::error(CellError::NA);
  EvalResult r = eval_nested(ctx, args[0]);
  if (!r.is_ref() || r.areas().empty()) return EvalResult::error(CellError::NA);
  const Area& a = r.areas().front();
  const model::Workbook& wb = ctx.host->workbook();
  const model::Cell* cell = a.sheet < wb.sheets.size()
                                ? model::cell_store_get(wb.sheets[a.sheet]->cells, a.range.start.row, a.range.start.col)
                                : nullptr;
  const bool has_formula = cell && cell->formula;
  if (!text) return Value::boolean(has_formula);
  if (!has_formula) return EvalResult::error(CellError::NA);
  return Value::text("=" + cell->formula->text);
}

}  // namespace vorlane::calc
