#include "vorlane/engine/file_save.hpp"

#include <fmt/format.h>

#include "pending_formats.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/delimited_export.hpp"
#include "vorlane/engine/file_io.hpp"
#include "vorlane/engine/html_export.hpp"
#include "vorlane/xlsx/package_writer.hpp"
#include "vorlane/xlsx/xlsx_writer.hpp"

namespace vorlane::engine {
namespace {

std::expected<std::string, CommandError> refuse(std::string_view text) {
  return std::unexpected(CommandError::failed(std::string(text)));
}

std::expected<std::string, CommandError> active_sheet_delimited(const model::Workbook& wb, std::uint8_t delimiter) {
  if (wb.active_sheet >= wb.sheets.size()) return std::string();
  return export_delimited(wb, *wb.sheets[wb.active_sheet], delimiter);
}

}  // namespace

std::expected<std::string, CommandError> encode_workbook(const model::Workbook& wb, std::string_view path,
                                                         FileFormat format) {
  switch (format) {
    case FileFormat::Xls:
      return refuse(
          "Excel 97-2003 (.xls) is supported for import only. Save as .xlsx or another supported export format.");
    case FileFormat::Xlsb:
      return refuse("XLSB is supported for data import only. Save as .xlsx or another supported export format.");
    case FileFormat::Ods:
      return refuse("ODS is supported for data import only. Save as .xlsx or another supported export format.");
    case FileFormat::Csv: return active_sheet_delimited(wb, wb.csv_delimiter.value_or(','));
    case FileFormat::Tsv: return active_sheet_delimited(wb, '\t');
    case FileFormat::Json: {
      auto r = pending::serialize_workbook_pretty(wb);
      if (r) return std::move(*r);
      if (r.error().position)
        return refuse(fmt::format("{} at line {} column {}", r.error().text, r.error().position->first,
                                  r.error().position->second));
      return refuse(r.error().text);
    }
    case FileFormat::Html: return export_html_page(wb, wb.active_sheet);
    case FileFormat::Xlsx: {
      auto r = xlsx::write_xlsx(wb, xlsx::package_kind_from_path(path));
      if (!r) return refuse(r.error().text());
      return std::move(*r);
    }
  }
  return refuse("unknown file format");
}

std::expected<std::string, CommandError> encode_by_extension(const model::Workbook& wb, std::string_view path) {
  if (const auto format = format_from_extension(path)) return encode_workbook(wb, path, *format);
  std::string_view shown = path_file_name(path);
  if (shown.empty() || !core::utf8::is_valid(shown)) shown = path;
  return refuse(fmt::format("{}: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.", shown));
}

}  // namespace vorlane::engine
