#pragma once
// Small fixed questions over a sheet's stored cells that many command families
// ask: walks over a window of the sheet (resumable), whole-sheet counts, and
// two walks over explicit lists. None of them fails or changes the sheet.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/model/cell_store.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::engine {

// A resumable walk over the stored cells inside a window, in row-major order.
// It reads the sheet, which must not change while the walk is in use.
class CellWindowWalk {
 public:
  CellWindowWalk(const model::Sheet& sheet, const core::RangeRef& window)
      : it_(model::cell_store_range_iter(sheet.cells, window)) {}
  // The next stored cell, or none at the end (and after it).
  std::optional<model::CellItem> next() noexcept {
    if (it_ == model::CellRangeIter::Sentinel{}) return std::nullopt;
    model::CellItem item = *it_;
    ++it_;
    return item;
  }

 private:
  model::CellRangeIter it_;
};

struct WalkedValue {
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  core::Value value;
};

// The next formula cell of the walk whose value is #SPILL!.
std::optional<WalkedValue> cell_range_iter_next(CellWindowWalk& walk);
// The next stored cell of the walk that is not at `skip`.
std::optional<core::CellRef> next_other_cell(CellWindowWalk& walk, core::CellRef skip);

// A stored cell in the window holds TRUE under the number format "checkbox".
bool has_checked_checkbox(const model::StyleTable& styles, const model::Sheet& sheet, const core::RangeRef& window);
// A stored cell in the window holds a value or a formula.
bool has_stored_content(const model::Sheet& sheet, const core::RangeRef& window);
// A stored cell in the window has a locked style (empty positions never count).
bool has_locked_cell(const model::StyleTable& styles, const model::Sheet& sheet, const core::RangeRef& window);

struct FormulaCell {
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  model::FormulaRc formula;  // shared with the cell
};
// Every formula cell of the sheet, row by row.
std::vector<FormulaCell> formula_cells(const model::Sheet& sheet);
std::uint64_t count_formula_cells(const model::Sheet& sheet);
// Stored cells whose value is not Empty (a formula not yet computed does not count).
std::uint64_t count_value_cells(const model::Sheet& sheet);
// A multi-cell array formula of the sheet covers part of `range`.
bool has_array_formula_overlap(const model::Sheet& sheet, const core::RangeRef& range);

// Some position of the ranges shows a Number, stored or spilled.
bool ranges_have_number(const model::Sheet& sheet, std::span<const core::RangeRef> ranges);

// The first entry equal to `text` (both trimmed, ASCII case ignored), the first
// list before the second, returned as stored.
std::optional<std::string> find_text_in_lists(std::string_view text, std::span<const std::string> first,
                                              std::span<const std::string> second);

}  // namespace vorlane::engine
