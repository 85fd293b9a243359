// Structured references: a table's rows and columns by name and special item.
#include <algorithm>

#include "eval_internal.hpp"
#include "vorlane/model/table.hpp"

namespace vorlane::calc {

using core::CellError;
using formula::TableItem;

EvalResult eval_struct_ref(EvalContext& ctx, const formula::StructRef& s) {
  const model::Workbook& wb = ctx.host->workbook();
  const model::Table* table = nullptr;
  std::uint64_t sheet = 0;
  if (!s.table.empty()) {
    auto found = model::workbook_find_table(wb, s.table);
    if (!found) return EvalResult::error(CellError::Ref);
    sheet = found->first;
    table = &wb.sheets[found->first]->tables[found->second];
  } else {
    if (ctx.sheet < wb.sheets.size()) {
      for (const model::Table& t : wb.sheets[ctx.sheet]->tables) {
        if (t.range.contains({ctx.row, ctx.col})) {
          table = &t;
          break;
        }
      }
    }
    if (!table) return EvalResult::error(CellError::Ref);
    sheet = ctx.sheet;
  }

  const std::uint32_t r1 = table->range.start.row, r2 = table->range.end.row;
  const std::uint32_t c1 = table->range.start.col, c2 = table->range.end.col;
  const std::uint32_t h = table->header_row ? 1 : 0;
  const std::uint32_t t = table->totals_row ? 1 : 0;
  const bool has_data = !(r2 < t || r2 - t < r1 + h);
  const std::uint32_t d1 = r1 + h, d2 = r2 - t;

  auto has = [&](TableItem item) { return std::find(s.items.begin(), s.items.end(), item) != s.items.end(); };
  std::uint32_t start = 0, end = 0;
  const bool only_data = s.items.empty() || std::all_of(s.items.begin(), s.items.end(),
                                                        [](TableItem i) { return i == TableItem::Data; });
  if (only_data) {
    if (!has_data) return EvalResult::error(CellError::Ref);
    start = d1;
    end = d2;
  } else if (has(TableItem::ThisRow)) {
    if (ctx.row < r1 || ctx.row > r2) return EvalResult::error(CellError::Value);
    start = end = ctx.row;
  } else if (has(TableItem::All)) {
    start = r1;
    end = r2;
  } else {
    bool any = false;
    auto cover = [&](std::uint32_t a, std::uint32_t b) {
      if (!any) {
        start = a;
        end = b;
        any = true;
      } else {
        start = std::min(start, a);
        end = std::max(end, b);
      }
    };
    if (has(TableItem::Headers)) {
      if (!table->header_row) return EvalResult::error(CellError::Ref);
      cover(r1, r1);
    }
    if (has(TableItem::Data) && has_data) cover(d1, d2);
    if (has(TableItem::Totals)) {
      if (!table->totals_row) return EvalResult::error(CellError::Ref);
      cover(r2, r2);
    }
    if (!any) return EvalResult::error(CellError::Ref);
  }

  std::uint32_t col_a = c1, col_b = c2;
  if (s.first_column) {
    auto p = model::table_column_index(*table, *s.first_column);
    if (!p) return EvalResult::error(CellError::Ref);
    col_a = col_b = c1 + std::uint32_t(*p);
    if (s.last_column) {
      auto q = model::table_column_index(*table, *s.last_column);
      if (!q) return EvalResult::error(CellError::Ref);
      const std::uint32_t other = c1 + std::uint32_t(*q);
      col_a = std::min(col_a, other);
      col_b = std::max(col_b, other);
    }
  }
  return Area{{{std::min(start, end), col_a}, {std::max(start, end), col_b}}, sheet};
}

}  // namespace vorlane::calc
