#include "vorlane/model/cell_store.hpp"

#include <iterator>
#include <utility>

namespace vorlane::model {

using core::kColCount;
using core::kMaxRow;
using core::kRowCount;
using Row = Band::Row;

namespace {

template <class R>
auto first_col_at_least(R& r, std::uint32_t c) noexcept -> decltype(r.begin()) {
  if (r.empty() || r.front().col >= c) return r.begin();
  // Rows are often dense: the column's distance from the first one is its position.
  const std::size_t guess = c - r.front().col;
  if (guess < r.size() && r[guess].col == c) return r.begin() + std::ptrdiff_t(guess);
  return std::lower_bound(r.begin(), r.end(), c, [](const CellEntry& e, std::uint32_t x) { return e.col < x; });
}
Row::iterator first_col_above(Row& r, std::uint32_t c) noexcept {
  return std::upper_bound(r.begin(), r.end(), c, [](std::uint32_t x, const CellEntry& e) { return x < e.col; });
}

// True when the row holds a cell with from <= col <= to.
bool row_has_cols(const Row& r, std::uint32_t from, std::uint32_t to) noexcept {
  if (r.back().col < from || r.front().col > to) return false;
  auto it = first_col_at_least(r, from);
  return it != r.end() && it->col <= to;
}

// Puts an entry into a sorted row; a cell already at its column is replaced.
// Returns true when a cell was replaced.
bool insert_entry(Row& r, CellEntry&& e) {
  if (r.empty() || r.back().col < e.col) {
    r.push_back(std::move(e));
    return false;
  }
  auto it = first_col_at_least(r, e.col);
  if (it != r.end() && it->col == e.col) {
    static_cast<Cell&>(*it) = std::move(static_cast<Cell&>(e));
    return true;
  }
  r.insert(it, std::move(e));
  return false;
}

// Moves the cells of one row with from <= col <= to by n columns. Returns how
// many cells left the store (fell off the sheet or were landed on).
std::uint64_t shift_row_cols(Row& r, std::uint32_t from, std::uint32_t to, std::int64_t n) {
  auto lo = first_col_at_least(r, from);
  auto hi = first_col_above(r, to);
  if (lo >= hi) return 0;
  if (n > 0) {
    // Order is kept, and targets past `to` fall off the sheet, so this works in place.
    auto cut = hi;
    for (auto e = lo; e != hi; ++e) {
      const std::uint64_t nc = std::uint64_t(e->col) + std::uint64_t(n);
      if (nc >= kColCount) {
        cut = e;
        break;
      }
      e->col = std::uint32_t(nc);
    }
    const auto dropped = std::uint64_t(hi - cut);
    r.erase(cut, hi);
    return dropped;
  }
  Row moved(std::make_move_iterator(lo), std::make_move_iterator(hi));
  r.erase(lo, hi);
  std::uint64_t dropped = 0;
  for (CellEntry& m : moved) {
    const std::int64_t nc = std::int64_t(m.col) + n;
    if (nc < 0) {
      ++dropped;
      continue;
    }
    m.col = std::uint32_t(nc);
    if (insert_entry(r, std::move(m))) ++dropped;
  }
  return dropped;
}

}  // namespace

// ---------------------------------------------------------------- band

const CellEntry* Band::find(std::uint32_t offset, std::uint32_t col) const noexcept {
  const Row* r = row(offset);
  if (!r) return nullptr;
  auto it = first_col_at_least(*r, col);
  return it != r->end() && it->col == col ? &*it : nullptr;
}

std::uint64_t Band::cell_count() const noexcept {
  std::uint64_t n = 0;
  for (const Row& r : rows_) n += r.size();
  return n;
}

Row& Band::ensure_row(std::uint32_t offset) {
  const std::size_t s = slot_of(offset);
  if (!has_row(offset)) {
    rows_.emplace(rows_.begin() + std::ptrdiff_t(s));
    mask_ |= std::uint64_t(1) << offset;
  }
  return rows_[s];
}

void Band::erase_row(std::uint32_t offset) {
  if (!has_row(offset)) return;
  rows_.erase(rows_.begin() + std::ptrdiff_t(slot_of(offset)));
  mask_ &= ~(std::uint64_t(1) << offset);
}

// ---------------------------------------------------------------- store

std::size_t CellStore::lower_slot(std::uint32_t number) const noexcept {
  const std::size_t n = bands_.size();
  if (n == 0 || number > bands_.back().number) return n;
  const std::uint32_t first = bands_.front().number;
  if (number <= first) return 0;
  // Dense sheets have consecutive band numbers: try the direct position first.
  const std::size_t guess = number - first;
  if (guess < n && bands_[guess].number == number) return guess;
  return std::size_t(std::lower_bound(bands_.begin(), bands_.end(), number,
                                      [](const BandSlot& s, std::uint32_t k) { return s.number < k; }) -
                     bands_.begin());
}

std::size_t CellStore::slot_index(std::uint32_t number) const noexcept {
  const std::size_t i = lower_slot(number);
  return i < bands_.size() && bands_[i].number == number ? i : npos;
}

const BandSlot* CellStore::find_band(std::uint32_t number) const noexcept {
  const std::size_t i = slot_index(number);
  return i == npos ? nullptr : &bands_[i];
}

Band& CellStore::band_for_write(std::uint32_t number) {
  std::size_t i = lower_slot(number);
  if (i == bands_.size() || bands_[i].number != number)
    bands_.insert(bands_.begin() + std::ptrdiff_t(i), BandSlot{number, core::make_rc<Band>()});
  return bands_[i].band.make_mut();
}

void CellStore::place_row(std::uint64_t row, Row&& cells) {
  Band& b = band_for_write(std::uint32_t(row / kBandRows));
  const auto off = std::uint32_t(row % kBandRows);
  if (!b.has_row(off)) {
    b.ensure_row(off) = std::move(cells);
    return;
  }
  Row& dst = *b.row_mut(off);
  for (CellEntry& e : cells)
    if (insert_entry(dst, std::move(e))) --len_;
}

const Cell* cell_store_get(const CellStore& store, std::uint32_t row, std::uint32_t col) noexcept {
  const BandSlot* slot = store.find_band(row / kBandRows);
  return slot ? slot->band->find(row % kBandRows, col) : nullptr;
}

bool cell_store_has_content(const CellStore& store, std::uint32_t row, std::uint32_t col) noexcept {
  const Cell* c = cell_store_get(store, row, col);
  return c && c->has_content();
}

Cell* cell_store_get_mut(CellStore& store, std::uint32_t row, std::uint32_t col) {
  const std::size_t i = store.slot_index(row / kBandRows);
  if (i == CellStore::npos) return nullptr;
  const auto off = row % kBandRows;
  const CellEntry* found = store.bands_[i].band->find(off, col);
  if (!found) return nullptr;  // a miss never copies a shared band
  const Row& r = *store.bands_[i].band->row(off);
  const auto idx = std::size_t(found - r.data());
  Band& b = store.bands_[i].band.make_mut();
  return &(*b.row_mut(off))[idx];
}

void cell_store_set(CellStore& store, std::uint32_t row, std::uint32_t col, Cell cell) {
  if (cell.is_empty()) {
    cell_store_remove(store, row, col);
    return;
  }
  Band& b = store.band_for_write(row / kBandRows);
  if (!insert_entry(b.ensure_row(row % kBandRows), CellEntry{std::move(cell), col})) ++store.len_;
}

std::optional<Cell> cell_store_remove(CellStore& store, std::uint32_t row, std::uint32_t col) {
  const std::size_t i = store.slot_index(row / kBandRows);
  if (i == CellStore::npos) return std::nullopt;
  const auto off = row % kBandRows;
  const CellEntry* found = store.bands_[i].band->find(off, col);
  if (!found) return std::nullopt;
  const auto idx = std::ptrdiff_t(found - store.bands_[i].band->row(off)->data());
  Band& b = store.bands_[i].band.make_mut();
  Row& r = *b.row_mut(off);
  Cell out = std::move(static_cast<Cell&>(r[std::size_t(idx)]));
  r.erase(r.begin() + idx);
  if (r.empty()) b.erase_row(off);
  if (b.empty()) store.bands_.erase(store.bands_.begin() + std::ptrdiff_t(i));
  --store.len_;
  return out;
}

std::span<const CellEntry> cell_store_row_cells(const CellStore& store, std::uint32_t row, std::uint32_t first,
                                                std::uint32_t last) noexcept {
  const BandSlot* slot = store.find_band(row / kBandRows);
  if (!slot || first > last) return {};
  const Row* r = slot->band->row(row % kBandRows);
  if (!r) return {};
  auto lo = first_col_at_least(*r, first);
  auto hi = std::upper_bound(lo, r->end(), last, [](std::uint32_t x, const CellEntry& e) { return x < e.col; });
  return {r->data() + (lo - r->begin()), std::size_t(hi - lo)};
}

std::vector<PlacedCell> cell_store_take_range(CellStore& store, const core::RangeRef& range) {
  std::vector<PlacedCell> out;
  const std::uint32_t r1 = range.start.row, r2 = range.end.row, c1 = range.start.col, c2 = range.end.col;
  if (r1 > r2 || c1 > c2) return out;
  const std::uint32_t k1 = r1 / kBandRows, k2 = r2 / kBandRows;
  for (std::size_t i = store.lower_slot(k1); i < store.bands_.size() && store.bands_[i].number <= k2;) {
    BandSlot& slot = store.bands_[i];
    const std::uint32_t lo = slot.number == k1 ? r1 % kBandRows : 0;
    const std::uint32_t hi = slot.number == k2 ? r2 % kBandRows : kBandRows - 1;
    const std::uint64_t want = slot.band->row_mask() & detail::bit_span(lo, hi);
    bool touch = false;
    for (std::uint64_t m = want; m && !touch; m &= m - 1)
      touch = row_has_cols(*slot.band->row(std::uint32_t(std::countr_zero(m))), c1, c2);
    if (!touch) {
      ++i;
      continue;
    }
    Band& b = slot.band.make_mut();
    for (std::uint64_t m = want; m; m &= m - 1) {
      const auto off = std::uint32_t(std::countr_zero(m));
      Row& r = *b.row_mut(off);
      auto first = first_col_at_least(r, c1);
      auto last = first_col_above(r, c2);
      const std::uint32_t row = slot.number * kBandRows + off;
      for (auto e = first; e < last; ++e) out.push_back(PlacedCell{row, e->col, std::move(static_cast<Cell&>(*e))});
      if (first < last) store.len_ -= std::uint64_t(last - first);
      r.erase(first, last);
      if (r.empty()) b.erase_row(off);
    }
    if (b.empty())
      store.bands_.erase(store.bands_.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
  return out;
}

std::optional<core::RangeRef> cell_store_bounds(const CellStore& store) noexcept {
  auto bands = store.bands();
  if (bands.empty()) return std::nullopt;
  core::RangeRef r;
  r.start.row = bands.front().number * kBandRows + std::uint32_t(std::countr_zero(bands.front().band->row_mask()));
  r.end.row = bands.back().number * kBandRows + 63u - std::uint32_t(std::countl_zero(bands.back().band->row_mask()));
  r.start.col = ~std::uint32_t(0);
  r.end.col = 0;
  for (const BandSlot& slot : bands) {
    for (const Row& row : slot.band->rows()) {
      r.start.col = std::min(r.start.col, row.front().col);
      r.end.col = std::max(r.end.col, row.back().col);
    }
  }
  return r;
}

// ---------------------------------------------------------------- shifts

void cell_store_shift_rows(CellStore& store, std::uint32_t at, std::int64_t n) {
  if (n == 0 || store.bands_.empty()) return;
  const std::uint32_t k0 = at / kBandRows, off0 = at % kBandRows;
  std::size_t i = store.lower_slot(k0);
  if (i == store.bands_.size()) return;

  // Whole rows move as units: take them out in ascending order, then put them back.
  std::vector<std::pair<std::uint64_t, Row>> moved;
  if (store.bands_[i].number == k0 && off0 != 0) {
    BandRc& handle = store.bands_[i].band;
    std::uint64_t take = handle->row_mask() & detail::bit_span(off0, kBandRows - 1);
    if (take) {
      Band& b = handle.make_mut();
      for (; take; take &= take - 1) {
        const auto off = std::uint32_t(std::countr_zero(take));
        moved.emplace_back(std::uint64_t(k0) * kBandRows + off, std::move(*b.row_mut(off)));
        b.erase_row(off);
      }
    }
    if (handle->empty())
      store.bands_.erase(store.bands_.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
  for (std::size_t j = i; j < store.bands_.size(); ++j) {
    BandSlot& slot = store.bands_[j];
    std::uint64_t mask = slot.band->row_mask();
    std::vector<Row> rows;
    if (slot.band.unique())
      rows = slot.band.make_mut().take_rows();
    else
      rows.assign(slot.band->rows().begin(), slot.band->rows().end());  // the snapshot keeps its band
    for (Row& r : rows) {
      moved.emplace_back(std::uint64_t(slot.number) * kBandRows + std::uint64_t(std::countr_zero(mask)), std::move(r));
      mask &= mask - 1;
    }
  }
  store.bands_.erase(store.bands_.begin() + std::ptrdiff_t(i), store.bands_.end());

  for (auto& [row, cells] : moved) {
    const bool off_sheet = n > 0 ? (n >= std::int64_t(kRowCount) || row + std::uint64_t(n) >= kRowCount)
                                 : std::int64_t(row) + n < 0;
    if (off_sheet) {
      store.len_ -= cells.size();
      continue;
    }
    store.place_row(std::uint64_t(std::int64_t(row) + n), std::move(cells));
  }
}

void CellStore::shift_cols_in(std::uint32_t first_row, std::uint32_t last_row, std::uint32_t from,
                              std::uint32_t to, std::int64_t n) {
  if (n == 0 || first_row > last_row || from > to) return;
  const std::uint32_t k1 = first_row / kBandRows, k2 = last_row / kBandRows;
  for (std::size_t i = lower_slot(k1); i < bands_.size() && bands_[i].number <= k2;) {
    BandSlot& slot = bands_[i];
    const std::uint32_t lo = slot.number == k1 ? first_row % kBandRows : 0;
    const std::uint32_t hi = slot.number == k2 ? last_row % kBandRows : kBandRows - 1;
    const std::uint64_t want = slot.band->row_mask() & detail::bit_span(lo, hi);
    bool touch = false;
    for (std::uint64_t m = want; m && !touch; m &= m - 1)
      touch = row_has_cols(*slot.band->row(std::uint32_t(std::countr_zero(m))), from, to);
    if (!touch) {
      ++i;
      continue;
    }
    Band& b = slot.band.make_mut();
    for (std::uint64_t m = want; m; m &= m - 1) {
      const auto off = std::uint32_t(std::countr_zero(m));
      Row& r = *b.row_mut(off);
      len_ -= shift_row_cols(r, from, to, n);
      if (r.empty()) b.erase_row(off);
    }
    if (b.empty())
      bands_.erase(bands_.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

void cell_store_shift_cols(CellStore& store, std::uint32_t at, std::int64_t n) {
  store.shift_cols_in(0, ~std::uint32_t(0), at, ~std::uint32_t(0), n);
}

void cell_store_shift_cols_in_rows(CellStore& store, std::uint32_t a, std::uint32_t b, std::uint32_t at,
                                   std::int64_t n) {
  store.shift_cols_in(std::min(a, b), std::max(a, b), std::min(at, core::kMaxCol), core::kMaxCol, n);
}

void cell_store_shift_rows_in_cols(CellStore& store, std::uint32_t a, std::uint32_t b, std::uint32_t at,
                                   std::int64_t n) {
  if (n == 0) return;
  const core::RangeRef area{{std::min(at, kMaxRow), std::min(a, b)}, {kMaxRow, std::max(a, b)}};
  // Everything that moves is out of the store before anything lands.
  std::vector<PlacedCell> moving = cell_store_take_range(store, area);
  for (PlacedCell& p : moving) {
    const std::int64_t nr = n >= std::int64_t(kRowCount) ? std::int64_t(kRowCount) : std::int64_t(p.row) + n;
    if (nr < 0 || nr >= std::int64_t(kRowCount)) continue;
    cell_store_set(store, std::uint32_t(nr), p.col, std::move(p.cell));
  }
}

// ---------------------------------------------------------------- range iteration

CellRangeIter::CellRangeIter(const CellStore& store, const core::RangeRef& range)
    : r1_(range.start.row), r2_(range.end.row), c1_(range.start.col), c2_(range.end.col) {
  if (r1_ > r2_ || c1_ > c2_) return;
  auto bands = store.bands();
  bands_end_ = bands.data() + bands.size();
  band_ = std::lower_bound(bands.data(), bands_end_, r1_ / kBandRows,
                           [](const BandSlot& s, std::uint32_t k) { return s.number < k; });
  if (enter_band()) next_row();
}

bool CellRangeIter::enter_band() noexcept {
  for (; band_ != bands_end_ && band_->number <= r2_ / kBandRows; ++band_) {
    const std::uint32_t lo = band_->number == r1_ / kBandRows ? r1_ % kBandRows : 0;
    const std::uint32_t hi = band_->number == r2_ / kBandRows ? r2_ % kBandRows : kBandRows - 1;
    pending_ = band_->band->row_mask() & detail::bit_span(lo, hi);
    if (pending_) return true;
  }
  cur_ = nullptr;
  return false;
}

void CellRangeIter::next_row() noexcept {
  for (;;) {
    while (pending_) {
      const auto off = std::uint32_t(std::countr_zero(pending_));
      pending_ &= pending_ - 1;
      const Row& r = *band_->band->row(off);
      auto lo = first_col_at_least(r, c1_);
      auto hi = std::upper_bound(lo, r.end(), c2_, [](std::uint32_t x, const CellEntry& e) { return x < e.col; });
      if (lo != hi) {
        row_ = band_->number * kBandRows + off;
        cur_ = r.data() + (lo - r.begin());
        end_ = r.data() + (hi - r.begin());
        return;
      }
    }
    ++band_;
    if (!enter_band()) return;
  }
}

}  // namespace vorlane::model
