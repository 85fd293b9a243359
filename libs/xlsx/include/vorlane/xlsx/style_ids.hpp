#pragma once
// Turning the cell formats of a file into style ids of the workbook's style
// table: equal formats share one id, and nothing is added twice.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "vorlane/model/style.hpp"

namespace vorlane::xlsx {

// The style id of each cell format of a styles part, in order. The first
// format is style 0 of the table (the reader built the table from it) and is
// not interned; every other format is.
std::vector<model::StyleId> style_ids_for_cell_formats(std::vector<model::Style> formats, model::StyleTable& table);

// An XLS workbook's number-format codes by format index.
using XlsNumberFormatMap = std::map<std::uint16_t, std::string>;

// The style id of each XLS cell format, from its number-format index alone:
// the default style carrying the format's code (style 0 for General).
std::vector<model::StyleId> style_ids_for_xls_formats(std::span<const std::uint16_t> format_indexes,
                                                      const XlsNumberFormatMap& formats, model::StyleTable& table);

}  // namespace vorlane::xlsx
