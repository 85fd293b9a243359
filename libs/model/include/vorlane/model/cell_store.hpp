#pragma once
// A sheet's sparse cell storage: 64-row bands, each shared between snapshots and
// copied on write, so a copy of a sheet costs nothing until one of its bands is written.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "vorlane/core/rc.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/model/cell.hpp"

namespace vorlane::model {

inline constexpr std::uint32_t kBandRows = 64;

// A cell together with its column, as a band row keeps it. The column lives in
// the tail padding of Cell, so an entry takes no more room than the cell alone.
struct CellEntry : Cell {
  std::uint32_t col = 0;
};
static_assert(sizeof(CellEntry) == 32, "a stored cell should take 32 bytes");

// 64 consecutive rows of cells. A row is a vector of entries sorted by column;
// only rows that hold cells exist, one per set bit of the mask.
class Band {
 public:
  using Row = std::vector<CellEntry>;

  bool empty() const noexcept { return mask_ == 0; }
  // Bit i set: row (band number * 64 + i) holds cells.
  std::uint64_t row_mask() const noexcept { return mask_; }
  bool has_row(std::uint32_t offset) const noexcept { return mask_ >> offset & 1; }
  // The rows that exist, in ascending row order.
  std::span<const Row> rows() const noexcept { return rows_; }
  const Row* row(std::uint32_t offset) const noexcept {
    return has_row(offset) ? &rows_[slot_of(offset)] : nullptr;
  }
  Row* row_mut(std::uint32_t offset) noexcept { return has_row(offset) ? &rows_[slot_of(offset)] : nullptr; }
  const CellEntry* find(std::uint32_t offset, std::uint32_t col) const noexcept;
  std::uint64_t cell_count() const noexcept;

  // The row at `offset`, created empty when missing (callers must fill it).
  Row& ensure_row(std::uint32_t offset);
  void erase_row(std::uint32_t offset);
  // Moves every row out, leaving the band empty.
  std::vector<Row> take_rows() noexcept {
    mask_ = 0;
    std::vector<Row> out;
    out.swap(rows_);
    return out;
  }

 private:
  std::uint64_t mask_ = 0;
  std::vector<Row> rows_;
  std::size_t slot_of(std::uint32_t offset) const noexcept {
    return std::size_t(std::popcount(mask_ & ((std::uint64_t(1) << offset) - 1)));
  }
};

using BandRc = core::Rc<Band>;

struct BandSlot {
  std::uint32_t number = 0;  // row / 64
  BandRc band;
};

// A cell taken out of a store, with its position.
struct PlacedCell {
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  Cell cell;
};

// One visited cell of a store.
struct CellItem {
  std::uint32_t row;
  std::uint32_t col;
  const Cell& cell;
};

class CellStore {
 public:
  std::uint64_t len() const noexcept { return len_; }
  bool empty() const noexcept { return bands_.empty(); }
  // Bands in ascending band number.
  std::span<const BandSlot> bands() const noexcept { return bands_; }
  const BandSlot* find_band(std::uint32_t number) const noexcept;

 private:
  std::vector<BandSlot> bands_;
  std::uint64_t len_ = 0;

  static constexpr std::size_t npos = std::size_t(-1);
  std::size_t slot_index(std::uint32_t number) const noexcept;
  std::size_t lower_slot(std::uint32_t number) const noexcept;
  Band& band_for_write(std::uint32_t number);
  void place_row(std::uint64_t row, Band::Row&& cells);
  void shift_cols_in(std::uint32_t first_row, std::uint32_t last_row, std::uint32_t from, std::uint32_t to,
                     std::int64_t n);

  friend Cell* cell_store_get_mut(CellStore&, std::uint32_t, std::uint32_t);
  friend void cell_store_set(CellStore&, std::uint32_t, std::uint32_t, Cell);
  friend std::optional<Cell> cell_store_remove(CellStore&, std::uint32_t, std::uint32_t);
  friend std::vector<PlacedCell> cell_store_take_range(CellStore&, const core::RangeRef&);
  friend void cell_store_shift_rows(CellStore&, std::uint32_t, std::int64_t);
  friend void cell_store_shift_cols(CellStore&, std::uint32_t, std::int64_t);
  friend void cell_store_shift_cols_in_rows(CellStore&, std::uint32_t, std::uint32_t, std::uint32_t, std::int64_t);
  friend void cell_store_shift_rows_in_cols(CellStore&, std::uint32_t, std::uint32_t, std::uint32_t, std::int64_t);
};

const Cell* cell_store_get(const CellStore& store, std::uint32_t row, std::uint32_t col) noexcept;
// Writable access; the band is made exclusive only when the cell exists.
Cell* cell_store_get_mut(CellStore& store, std::uint32_t row, std::uint32_t col);
bool cell_store_has_content(const CellStore& store, std::uint32_t row, std::uint32_t col) noexcept;
// Stores the cell, or removes the position when the cell is empty.
void cell_store_set(CellStore& store, std::uint32_t row, std::uint32_t col, Cell cell);
std::optional<Cell> cell_store_remove(CellStore& store, std::uint32_t row, std::uint32_t col);
// The stored cells of one row with first <= col <= last, in column order.
std::span<const CellEntry> cell_store_row_cells(const CellStore& store, std::uint32_t row, std::uint32_t first,
                                                std::uint32_t last) noexcept;
std::vector<PlacedCell> cell_store_take_range(CellStore& store, const core::RangeRef& range);
std::optional<core::RangeRef> cell_store_bounds(const CellStore& store) noexcept;

// Moves every cell with row >= at by n rows (n > 0 down). Cells pushed past the
// last row are dropped. A negative n moves cells up; the caller clears the rows
// they land on first (a moved cell replaces what it lands on).
void cell_store_shift_rows(CellStore& store, std::uint32_t at, std::int64_t n);
void cell_store_shift_cols(CellStore& store, std::uint32_t at, std::int64_t n);
// Rows min(a, b)..max(a, b), columns from at through the last column, move by n columns.
void cell_store_shift_cols_in_rows(CellStore& store, std::uint32_t a, std::uint32_t b, std::uint32_t at,
                                   std::int64_t n);
// Columns min(a, b)..max(a, b), rows from at through the last row, move by n rows.
void cell_store_shift_rows_in_cols(CellStore& store, std::uint32_t a, std::uint32_t b, std::uint32_t at,
                                   std::int64_t n);

inline Band& band_make_mut(BandRc& band) { return band.make_mut(); }
inline BandRc clone_band(const Band& band) { return core::make_rc<Band>(band); }

// Positions whose cells differ between two stores; bands shared by both are skipped unread.
std::vector<core::CellRef> cell_store_diff(const CellStore& a, const CellStore& b);

// ---------------------------------------------------------------- visiting

namespace detail {
// Bits lo..hi (inclusive) of a 64-bit mask.
constexpr std::uint64_t bit_span(std::uint32_t lo, std::uint32_t hi) noexcept {
  return (~std::uint64_t(0) >> (63 - hi)) & (~std::uint64_t(0) << lo);
}
template <class F>
bool call_visitor(F& f, std::uint32_t row, std::uint32_t col, const Cell& cell) {
  if constexpr (std::is_same_v<std::invoke_result_t<F&, std::uint32_t, std::uint32_t, const Cell&>, bool>)
    return f(row, col, cell);
  else
    return f(row, col, cell), true;
}
}  // namespace detail

// Calls f(row, col, cell) for every stored cell in row, then column order. f may
// return bool: false stops the walk. Returns false when stopped.
template <class F>
bool cell_store_for_each(const CellStore& store, F&& f) {
  for (const BandSlot& slot : store.bands()) {
    const Band& band = *slot.band;
    std::uint64_t mask = band.row_mask();
    for (const Band::Row& r : band.rows()) {
      const std::uint32_t row = slot.number * kBandRows + std::uint32_t(std::countr_zero(mask));
      mask &= mask - 1;
      for (const CellEntry& e : r)
        if (!detail::call_visitor(f, row, e.col, e)) return false;
    }
  }
  return true;
}

// The same over the cells inside a range; only bands that can hold its rows are touched.
template <class F>
bool cell_store_for_each_in(const CellStore& store, const core::RangeRef& range, F&& f) {
  const std::uint32_t r1 = range.start.row, r2 = range.end.row, c1 = range.start.col, c2 = range.end.col;
  if (r1 > r2 || c1 > c2) return true;
  const std::uint32_t k1 = r1 / kBandRows, k2 = r2 / kBandRows;
  auto bands = store.bands();
  auto it = bands.begin();
  if (!bands.empty() && bands.front().number < k1) {
    it = std::lower_bound(bands.begin(), bands.end(), k1,
                          [](const BandSlot& s, std::uint32_t k) { return s.number < k; });
  }
  for (; it != bands.end() && it->number <= k2; ++it) {
    const Band& band = *it->band;
    const std::uint32_t lo = it->number == k1 ? r1 % kBandRows : 0;
    const std::uint32_t hi = it->number == k2 ? r2 % kBandRows : kBandRows - 1;
    const std::uint64_t all = band.row_mask();
    std::uint64_t want = all & detail::bit_span(lo, hi);
    while (want) {
      const auto off = std::uint32_t(std::countr_zero(want));
      want &= want - 1;
      const Band::Row& r = band.rows()[std::size_t(std::popcount(all & ((std::uint64_t(1) << off) - 1)))];
      auto e = r.begin();
      if (c1 > 0 && e->col < c1)
        e = std::lower_bound(r.begin(), r.end(), c1, [](const CellEntry& x, std::uint32_t c) { return x.col < c; });
      const std::uint32_t row = it->number * kBandRows + off;
      for (; e != r.end() && e->col <= c2; ++e)
        if (!detail::call_visitor(f, row, e->col, *e)) return false;
    }
  }
  return true;
}

// Forward iteration over the cells of a range, yielding CellItem.
class CellRangeIter {
 public:
  using value_type = CellItem;
  using difference_type = std::ptrdiff_t;
  struct Sentinel {};

  CellRangeIter() = default;
  CellRangeIter(const CellStore& store, const core::RangeRef& range);
  CellItem operator*() const noexcept { return {row_, cur_->col, *cur_}; }
  CellRangeIter& operator++() noexcept {
    if (++cur_ == end_) next_row();
    return *this;
  }
  void operator++(int) noexcept { ++*this; }
  friend bool operator==(const CellRangeIter& it, Sentinel) noexcept { return it.cur_ == nullptr; }

  CellRangeIter begin() const noexcept { return *this; }
  Sentinel end() const noexcept { return {}; }

 private:
  const BandSlot* band_ = nullptr;
  const BandSlot* bands_end_ = nullptr;
  std::uint32_t r1_ = 0, r2_ = 0, c1_ = 0, c2_ = 0;
  std::uint64_t pending_ = 0;
  std::uint32_t row_ = 0;
  const CellEntry* cur_ = nullptr;
  const CellEntry* end_ = nullptr;
  void next_row() noexcept;
  bool enter_band() noexcept;
};

inline CellRangeIter cell_store_range_iter(const CellStore& store, const core::RangeRef& range) {
  return CellRangeIter(store, range);
}

}  // namespace vorlane::model
