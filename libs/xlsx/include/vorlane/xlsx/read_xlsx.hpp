#pragma once
// Reading an XLSX or XLSM package into a Workbook, with the warnings the user
// sees about what could not be carried over.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/error.hpp"
#include "vorlane/xlsx/import_warnings.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

struct XlsxRead {
  model::Workbook workbook;
  ImportWarnings warnings;
};

// The whole file in memory; single-threaded.
XlsxResult<XlsxRead> read_xlsx(std::string_view bytes);

// The name a worksheet is added under: forbidden characters dropped, at most 31
// characters, "Sheet{entry + 1}" for a blank name, made unique with " (2)", " (3)"...
std::string unique_sheet_name(std::string_view name, std::span<const model::SheetRc> sheets, std::size_t entry);

// The first range of a print-area name's text, its sheet prefix dropped.
std::optional<core::RangeRef> parse_print_area(std::string_view text);

using LinePair = std::pair<std::uint32_t, std::uint32_t>;
// The rows and columns of a print-titles name's text (0-based first and last).
std::pair<std::optional<LinePair>, std::optional<LinePair>> parse_print_titles(std::string_view text);

// The text of the first child with that name, or the empty text.
std::string child_text(const XmlElement& e, std::string_view name);

// Chart names ("_xlchart." defined names): lower-cased name and model formula text.
using ChartNames = std::vector<std::pair<std::string, std::string>>;
// Replaces a chart series reference that is a chart name by that name's formula.
void replace_chart_name_ref(const ChartNames& names, std::string& reference);

}  // namespace vorlane::xlsx
