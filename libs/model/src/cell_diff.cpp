#include <vector>

#include "vorlane/model/cell_store.hpp"

namespace vorlane::model {

namespace {

// Compares one band of each store (either may be missing). Positions of the
// first pass (cells of a) come first, then those found only in b.
void diff_band(std::uint32_t number, const Band* a, const Band* b, std::vector<core::CellRef>& out) {
  static const Band kNone;
  const Band& x = a ? *a : kNone;
  const Band& y = b ? *b : kNone;
  std::vector<core::CellRef> only_b;
  const std::uint64_t both = x.row_mask() | y.row_mask();
  for (std::uint64_t m = both; m; m &= m - 1) {
    const auto off = std::uint32_t(std::countr_zero(m));
    const std::uint32_t row = number * kBandRows + off;
    static const Band::Row kNoRow;
    const Band::Row& rx = x.has_row(off) ? *x.row(off) : kNoRow;
    const Band::Row& ry = y.has_row(off) ? *y.row(off) : kNoRow;
    auto i = rx.begin();
    auto j = ry.begin();
    while (i != rx.end() || j != ry.end()) {
      if (j == ry.end() || (i != rx.end() && i->col < j->col)) {
        out.push_back({row, i->col});
        ++i;
      } else if (i == rx.end() || j->col < i->col) {
        only_b.push_back({row, j->col});
        ++j;
      } else {
        if (!cell_eq(*i, *j)) out.push_back({row, i->col});
        ++i;
        ++j;
      }
    }
  }
  out.insert(out.end(), only_b.begin(), only_b.end());
}

}  // namespace

std::vector<core::CellRef> cell_store_diff(const CellStore& a, const CellStore& b) {
  std::vector<core::CellRef> out;
  auto ba = a.bands();
  auto bb = b.bands();
  std::size_t i = 0, j = 0;
  while (i < ba.size() || j < bb.size()) {
    if (j == bb.size() || (i < ba.size() && ba[i].number < bb[j].number)) {
      diff_band(ba[i].number, ba[i].band.get(), nullptr, out);
      ++i;
    } else if (i == ba.size() || bb[j].number < ba[i].number) {
      diff_band(bb[j].number, nullptr, bb[j].band.get(), out);
      ++j;
    } else {
      // The same shared band: nothing in it can differ.
      if (!ba[i].band.ptr_eq(bb[j].band)) diff_band(ba[i].number, ba[i].band.get(), bb[j].band.get(), out);
      ++i;
      ++j;
    }
  }
  return out;
}

}  // namespace vorlane::model
