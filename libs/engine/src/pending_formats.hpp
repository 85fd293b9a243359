#pragma once
// Readers and writers that other parts of the system will provide. Each entry
// has the shape of the real operation so that the callers stay as they are
// when it arrives; until then it answers with a plain refusal.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/engine/file_open.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/error.hpp"

namespace vorlane::engine::pending {

xlsx::XlsxResult<OpenedWorkbook> read_xls(std::string_view bytes);
xlsx::XlsxResult<OpenedWorkbook> read_xlsb(std::string_view bytes);
xlsx::XlsxResult<OpenedWorkbook> read_ods(std::string_view bytes);

enum class EncryptionErrorKind : std::uint8_t { WrongPassword, Unsupported, Damaged };
struct EncryptionError {
  EncryptionErrorKind kind = EncryptionErrorKind::Damaged;
  std::string text;  // the encryption's description (Unsupported) or the detail (Damaged)
};
// Success when the package's encryption can be opened with a password.
std::expected<void, EncryptionError> inspect_encryption_info(std::string_view bytes);
std::expected<std::string, EncryptionError> decrypt_package(std::string_view bytes, std::string_view password);

// The JSON workbook file. Errors are display texts; a writer error may carry its position.
std::expected<model::Workbook, std::string> parse_workbook_json(std::string_view bytes);
struct JsonWriteError {
  std::string text;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> position;  // line, column
};
std::expected<std::string, JsonWriteError> serialize_workbook_pretty(const model::Workbook& wb);

// The demonstration workbooks and their titles.
std::optional<model::Workbook> build_sample_workbook(std::string_view name);
std::string sample_title(std::string_view name);

}  // namespace vorlane::engine::pending
