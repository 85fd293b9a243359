#pragma once
// Import of delimited text (CSV, TSV, TXT) into a new one-sheet workbook.
#include <cstdint>
#include <string_view>

#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/error.hpp"
#include "vorlane/xlsx/import_warnings.hpp"

namespace vorlane::xlsx {

struct CsvImportOptions {
  std::uint8_t date1904 = 0;      // 1: dates read, and the workbook kept, in the 1904 system
  std::uint8_t parse_values = 1;  // 1: fields read like typed cell input; 0: all text
  std::uint8_t delimiter = 0;     // the character of that number; 0: detect among , ; and tab
  std::uint8_t quote = 0;         // the character of that number; 0: the double quote
};

struct DelimitedImport {
  model::Workbook workbook;
  // Rows or fields that did not fit the grid are reported here.
  ImportWarnings warnings;
};

inline constexpr std::string_view kWarnRowsDropped =
    "the file has more rows than a sheet holds; rows after row 1048576 were not imported";
inline constexpr std::string_view kWarnFieldsDropped =
    "some rows have more fields than a sheet has columns; fields after column XFD were not imported";

// Decodes the bytes (UTF-8 with or without byte-order mark, UTF-16 with one,
// else Windows-1252), splits them into records and fields and stores each
// non-empty field in "Sheet1". Fails only when the delimiter is the quote character.
XlsxResult<DelimitedImport> import_delimited_text(std::string_view bytes, const CsvImportOptions& options);

// The delimiter among comma, semicolon and tab that the first lines of a
// decoded text use most consistently; comma when none is used on every line.
char detect_delimiter(std::string_view text, char32_t quote);

}  // namespace vorlane::xlsx
