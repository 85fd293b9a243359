#include "vorlane/engine/walkers.hpp"

#include "vorlane/core/utf8.hpp"

namespace vorlane::engine {
namespace {

constexpr std::string_view kCheckboxFormat = "checkbox";

bool overlaps(const core::RangeRef& a, const core::RangeRef& b) noexcept {
  return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
         b.start.col <= a.end.col;
}

}  // namespace

std::optional<WalkedValue> cell_range_iter_next(CellWindowWalk& walk) {
  while (auto item = walk.next()) {
    const model::Cell& c = item->cell;
    if (c.formula && c.value.is_error() && c.value.as_error() == core::CellError::Spill)
      return WalkedValue{item->row, item->col, c.value};
  }
  return std::nullopt;
}

std::optional<core::CellRef> next_other_cell(CellWindowWalk& walk, core::CellRef skip) {
  while (auto item = walk.next())
    if (item->row != skip.row || item->col != skip.col) return core::CellRef{item->row, item->col};
  return std::nullopt;
}

bool has_checked_checkbox(const model::StyleTable& styles, const model::Sheet& sheet, const core::RangeRef& window) {
  return !model::cell_store_for_each_in(sheet.cells, window, [&](std::uint32_t, std::uint32_t, const model::Cell& c) {
    const bool hit = c.value.is_bool() && c.value.as_bool() &&
                     model::style_by_id(styles, c.style).num_fmt.view() == kCheckboxFormat;
    return !hit;
  });
}

bool has_stored_content(const model::Sheet& sheet, const core::RangeRef& window) {
  return !model::cell_store_for_each_in(sheet.cells, window, [](std::uint32_t, std::uint32_t, const model::Cell& c) {
    return !c.has_content();
  });
}

bool has_locked_cell(const model::StyleTable& styles, const model::Sheet& sheet, const core::RangeRef& window) {
  return !model::cell_store_for_each_in(sheet.cells, window, [&](std::uint32_t, std::uint32_t, const model::Cell& c) {
    return !model::style_by_id(styles, c.style).protection.locked;
  });
}

std::vector<FormulaCell> formula_cells(const model::Sheet& sheet) {
  std::vector<FormulaCell> out;
  model::cell_store_for_each(sheet.cells, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
    if (cell.formula) out.push_back({r, c, cell.formula});
  });
  return out;
}

std::uint64_t count_formula_cells(const model::Sheet& sheet) {
  std::uint64_t n = 0;
  model::cell_store_for_each(sheet.cells, [&](std::uint32_t, std::uint32_t, const model::Cell& c) {
    if (c.formula) ++n;
  });
  return n;
}

std::uint64_t count_value_cells(const model::Sheet& sheet) {
  std::uint64_t n = 0;
  model::cell_store_for_each(sheet.cells, [&](std::uint32_t, std::uint32_t, const model::Cell& c) {
    if (!c.value.is_empty()) ++n;
  });
  return n;
}

bool has_array_formula_overlap(const model::Sheet& sheet, const core::RangeRef& range) {
  return !model::cell_store_for_each(sheet.cells, [&](std::uint32_t, std::uint32_t, const model::Cell& c) {
    if (!c.formula || !c.formula->array) return true;
    const core::RangeRef& a = *c.formula->array;
    return a.start == a.end || !overlaps(a, range);
  });
}

bool ranges_have_number(const model::Sheet& sheet, std::span<const core::RangeRef> ranges) {
  // Same answer as reading every position's shown value, at the cost of the
  // stored and spilled cells rather than of every position.
  for (const core::RangeRef& r : ranges) {
    const bool stored = !model::cell_store_for_each_in(sheet.cells, r, [](std::uint32_t, std::uint32_t,
                                                                          const model::Cell& c) {
      return !(c.has_content() && c.value.is_number());
    });
    if (stored) return true;
    for (auto it = sheet.spilled_values.lower_bound(r.start);
         it != sheet.spilled_values.end() && it->first.row <= r.end.row; ++it) {
      if (!r.contains(it->first) || !it->second.is_number()) continue;
      // A stored value or formula hides what a spill left there.
      if (!model::cell_store_has_content(sheet.cells, it->first.row, it->first.col)) return true;
    }
  }
  return false;
}

std::optional<std::string> find_text_in_lists(std::string_view text, std::span<const std::string> first,
                                              std::span<const std::string> second) {
  const std::string_view want = core::utf8::trim(text);
  for (std::span<const std::string> list : {first, second})
    for (const std::string& entry : list)
      if (core::utf8::eq_ignore_ascii_case(core::utf8::trim(entry), want)) return entry;
  return std::nullopt;
}

}  // namespace vorlane::engine
