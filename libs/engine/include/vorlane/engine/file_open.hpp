#pragma once
// Bytes to a workbook: the reader chosen by content first and extension second,
// the password flow of encrypted packages, and the steps every opened workbook
// goes through (the sheet name of imported text, row heights).
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/engine/command.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/import_warnings.hpp"

namespace vorlane::engine {

// The first warning of a workbook opened with its password.
inline constexpr std::string_view kPasswordWarning =
    "This workbook was password-protected. Vorlane Redive saves it without the password.";
// The ending the interface looks for to ask for a password and try again.
inline constexpr std::string_view kPasswordPromptEnding = "is password-protected. Enter its password to open it.";

struct OpenedWorkbook {
  model::Workbook workbook;
  xlsx::ImportWarnings warnings;
};

// `name` is the path of a file read from disk or the caller's file name: it
// serves the messages, the extension test and the sheet name of imported text.
std::expected<OpenedWorkbook, CommandError> open_workbook_bytes(std::string_view name, std::string_view bytes,
                                                               std::optional<std::string_view> password);
// The same without decryption or row fitting.
std::expected<OpenedWorkbook, CommandError> read_workbook_bytes(std::string_view name, std::string_view bytes);

// Renames the first sheet after the file: stem cut to 31 characters, characters
// a sheet name cannot hold dropped, apostrophes trimmed; left alone when that
// gives nothing or "History".
void name_imported_sheet(model::Workbook& wb, std::string_view name);
// The notice shown after an open: the first five warnings other than the password
// warning, and how many more there are; none when there is nothing to show.
std::optional<std::string> import_warnings_notice(const xlsx::ImportWarnings& warnings);

// Fits the rows that hold cells, never letting a row end more than half a pixel
// shorter than the file said.
void fit_row_heights_after_open(model::Workbook& wb);

}  // namespace vorlane::engine
