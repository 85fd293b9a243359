#pragma once
// Stepwise walks over the stored cells of one band, and the collectors that
// derive a short list from a sheet's cells and maps. All of them only read and
// append to a list the caller owns, in walk order; none sorts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/recalc.hpp"
#include "vorlane/model/cell_store.hpp"
#include "vorlane/model/pivot.hpp"

namespace vorlane::engine {

// One stored cell met by a walk; valid while the band is not changed.
struct WalkItem {
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  const model::Cell* cell = nullptr;
};

// An inclusive window [first, last] of row or column indices.
struct LineWindow {
  std::uint32_t first = 0;
  std::uint32_t last = 0xFFFF'FFFFu;
};

// A walk over the cells of one band: rows ascending, each row's cells by
// ascending column, rows and columns limited to the windows (absolute indices).
class BandWalk {
 public:
  // Every stored cell of the band numbered `number` (rows number * 64 ...).
  BandWalk(const model::Band& band, std::uint32_t number) noexcept;
  BandWalk(const model::Band& band, std::uint32_t number, LineWindow rows, LineWindow cols) noexcept;

 private:
  friend std::optional<WalkItem> cell_tree_iter_all_next(BandWalk& walk) noexcept;
  friend std::optional<WalkItem> cell_tree_iter_next(BandWalk& walk) noexcept;
  std::optional<WalkItem> next() noexcept;
  bool enter_next_row() noexcept;

  const model::Band* band_;
  std::uint32_t base_;
  LineWindow cols_;
  std::uint64_t pending_;  // window rows of the band not entered yet
  std::uint32_t row_ = 0;
  const model::CellEntry* cur_ = nullptr;
  const model::CellEntry* end_ = nullptr;
};

// The next cell of a walk over a whole band, or none at its end (and after).
std::optional<WalkItem> cell_tree_iter_all_next(BandWalk& walk) noexcept;
// The next cell inside both windows, or none at the end (and after).
std::optional<WalkItem> cell_tree_iter_next(BandWalk& walk) noexcept;

// One key per stored cell of `range` (the merge commands' changed cells).
void collect_chained_pairs(const model::CellStore& cells, const core::RangeRef& range, std::uint64_t sheet,
                           std::vector<CellKey>& out);
// The anchor key of every spill range that meets `range`, in anchor order,
// wherever the anchor itself lies.
void collect_cells_intersecting_range(const std::map<core::CellRef, core::RangeRef>& spill_ranges,
                                      const core::RangeRef& range, std::uint64_t sheet, std::vector<CellKey>& out);

// The keys of a position-keyed map of a sheet that lie inside `range`, in key order.
template <class V>
void cells_in_range_positions(const std::map<core::CellRef, V>& map, const core::RangeRef& range,
                              std::vector<core::CellRef>& out) {
  for (auto it = map.lower_bound(range.start); it != map.end() && !(range.end < it->first); ++it)
    if (it->first.col >= range.start.col && it->first.col <= range.end.col) out.push_back(it->first);
}

// Every position of the range, rows top to bottom, columns left to right.
void append_range_walk_positions(const core::RangeRef& range, std::vector<core::CellRef>& out);

// Per referenced name (trimmed of white space), the index of the first
// calculated field of that name (ASCII case ignored); unknown names add nothing.
void collect_name_indexes_ignore_case(std::span<const std::string> referenced,
                                      std::span<const model::PivotCalcField> fields, std::vector<std::size_t>& out);

// The row index of every pair whose flag is set, in pair order.
void collect_flagged_ids(std::span<const std::pair<std::uint32_t, bool>> rows, std::vector<std::uint32_t>& out);

}  // namespace vorlane::engine
