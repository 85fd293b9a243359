#pragma once
// ISO 8601 date-time texts as SpreadsheetML stores them (cells of type "d",
// date items of pivot caches).
#include <optional>
#include <string_view>

namespace vorlane::xlsx {

// The date serial of "YYYY-MM-DD", "YYYY-MM-DDThh:mm:ss", "hh:mm" and the like,
// trailing "Z" ignored, a positive zone offset dropped; none when it does not read.
std::optional<double> parse_iso_datetime(std::string_view text, bool date1904);

}  // namespace vorlane::xlsx
