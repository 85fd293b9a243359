#pragma once
// Whether a cell formula must be stored as a one-cell dynamic array so that a
// program reading the file evaluates it the way this engine does: it may give
// several values, or an array stands where one value is taken, or it uses "@".
#include <cstdint>

#include "vorlane/model/cell.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::xlsx {

// A formula whose text does not parse gives false. Static: nothing is evaluated.
bool formula_needs_array_form(const model::Workbook& wb, std::size_t sheet, std::uint32_t row, std::uint32_t col,
                              const model::Formula& f);

}  // namespace vorlane::xlsx
