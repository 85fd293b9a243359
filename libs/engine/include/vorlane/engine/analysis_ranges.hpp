#pragma once
// Range helpers of the analysis tools that the editing commands share: the
// Ctrl+arrow target, the checked-checkbox test and the trim of whole rows or
// columns to the used area.
#include <cstdint>
#include <span>

#include "vorlane/core/refs.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// Where Ctrl+arrow from `start` lands; dr and dc are -1, 0 or +1. Along a run of
// filled cells it goes to the run's end, otherwise to the next filled cell, and
// to the sheet's edge once it passes the used range. Hidden lines play no part.
core::CellRef jump_target(const model::Sheet& sheet, core::CellRef start, int dr, int dc);

// A stored cell inside one of the ranges (each cut to the used range) holds TRUE
// under the number format "checkbox".
bool ranges_have_checked_checkbox(std::span<const core::RangeRef> ranges, const model::Workbook& wb,
                                  const model::Sheet& sheet);

// Whole columns end at the last used row, whole rows at the last used column;
// without a used area such a range shrinks to its start; other ranges stay.
core::RangeRef trim_to_used_area(const model::Sheet& sheet, const core::RangeRef& range);

}  // namespace vorlane::engine
