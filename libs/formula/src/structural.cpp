#include "vorlane/formula/structural.hpp"

#include <algorithm>

#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/rewrite.hpp"

namespace vorlane::formula {

namespace {

using core::kMaxCol;
using core::kMaxRow;

constexpr std::uint32_t axis_max(LineAxis axis) { return axis == LineAxis::RowAxis ? kMaxRow : kMaxCol; }

struct Extent {
  std::uint32_t lo;
  std::uint32_t hi;
};

// The rows (RowAxis) or columns (ColumnAxis) that a target spans.
Extent extent_on(const RefTarget& target, LineAxis axis) {
  const bool rows = axis == LineAxis::RowAxis;
  return std::visit(
      [&](const auto& t) -> Extent {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, CellTarget>) {
          std::uint32_t v = rows ? t.cell.row : t.cell.col;
          return {v, v};
        } else if constexpr (std::is_same_v<T, RangeTarget>) {
          std::uint32_t a = rows ? t.start.row : t.start.col;
          std::uint32_t b = rows ? t.end.row : t.end.col;
          return {std::min(a, b), std::max(a, b)};
        } else if constexpr (std::is_same_v<T, RowsTarget>) {
          if (!rows) return {0, kMaxCol};
          return {std::min(t.first, t.last), std::max(t.first, t.last)};
        } else {
          if (rows) return {0, kMaxRow};
          return {std::min(t.first, t.last), std::max(t.first, t.last)};
        }
      },
      target);
}

// Puts the two ends of a span target in order on the edited axis only; the
// "$" flags stay with their ends.
void set_ends(RefTarget& target, LineAxis axis, std::uint32_t lo, std::uint32_t hi) {
  const bool rows = axis == LineAxis::RowAxis;
  std::visit(
      [&](auto& t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, RangeTarget>) {
          (rows ? t.start.row : t.start.col) = lo;
          (rows ? t.end.row : t.end.col) = hi;
        } else if constexpr (std::is_same_v<T, RowsTarget> || std::is_same_v<T, ColsTarget>) {
          t.first = lo;
          t.last = hi;
        }
      },
      target);
}

// Whole rows under a column edit, or whole columns under a row edit, do not move.
bool spans_other_axis(const RefTarget& t, LineAxis axis) {
  return (axis == LineAxis::ColumnAxis && std::holds_alternative<RowsTarget>(t)) ||
         (axis == LineAxis::RowAxis && std::holds_alternative<ColsTarget>(t));
}

// Each edit works on the target in place and returns false when the edit
// removes what the reference points to.

bool insert_lines(RefTarget& t, std::uint32_t at, std::uint32_t n, LineAxis axis) {
  const std::uint64_t max = axis_max(axis);
  if (auto* c = std::get_if<CellTarget>(&t)) {
    std::uint32_t& v = axis == LineAxis::RowAxis ? c->cell.row : c->cell.col;
    if (v >= at) {
      std::uint64_t moved = std::uint64_t(v) + n;
      if (moved > max) return false;
      v = std::uint32_t(moved);
    }
    return true;
  }
  if (spans_other_axis(t, axis)) return true;
  Extent x = extent_on(t, axis);
  std::uint64_t lo = x.lo >= at ? std::uint64_t(x.lo) + n : x.lo;
  std::uint64_t hi = x.hi >= at ? std::uint64_t(x.hi) + n : x.hi;
  hi = std::min(hi, max);  // the end is cut at the sheet's edge
  if (lo > hi) return false;
  set_ends(t, axis, std::uint32_t(lo), std::uint32_t(hi));
  return true;
}

bool delete_lines(RefTarget& t, std::uint32_t at, std::uint32_t n, LineAxis axis) {
  const std::uint32_t e = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(at) + n, 0xFFFFFFFFu));
  if (auto* c = std::get_if<CellTarget>(&t)) {
    std::uint32_t& v = axis == LineAxis::RowAxis ? c->cell.row : c->cell.col;
    if (v < at) return true;
    if (v < e) return false;
    v -= n;
    return true;
  }
  if (spans_other_axis(t, axis)) return true;
  Extent x = extent_on(t, axis);
  if (x.lo >= at && x.hi < e) return false;
  std::uint32_t lo = x.lo < at ? x.lo : x.lo < e ? at : x.lo - n;
  std::uint32_t hi = x.hi < at ? x.hi : x.hi >= e ? x.hi - n : (at == 0 ? 0 : at - 1);
  hi = std::max(hi, lo);
  set_ends(t, axis, lo, hi);
  return true;
}

bool inside(const core::RangeRef& area, const core::RangeRef& block) {
  return area.start.row >= block.start.row && area.end.row <= block.end.row && area.start.col >= block.start.col &&
         area.end.col <= block.end.col;
}

bool add_offset(std::uint32_t& v, std::int64_t d, std::uint32_t max) {
  std::int64_t moved = std::int64_t(v) + d;
  if (moved < 0 || moved > std::int64_t(max)) return false;
  v = std::uint32_t(moved);
  return true;
}

// Moves a target that lies wholly inside the block `from` by the block's offset.
bool move_target(RefTarget& target, const core::RangeRef& from, core::CellRef to) {
  const std::int64_t dr = std::int64_t(to.row) - from.start.row;
  const std::int64_t dc = std::int64_t(to.col) - from.start.col;
  auto cell = [&](CellAddr& a) { return add_offset(a.row, dr, kMaxRow) && add_offset(a.col, dc, kMaxCol); };
  return std::visit(
      [&](auto& t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, CellTarget>) {
          return cell(t.cell);
        } else if constexpr (std::is_same_v<T, RangeTarget>) {
          return cell(t.start) && cell(t.end);
        } else if constexpr (std::is_same_v<T, RowsTarget>) {
          return add_offset(t.first, dr, kMaxRow) && add_offset(t.last, dr, kMaxRow);
        } else {
          return add_offset(t.first, dc, kMaxCol) && add_offset(t.last, dc, kMaxCol);
        }
      },
      target);
}

// Cells inserted or deleted over `range` move the references that lie wholly
// within the band of rows (or columns) that shifts.
bool shift_cells(RefTarget& t, const core::RangeRef& range, LineAxis shift, bool insert) {
  const LineAxis across = shift == LineAxis::ColumnAxis ? LineAxis::RowAxis : LineAxis::ColumnAxis;
  Extent x = extent_on(t, across);
  const std::uint32_t band_lo = across == LineAxis::RowAxis ? range.start.row : range.start.col;
  const std::uint32_t band_hi = across == LineAxis::RowAxis ? range.end.row : range.end.col;
  if (x.lo < band_lo || x.hi > band_hi) return true;
  const std::uint32_t at = shift == LineAxis::ColumnAxis ? range.start.col : range.start.row;
  const std::uint32_t count = std::uint32_t(shift == LineAxis::ColumnAxis ? range.cols() : range.rows());
  return insert ? insert_lines(t, at, count, shift) : delete_lines(t, at, count, shift);
}

bool adjust_in_place(Reference& ref, const SheetEdit& edit) {
  return std::visit(
      [&](const auto& ed) {
        using T = std::decay_t<decltype(ed)>;
        if constexpr (std::is_same_v<T, InsertLines>) {
          return insert_lines(ref.target, ed.at, ed.count, ed.axis);
        } else if constexpr (std::is_same_v<T, DeleteLines>) {
          return delete_lines(ref.target, ed.at, ed.count, ed.axis);
        } else if constexpr (std::is_same_v<T, MoveRange>) {
          return !inside(ref_to_range(ref), ed.from) || move_target(ref.target, ed.from, ed.to);
        } else if constexpr (std::is_same_v<T, InsertCells>) {
          return shift_cells(ref.target, ed.range, ed.shift, true);
        } else if constexpr (std::is_same_v<T, DeleteCells>) {
          return shift_cells(ref.target, ed.range, ed.shift, false);
        } else {
          if (!inside(ref_to_range(ref), ed.from)) return true;
          if (!move_target(ref.target, ed.from, ed.to)) return false;
          ref.sheet = SheetPrefix::one(ed.sheet);
          return true;
        }
      },
      edit);
}

}  // namespace

std::optional<Reference> adjust_ref_for_edit(const Reference& ref, const SheetEdit& edit) {
  Reference out = ref;
  if (!adjust_in_place(out, edit)) return std::nullopt;
  return out;
}

Expr adjust_refs_for_edit(Expr e, std::string_view formula_sheet, std::string_view edited_sheet,
                          const SheetEdit& edit) {
  const bool own_sheet_edited = core::utf8::eq_ignore_ascii_case(formula_sheet, edited_sheet);
  return rewrite_expr(std::move(e), [&](Expr node) {
    auto* r = node.get_if<Expr::Ref>();
    if (!r) return node;
    const bool touched = r->sheet.is_none() ? own_sheet_edited
                                            : r->sheet.is_one() &&
                                                  core::utf8::eq_ignore_ascii_case(r->sheet.name(), edited_sheet);
    if (!touched) return node;
    if (!adjust_in_place(*r, edit)) return Expr::error(core::CellError::Ref);
    return node;
  });
}

}  // namespace vorlane::formula
