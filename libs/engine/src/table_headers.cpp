// Table column names follow their header cells, and formulas that named a
// renamed column follow the new name.
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/body.hpp"
#include "vorlane/engine/cell_text.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/numfmt/cell_text.hpp"

namespace vorlane::engine {
namespace {

struct Rename {
  std::string table;
  std::uint64_t sheet;
  core::RangeRef range;
  std::string old_name;
  std::string new_name;
};

struct TableState {
  std::unordered_map<std::string, std::size_t> names;  // lower-cased name -> position
  std::unordered_map<std::string, std::uint64_t> counters;  // lower-cased base -> next number
};

bool in_header(const model::Table& t, std::uint32_t row, std::uint32_t col) {
  return t.header_row && t.range.start.row == row && col >= t.range.start.col && col <= t.range.end.col;
}

std::string header_text(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t r, std::uint32_t c,
                        const core::Value& shown) {
  if (shown.is_text()) return std::string(shown.as_text());
  const model::Cell* cell = model::cell_store_get(sheet.cells, r, c);
  if (sheet.show_formulas && cell && cell->formula && !is_formula_hidden(wb, sheet, r, c))
    return "=" + cell->formula->text;
  return numfmt::cell_display_text(wb, sheet, r, c);
}

// Rewrites the column names of matching structured references; true when any changed.
bool apply_renames(formula::Expr& tree, const std::vector<Rename>& renames, std::uint64_t sheet, std::uint32_t row,
                   std::uint32_t col) {
  bool changed = false;
  tree = formula::rewrite_expr(std::move(tree), [&](formula::Expr e) {
    auto* s = e.get_if<formula::Expr::Structured>();
    if (!s || !s->ref) return e;
    formula::StructRef& ref = *s->ref;
    for (const Rename& rn : renames) {
      const bool match = ref.table.empty()
                             ? rn.sheet == sheet && rn.range.contains({row, col})
                             : core::utf8::eq_ignore_ascii_case(ref.table, rn.table);
      if (!match) continue;
      for (std::optional<std::string>* column : {&ref.first_column, &ref.last_column}) {
        if (*column && core::utf8::eq_ignore_ascii_case(**column, rn.old_name)) {
          **column = rn.new_name;
          changed = true;
        }
      }
    }
    return e;
  });
  return changed;
}

void rewrite_renamed_columns(model::Workbook& wb, const std::vector<Rename>& renames) {
  for (std::uint64_t s = 0; s < wb.sheets.size(); ++s) {
    std::vector<std::pair<core::CellRef, model::FormulaRc>> formulas;
    model::cell_store_for_each(wb.sheets[s]->cells, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
      if (cell.formula) formulas.push_back({{r, c}, cell.formula});
    });
    for (const auto& [at, f] : formulas) {
      std::optional<formula::Expr> tree = model::formula_expr(*f);
      if (!tree || !apply_renames(*tree, renames, s, at.row, at.col)) continue;
      model::Formula rewritten = model::formula_from_expr(std::move(*tree));
      rewritten.array = f->array;
      model::Sheet& sheet = model::sheet_make_mut(wb.sheets[s]);
      if (model::Cell* cell = model::cell_store_get_mut(sheet.cells, at.row, at.col))
        cell->formula = core::make_rc<model::Formula>(std::move(rewritten));
    }
  }
}

}  // namespace

void sync_tables_after_edit(EditContext& ctx) {
  model::Workbook& wb = ctx.workbook;
  bool any = false;
  for (const model::SheetRc& s : wb.sheets) any = any || !s->tables.empty();
  if (!any) return;

  std::set<CellKey> cells;
  if (ctx.full_recalc) {
    for (std::uint64_t s = 0; s < wb.sheets.size(); ++s)
      for (const model::Table& t : wb.sheets[s]->tables)
        if (t.header_row)
          for (std::uint32_t c = t.range.start.col; c <= t.range.end.col; ++c)
            cells.insert({s, t.range.start.row, c});
  } else {
    for (const CellKey& k : ctx.changed) {
      if (k.sheet >= wb.sheets.size()) continue;
      for (const model::Table& t : wb.sheets[k.sheet]->tables)
        if (in_header(t, k.row, k.col)) {
          cells.insert(k);
          break;
        }
    }
  }

  std::map<std::pair<std::uint64_t, std::size_t>, TableState> states;
  std::vector<Rename> renames;
  for (const CellKey& k : cells) {
    const model::Sheet& sheet = *wb.sheets[k.sheet];
    std::size_t ti = 0;
    while (ti < sheet.tables.size() && !in_header(sheet.tables[ti], k.row, k.col)) ++ti;
    if (ti == sheet.tables.size()) continue;
    const model::Table& table = sheet.tables[ti];
    const std::size_t p = k.col - table.range.start.col;
    if (p >= table.columns.size()) continue;
    const std::string old_name = table.columns[p].name;

    const core::Value shown = model::sheet_value_at(sheet, k.row, k.col);
    const std::string text = header_text(wb, sheet, k.row, k.col, shown);
    const model::Cell* stored = model::cell_store_get(sheet.cells, k.row, k.col);
    const bool constant = shown.is_text() && stored && !stored->formula;
    if (constant && text == old_name) continue;

    auto [it, fresh] = states.try_emplace({k.sheet, ti});
    TableState& st = it->second;
    if (fresh)
      for (std::size_t i = 0; i < table.columns.size(); ++i) st.names[core::utf8::to_lower(table.columns[i].name)] = i;
    if (auto f = st.names.find(core::utf8::to_lower(old_name)); f != st.names.end() && f->second == p)
      st.names.erase(f);

    const std::string base = core::utf8::trim(text).empty() ? fmt::format("Column{}", p + 1) : text;
    std::string final_name = base;
    while (st.names.contains(core::utf8::to_lower(final_name))) {
      auto [c, inserted] = st.counters.try_emplace(core::utf8::to_lower(base), 2);
      final_name = fmt::format("{}{}", base, c->second);
      ++c->second;
    }
    st.names[core::utf8::to_lower(final_name)] = p;

    const model::StyleId style = model::sheet_cell_style(sheet, k.row, k.col);
    const std::string table_name = table.name;
    const core::RangeRef table_range = table.range;
    model::Sheet& writable = model::sheet_make_mut(wb.sheets[k.sheet]);
    writable.tables[ti].columns[p].name = final_name;
    if (!(constant && text == final_name)) {
      model::Cell cell;
      cell.value = core::Value::text(final_name);
      cell.style = style;
      model::sheet_set_cell(writable, k.row, k.col, std::move(cell));
    }
    if (!core::utf8::eq_ignore_ascii_case(final_name, old_name))
      renames.push_back({table_name, k.sheet, table_range, old_name, final_name});
  }
  if (renames.empty()) return;
  rewrite_renamed_columns(wb, renames);
  ctx.full_recalc = true;
}

}  // namespace vorlane::engine
