#include "pending_formats.hpp"

namespace vorlane::engine::pending {

xlsx::XlsxResult<OpenedWorkbook> read_xls(std::string_view) {
  return xlsx::xlsx_fail(xlsx::XlsxError::invalid("Excel 97-2003 (.xls) workbooks can't be read yet"));
}
xlsx::XlsxResult<OpenedWorkbook> read_xlsb(std::string_view) {
  return xlsx::xlsx_fail(xlsx::XlsxError::invalid("XLSB workbooks can't be read yet"));
}
xlsx::XlsxResult<OpenedWorkbook> read_ods(std::string_view) {
  return xlsx::xlsx_fail(xlsx::XlsxError::invalid("ODS spreadsheets can't be read yet"));
}
std::expected<void, EncryptionError> inspect_encryption_info(std::string_view) {
  return std::unexpected(EncryptionError{EncryptionErrorKind::Unsupported, "password"});
}
std::expected<std::string, EncryptionError> decrypt_package(std::string_view, std::string_view) {
  return std::unexpected(EncryptionError{EncryptionErrorKind::Unsupported, "password"});
}

std::expected<model::Workbook, std::string> parse_workbook_json(std::string_view) {
  return std::unexpected(std::string("JSON workbook files can't be read yet"));
}
std::expected<std::string, JsonWriteError> serialize_workbook_pretty(const model::Workbook&) {
  return std::unexpected(JsonWriteError{"JSON workbook files can't be written yet", std::nullopt});
}

std::optional<model::Workbook> build_sample_workbook(std::string_view) { return std::nullopt; }
std::string sample_title(std::string_view name) { return std::string(name); }

}  // namespace vorlane::engine::pending
