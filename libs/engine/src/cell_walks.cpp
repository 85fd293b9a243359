#include "vorlane/engine/cell_walks.hpp"

#include <algorithm>
#include <bit>

#include "vorlane/core/utf8.hpp"

namespace vorlane::engine {

namespace {

// The band's row bits that fall inside the window.
std::uint64_t window_mask(const model::Band& band, std::uint32_t base, LineWindow rows) noexcept {
  const std::uint64_t first = base, last = std::uint64_t(base) + model::kBandRows - 1;
  if (rows.first > rows.last || rows.last < first || rows.first > last) return 0;
  const auto lo = std::uint32_t(std::max<std::uint64_t>(rows.first, first) - first);
  const auto hi = std::uint32_t(std::min<std::uint64_t>(rows.last, last) - first);
  return band.row_mask() & model::detail::bit_span(lo, hi);
}

}  // namespace

BandWalk::BandWalk(const model::Band& band, std::uint32_t number) noexcept
    : BandWalk(band, number, LineWindow{}, LineWindow{}) {}

BandWalk::BandWalk(const model::Band& band, std::uint32_t number, LineWindow rows, LineWindow cols) noexcept
    : band_(&band), base_(number * model::kBandRows), cols_(cols), pending_(window_mask(band, base_, rows)) {}

bool BandWalk::enter_next_row() noexcept {
  while (pending_) {
    const auto off = std::uint32_t(std::countr_zero(pending_));
    pending_ &= pending_ - 1;
    const model::Band::Row& r = *band_->row(off);
    auto b = std::lower_bound(r.begin(), r.end(), cols_.first,
                              [](const model::CellEntry& e, std::uint32_t c) { return e.col < c; });
    auto e = std::upper_bound(b, r.end(), cols_.last,
                              [](std::uint32_t c, const model::CellEntry& x) { return c < x.col; });
    if (b == e) continue;  // a row with no cell in the column window yields nothing
    row_ = base_ + off;
    cur_ = std::to_address(b);
    end_ = std::to_address(e);
    return true;
  }
  cur_ = end_ = nullptr;
  return false;
}

std::optional<WalkItem> BandWalk::next() noexcept {
  if (cur_ == end_ && !enter_next_row()) return std::nullopt;
  const model::CellEntry* e = cur_++;
  return WalkItem{row_, e->col, e};
}

std::optional<WalkItem> cell_tree_iter_all_next(BandWalk& walk) noexcept { return walk.next(); }

std::optional<WalkItem> cell_tree_iter_next(BandWalk& walk) noexcept { return walk.next(); }

void collect_chained_pairs(const model::CellStore& cells, const core::RangeRef& range, std::uint64_t sheet,
                           std::vector<CellKey>& out) {
  model::cell_store_for_each_in(cells, range, [&](std::uint32_t row, std::uint32_t col, const model::Cell&) {
    out.push_back({sheet, row, col});
  });
}

void collect_cells_intersecting_range(const std::map<core::CellRef, core::RangeRef>& spill_ranges,
                                      const core::RangeRef& range, std::uint64_t sheet, std::vector<CellKey>& out) {
  for (const auto& [anchor, r] : spill_ranges)
    if (r.start.row <= range.end.row && range.start.row <= r.end.row && r.start.col <= range.end.col &&
        range.start.col <= r.end.col)
      out.push_back({sheet, anchor.row, anchor.col});
}

void append_range_walk_positions(const core::RangeRef& range, std::vector<core::CellRef>& out) {
  if (range.start.row > range.end.row || range.start.col > range.end.col) return;
  out.reserve(out.size() + std::size_t(range.end.row - range.start.row + 1) *
                               std::size_t(range.end.col - range.start.col + 1));
  for (std::uint32_t r = range.start.row;; ++r) {
    for (std::uint32_t c = range.start.col;; ++c) {
      out.push_back({r, c});
      if (c == range.end.col) break;
    }
    if (r == range.end.row) break;
  }
}

void collect_name_indexes_ignore_case(std::span<const std::string> referenced,
                                      std::span<const model::PivotCalcField> fields, std::vector<std::size_t>& out) {
  for (const std::string& name : referenced) {
    const std::string_view trimmed = core::utf8::trim(name);
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (core::utf8::eq_ignore_ascii_case(fields[i].name, trimmed)) {
        out.push_back(i);
        break;
      }
  }
}

void collect_flagged_ids(std::span<const std::pair<std::uint32_t, bool>> rows, std::vector<std::uint32_t>& out) {
  for (const auto& [row, flag] : rows)
    if (flag) out.push_back(row);
}

}  // namespace vorlane::engine
