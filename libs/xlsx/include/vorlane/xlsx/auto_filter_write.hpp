#pragma once
// The `autoFilter` element of a worksheet or table part.
#include <span>
#include <string>

#include "vorlane/core/refs.hpp"
#include "vorlane/model/table.hpp"
#include "vorlane/xlsx/styles_write.hpp"

namespace vorlane::xlsx {

// The whole element for the filter range and its criteria, in stored order.
// Colour criteria register the formatting they select in `dxfs`.
std::string write_auto_filter(const core::RangeRef& range, std::span<const model::FilterColumn> criteria,
                              DxfList& dxfs);

}  // namespace vorlane::xlsx
