#pragma once
// Writing a workbook as an XLSX, XLSM, XLTX or XLTM package: the checks, the
// assembly of every part into one archive, and the workbook-level parts.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/error.hpp"
#include "vorlane/xlsx/package_writer.hpp"

namespace vorlane::xlsx {

// The archive bytes of the whole package, or the reason it cannot be written.
// The workbook is only read; nothing is written to disk.
XlsxResult<std::string> write_xlsx(const model::Workbook& wb, XlsxPackageKind kind);

// The checks made before anything is built: at least one sheet, no picture
// cell with a formula, and sheet names that a spreadsheet program accepts.
XlsxResult<void> check_workbook_for_xlsx(const model::Workbook& wb);

// ------------------------------------------------------------ package level

// Parts go into the archive after "[Content_Types].xml" in this order:
// "_rels/.rels", "docProps/..." parts, "xl/workbook.xml", its relationships,
// then everything else in the order added.
bool part_write_order_less(std::string_view a, std::string_view b) noexcept;

std::string content_types_xml(const PackageWriter& w);

// ------------------------------------------------------------ workbook part

// "$A$1:$D$20", "$B:$D", "$2:$3", "$C$5", or the whole sheet in full form.
std::string absolute_range_text(const core::RangeRef& r);

// The sheet chosen as the active tab: the workbook's when it exists and is
// visible, else the first visible sheet, else the first sheet.
std::size_t effective_active_sheet(const model::Workbook& wb) noexcept;

// The content of `definedNames`: the workbook's names, hidden chart names,
// then the print areas and print titles of the sheets.
std::string defined_names_text(const model::Workbook& wb, std::span<const std::string> chart_ex_formulas);

// "xl/workbook.xml" around the `sheets` entries and the defined-names text.
std::string workbook_part_xml(const model::Workbook& wb, std::string_view sheets, std::size_t active_tab,
                              std::string_view defined_names, bool full_calc_on_load);

// ------------------------------------------------------------ workbook-level parts

std::string core_properties_xml(const model::DocProps& props);
std::string app_properties_xml(const model::DocProps& props);
std::string shared_strings_xml(const PackageWriter& w);
std::string persons_xml(std::span<const std::string> persons);
// "{00000000-0000-4000-8002-" + 12 hex digits of n + "}".
std::string person_id(std::uint64_t n);
// The fixed metadata part that declares the dynamic-array cell property.
std::string_view dynamic_array_metadata_xml() noexcept;
// The fixed feature property bag part that check-box cell formats refer to.
std::string_view feature_property_bag_xml() noexcept;

}  // namespace vorlane::xlsx
