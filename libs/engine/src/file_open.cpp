#include "vorlane/engine/file_open.hpp"

#include <fmt/format.h>

#include "pending_formats.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/file_io.hpp"
#include "vorlane/engine/row_height.hpp"
#include "vorlane/xlsx/csv_import.hpp"
#include "vorlane/xlsx/detect.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"

namespace vorlane::engine {
namespace {

using xlsx::DetectedKind;

CommandError failed(std::string text) { return CommandError::failed(std::move(text)); }

std::expected<OpenedWorkbook, CommandError> opened_or(xlsx::XlsxResult<OpenedWorkbook> r, std::string_view verb,
                                                      std::string_view name) {
  if (!r) return std::unexpected(failed(fmt::format("We can't {} '{}': {}", verb, name, r.error().text())));
  return std::move(*r);
}

CommandError encryption_message(const pending::EncryptionError& e, std::string_view name) {
  switch (e.kind) {
    case pending::EncryptionErrorKind::WrongPassword:
      return failed("The password is incorrect. Check that Caps Lock is off and try again.");
    case pending::EncryptionErrorKind::Unsupported:
      return failed(fmt::format(
          "'{}' uses {} encryption, which Vorlane Redive can't open yet. Remove the password in Excel and try again.",
          name, e.text));
    case pending::EncryptionErrorKind::Damaged: break;
  }
  return failed(fmt::format("We can't open '{}': the encrypted file is damaged ({}).", name, e.text));
}

xlsx::XlsxResult<OpenedWorkbook> read_package(std::string_view bytes) {
  auto r = xlsx::read_xlsx(bytes);
  if (!r) return xlsx::xlsx_fail(std::move(r.error()));
  return OpenedWorkbook{std::move(r->workbook), std::move(r->warnings)};
}

std::expected<OpenedWorkbook, CommandError> import_text(std::string_view name, std::string_view bytes,
                                                        std::uint8_t delimiter) {
  // Typed values, the 1900 date system and the double quote, as a spreadsheet opens text.
  xlsx::CsvImportOptions options;
  options.date1904 = 0;
  options.parse_values = 1;
  options.delimiter = delimiter;
  options.quote = '"';
  auto r = xlsx::import_delimited_text(bytes, options);
  if (!r) return std::unexpected(failed(r.error().text()));
  name_imported_sheet(r->workbook, name);
  return OpenedWorkbook{std::move(r->workbook), std::move(r->warnings)};
}

std::expected<OpenedWorkbook, CommandError> read_then_fit(std::string_view name, std::string_view bytes) {
  auto r = read_workbook_bytes(name, bytes);
  if (r) fit_row_heights_after_open(r->workbook);
  return r;
}

}  // namespace

std::expected<OpenedWorkbook, CommandError> read_workbook_bytes(std::string_view name, std::string_view bytes) {
  const std::optional<FileFormat> f = format_from_extension(name);
  // Content decides for packages and compound files; the extension only for the rest.
  switch (xlsx::detect_file_kind(bytes)) {
    case DetectedKind::XlsxPackage: return opened_or(read_package(bytes), "open", name);
    case DetectedKind::Xls: return opened_or(pending::read_xls(bytes), "open", name);
    case DetectedKind::OdsPackage: return opened_or(pending::read_ods(bytes), "import", name);
    case DetectedKind::XlsbPackage: return opened_or(pending::read_xlsb(bytes), "import", name);
    case DetectedKind::OtherCompoundFile:
      return std::unexpected(failed(fmt::format(
          "'{}' is a legacy binary file but not an Excel workbook (no workbook stream). Vorlane Redive can't open it.",
          name)));
    case DetectedKind::Text:
      if (f == FileFormat::Xlsx) return import_text(name, bytes, 0);  // text that merely carries an .xlsx name
      break;
    case DetectedKind::EncryptedPackage:
    case DetectedKind::NotSpreadsheet: break;
  }
  if (f == FileFormat::Ods) return opened_or(pending::read_ods(bytes), "import", name);
  if (f == FileFormat::Xlsb) return opened_or(pending::read_xlsb(bytes), "import", name);
  if (f == FileFormat::Xlsx) return opened_or(read_package(bytes), "open", name);
  if (f == FileFormat::Json) {
    auto wb = pending::parse_workbook_json(bytes);
    if (!wb) return std::unexpected(failed(fmt::format("not a Vorlane Redive JSON workbook: {}", wb.error())));
    // The file does not hold the style lookup index, and a book needs at least one sheet.
    model::style_table_rebuild_index(wb->styles);
    if (wb->sheets.empty()) *wb = model::workbook_new();
    return OpenedWorkbook{std::move(*wb), {}};
  }
  return import_text(name, bytes, f == FileFormat::Tsv ? '\t' : 0);
}

std::expected<OpenedWorkbook, CommandError> open_workbook_bytes(std::string_view name, std::string_view bytes,
                                                               std::optional<std::string_view> password) {
  if (xlsx::detect_file_kind(bytes) != DetectedKind::EncryptedPackage) return read_then_fit(name, bytes);
  if (!password) {
    if (auto inspected = pending::inspect_encryption_info(bytes); !inspected)
      return std::unexpected(encryption_message(inspected.error(), name));
    return std::unexpected(failed(fmt::format("'{}' {}", name, kPasswordPromptEnding)));
  }
  auto plain = pending::decrypt_package(bytes, *password);
  if (!plain) return std::unexpected(encryption_message(plain.error(), name));
  if (xlsx::detect_file_kind(*plain) == DetectedKind::EncryptedPackage)
    return std::unexpected(failed(
        fmt::format("We can't open '{}': the encrypted file is damaged (it holds another encrypted file).", name)));
  auto r = read_then_fit(name, *plain);
  if (!r) return r;
  xlsx::ImportWarnings warnings;
  xlsx::push_warning(warnings, kPasswordWarning);
  for (const std::string& w : r->warnings) xlsx::push_warning(warnings, w);
  r->warnings = std::move(warnings);
  return r;
}

void name_imported_sheet(model::Workbook& wb, std::string_view name) {
  std::string_view stem = path_file_name(name);
  if (stem == "..") stem = {};
  if (file_name_extension(stem)) stem = stem.substr(0, stem.rfind('.'));
  std::string candidate;
  if (stem.empty() || !core::utf8::is_valid(stem)) {
    candidate = "Sheet1";
  } else {
    std::size_t count = 0;
    for (core::utf8::CodePoints cps(stem); !cps.done() && count < 31; ++count) {
      const char32_t c = cps.next();
      switch (c) {
        case '*': case '/': case ':': case '?': case '[': case '\\': case ']': break;
        default: core::utf8::append(candidate, c);
      }
    }
  }
  std::string_view result = candidate;
  while (result.starts_with('\'')) result.remove_prefix(1);
  while (result.ends_with('\'')) result.remove_suffix(1);
  // "History" is reserved by spreadsheet programs for the change history.
  if (result.empty() || core::utf8::eq_ignore_ascii_case(result, "history") || wb.sheets.empty()) return;
  model::sheet_make_mut(wb.sheets[0]).name = std::string(result);
}

std::optional<std::string> import_warnings_notice(const xlsx::ImportWarnings& warnings) {
  constexpr std::size_t kShown = 5;
  std::string text;
  std::size_t count = 0;
  for (const std::string& w : warnings) {
    if (w == kPasswordWarning) continue;
    if (count < kShown) {
      if (count) text += "\n\n";
      text += w;
    }
    ++count;
  }
  if (count == 0) return std::nullopt;
  if (count > kShown) text += fmt::format("\n\n{} additional import warnings.", count - kShown);
  return text;
}

void fit_row_heights_after_open(model::Workbook& wb) {
  std::vector<std::uint32_t> rows;
  for (std::uint64_t s = 0; s < wb.sheets.size(); ++s) {
    rows.clear();
    for (const model::BandSlot& slot : wb.sheets[s]->cells.bands()) {
      for (std::uint64_t mask = slot.band->row_mask(); mask; mask &= mask - 1)
        rows.push_back(slot.number * model::kBandRows + std::uint32_t(std::countr_zero(mask)));
    }
    for (const std::uint32_t r : rows) {
      std::optional<float> before;
      if (const auto it = wb.sheets[s]->rows.find(r); it != wb.sheets[s]->rows.end()) before = it->second.size;
      autofit_row_height(wb, s, r);
      if (!before) continue;
      // Fitting may make a row taller than the file said, never visibly shorter.
      const model::Sheet& sheet = *wb.sheets[s];
      const auto it = sheet.rows.find(r);
      if (it == sheet.rows.end() || !it->second.size || *it->second.size < *before - 0.5f)
        model::sheet_make_mut(wb.sheets[s]).rows[r].size = *before;
    }
  }
}

}  // namespace vorlane::engine
