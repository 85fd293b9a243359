#pragma once
// Yes-or-no probes that tell the package and compound-file formats apart.
// Every failure inside a probe is a "no".
#include <string_view>

namespace vorlane::xlsx {

// A ZIP archive of at most 200,000 entries with an entry "mimetype" of exactly
// the 46 bytes "application/vnd.oasis.opendocument.spreadsheet".
bool is_ods_package(std::string_view bytes);

// A package whose root relationships hold exactly one internal officeDocument
// relationship, whose target has the binary-workbook content type.
bool is_xlsb_package(std::string_view bytes);

// A compound file holding the streams of an encrypted OOXML package.
bool has_encrypted_package(std::string_view bytes);

// A compound file with a "Workbook" or "Book" stream.
bool has_workbook_stream(std::string_view bytes);

}  // namespace vorlane::xlsx
