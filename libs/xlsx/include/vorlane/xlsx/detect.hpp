#pragma once
// Classification of a file's bytes before any reader runs.
#include <cstdint>
#include <string_view>

namespace vorlane::xlsx {

enum class DetectedKind : std::uint8_t {
  XlsxPackage,        // a ZIP package that is neither ODS nor XLSB: read as XLSX or XLSM
  XlsbPackage,        // a ZIP package whose office document is a binary workbook
  OdsPackage,         // a ZIP package of an OpenDocument spreadsheet
  Text,               // a byte-order mark, or text-like leading bytes
  EncryptedPackage,   // a compound file holding an encrypted OOXML package
  Xls,                // a compound file holding a BIFF workbook stream
  OtherCompoundFile,  // any other compound file
  NotSpreadsheet,     // empty, or binary data of no known kind
};

// Looks at signatures and at most the first 4,096 bytes, opening packages and
// compound files only far enough to tell their kinds apart. Never fails.
DetectedKind detect_file_kind(std::string_view bytes);

}  // namespace vorlane::xlsx
