#pragma once
// The sheet-level filter (outside tables) read from a worksheet part, and the
// protection, editable ranges and filter written back after the cells.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "vorlane/model/sheet.hpp"
#include "vorlane/xlsx/import_warnings.hpp"
#include "vorlane/xlsx/styles_write.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

// The filter range and the criteria of its columns; none without a readable
// `ref`. Colour criteria look their colour up in the differential formats.
std::optional<model::AutoFilter> read_sheet_autofilter(const XmlElement& e, std::span<const model::Style> dxfs,
                                                       ImportWarnings& warnings);

// `sheetProtection`, when the sheet is protected.
void write_sheet_protection(std::string& out, const model::Sheet& sheet);
// `protectedRanges`, for the editable ranges that have cells.
void write_protected_ranges(std::string& out, const model::Sheet& sheet);
// The sheet's `autoFilter`, unless it shares a cell with a table, whose part carries it.
void write_sheet_level_autofilter(std::string& out, const model::Sheet& sheet, DxfList& dxfs);
// Whether the sheet's filter goes into its worksheet part: readers such as
// LibreOffice also want the hidden name of the filtered range then.
bool sheet_autofilter_is_written(const model::Sheet& sheet) noexcept;

// The three in the order the worksheet part holds them.
inline void write_sheet_protection_and_filter(std::string& out, const model::Sheet& sheet, DxfList& dxfs) {
  write_sheet_protection(out, sheet);
  write_protected_ranges(out, sheet);
  write_sheet_level_autofilter(out, sheet, dxfs);
}

}  // namespace vorlane::xlsx
