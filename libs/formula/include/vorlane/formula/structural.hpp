#pragma once
// References under structural edits: inserting and deleting rows, columns and
// cells, and moving blocks of cells. Absolute and relative references follow
// the cells alike ("$" marks stay); a reference whose target is removed becomes
// #REF!.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "vorlane/core/refs.hpp"
#include "vorlane/formula/expr.hpp"

namespace vorlane::formula {

// RowAxis: whole rows, cells moving up or down. ColumnAxis: whole columns,
// cells moving left or right.
enum class LineAxis : std::uint8_t { RowAxis, ColumnAxis };

// `count` whole rows or columns inserted before index `at`.
struct InsertLines {
  std::uint32_t at = 0;
  std::uint32_t count = 0;
  LineAxis axis = LineAxis::RowAxis;
};
// The rows or columns `at` to `at + count - 1` deleted.
struct DeleteLines {
  std::uint32_t at = 0;
  std::uint32_t count = 0;
  LineAxis axis = LineAxis::RowAxis;
};
// The block `from` (normalised) moved so that its top-left corner lands on `to`.
struct MoveRange {
  core::RangeRef from;
  core::CellRef to;
};
// New cells over `range`; the cells there and beyond move right (ColumnAxis) or down (RowAxis).
struct InsertCells {
  core::RangeRef range;
  LineAxis shift = LineAxis::RowAxis;
};
// The cells of `range` deleted; the cells beyond move left (ColumnAxis) or up (RowAxis).
struct DeleteCells {
  core::RangeRef range;
  LineAxis shift = LineAxis::RowAxis;
};
// The block `from` moved to the sheet named `sheet`, its top-left corner on `to`.
struct MoveRangeToSheet {
  std::string sheet;
  core::RangeRef from;
  core::CellRef to;
};

using SheetEdit = std::variant<InsertLines, DeleteLines, MoveRange, InsertCells, DeleteCells, MoveRangeToSheet>;

// The reference after the edit, or none when the edit removes what it points to.
// The sheet part is kept, except that a block moved to another sheet takes that sheet.
std::optional<Reference> adjust_ref_for_edit(const Reference& ref, const SheetEdit& edit);

// Adjusts the references of a formula that lives on `formula_sheet` for an edit
// of `edited_sheet` (names compared ignoring ASCII case): references without a
// sheet when the two are the same sheet, and one-sheet references to the edited
// sheet. 3-D references, names and structured references are left alone.
Expr adjust_refs_for_edit(Expr e, std::string_view formula_sheet, std::string_view edited_sheet,
                          const SheetEdit& edit);

}  // namespace vorlane::formula
