#pragma once
// Rows grow to fit a larger font, wrapped text or line breaks, and return to the
// default height when they no longer need it. Sizes set by hand are kept.
#include <cstdint>

#include "vorlane/model/cell.hpp"
#include "vorlane/model/style.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// The tallest fitted row: 409.5 points.
inline constexpr double kMaxFittedRowHeight = 546;

bool cell_affects_row_height(const model::Cell& cell, const model::StyleTable& styles);
void autofit_row_height(model::Workbook& wb, std::uint64_t sheet, std::uint32_t row);

}  // namespace vorlane::engine
