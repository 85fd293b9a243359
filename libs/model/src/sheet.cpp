#include "vorlane/model/sheet.hpp"

namespace vorlane::model {

std::string_view sheet_view_mode_text(SheetViewMode mode) noexcept {
  switch (mode) {
    case SheetViewMode::Normal:
      return "normal";
    case SheetViewMode::PageLayout:
      return "pageLayout";
    case SheetViewMode::PageBreakPreview:
      return "pageBreakPreview";
  }
  return "normal";
}

Sheet sheet_new(std::string name) {
  Sheet s;
  s.name = std::move(name);
  return s;
}

// ---------------------------------------------------------------- cell access

core::Value sheet_value_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
  if (const Cell* c = cell_store_get(sheet.cells, row, col)) {
    // A formula without a result does not show a spilled element either.
    if (!c->value.is_empty() || c->formula) return c->value;
  }
  if (!sheet.spilled_values.empty()) {
    auto it = sheet.spilled_values.find({row, col});
    if (it != sheet.spilled_values.end()) return it->second;
  }
  return {};
}

StyleId sheet_cell_style(const Sheet& sheet, std::uint32_t row, std::uint32_t col) noexcept {
  if (const Cell* c = cell_store_get(sheet.cells, row, col)) return c->style;
  if (auto it = sheet.rows.find(row); it != sheet.rows.end() && it->second.style) return *it->second.style;
  if (auto it = sheet.cols.find(col); it != sheet.cols.end() && it->second.style) return *it->second.style;
  return 0;
}

namespace {
void drop_picture(Sheet& sheet, std::uint32_t row, std::uint32_t col) {
  if (!sheet.cell_pictures.empty()) sheet.cell_pictures.erase({row, col});
}
}  // namespace

void sheet_set_cell(Sheet& sheet, std::uint32_t row, std::uint32_t col, Cell cell) {
  drop_picture(sheet, row, col);
  cell_store_set(sheet.cells, row, col, std::move(cell));
}

void sheet_set_value(Sheet& sheet, std::uint32_t row, std::uint32_t col, core::Value value) {
  const StyleId style = sheet_cell_style(sheet, row, col);
  drop_picture(sheet, row, col);
  cell_store_set(sheet.cells, row, col, Cell{std::move(value), {}, style});
}

void sheet_set_cell_style(Sheet& sheet, std::uint32_t row, std::uint32_t col, StyleId style) {
  Cell next;
  if (const Cell* c = cell_store_get(sheet.cells, row, col)) {
    if (c->style == style) return;  // nothing changes; keep the band shared
    next.value = c->value;
    next.formula = c->formula;
  }
  next.style = style;
  cell_store_set(sheet.cells, row, col, std::move(next));
}

std::optional<Cell> sheet_remove_cell(Sheet& sheet, std::uint32_t row, std::uint32_t col) {
  drop_picture(sheet, row, col);
  return cell_store_remove(sheet.cells, row, col);
}

void sheet_set_cell_picture(Sheet& sheet, std::uint32_t row, std::uint32_t col, CellPictureRc picture) {
  const StyleId style = sheet_cell_style(sheet, row, col);
  cell_store_set(sheet.cells, row, col, Cell{core::Value::error(core::CellError::Value), {}, style});
  sheet.cell_pictures.insert_or_assign(core::CellRef{row, col}, std::move(picture));
}

std::vector<PlacedCell> sheet_take_range(Sheet& sheet, const core::RangeRef& range) {
  for (auto it = sheet.cell_pictures.lower_bound(range.start);
       it != sheet.cell_pictures.end() && it->first.row <= range.end.row;) {
    if (range.contains(it->first))
      it = sheet.cell_pictures.erase(it);
    else
      ++it;
  }
  return cell_store_take_range(sheet.cells, range);
}

std::optional<core::RangeRef> sheet_used_range(const Sheet& sheet) noexcept {
  std::optional<core::RangeRef> r = cell_store_bounds(sheet.cells);
  for (const auto& [anchor, area] : sheet.spill_ranges) {
    if (!r) {
      r = area;
      continue;
    }
    r->start.row = std::min(r->start.row, area.start.row);
    r->start.col = std::min(r->start.col, area.start.col);
    r->end.row = std::max(r->end.row, area.end.row);
    r->end.col = std::max(r->end.col, area.end.col);
  }
  return r;
}

std::optional<core::RangeRef> sheet_merge_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) noexcept {
  for (const core::RangeRef& m : sheet.merges)
    if (m.contains({row, col})) return m;
  return std::nullopt;
}

const Table* sheet_table_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) noexcept {
  for (const Table& t : sheet.tables)
    if (t.range.contains({row, col})) return &t;
  return nullptr;
}

}  // namespace vorlane::model
