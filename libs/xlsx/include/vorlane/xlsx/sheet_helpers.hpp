#pragma once
// Sheet-name comparison as SpreadsheetML does it, and the one-byte error codes
// of the binary workbook formats.
#include <cstdint>
#include <span>
#include <string_view>

#include "vorlane/core/value.hpp"
#include "vorlane/model/sheet.hpp"

namespace vorlane::xlsx {

// True when a sheet's name equals the candidate after both are cut to their
// first 31 characters and compared ignoring ASCII case.
bool sheet_name_in_use(std::span<const model::SheetRc> sheets, std::string_view candidate);

// The cell error of a BIFF error byte; unknown bytes read as #N/A.
core::CellError biff_error_code(std::uint8_t code) noexcept;

}  // namespace vorlane::xlsx
