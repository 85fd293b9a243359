#include "vorlane/xlsx/error.hpp"

namespace vorlane::xlsx {

std::string XlsxError::text() const {
  std::string_view prefix;
  switch (kind) {
    case XlsxErrorKind::Zip: prefix = "the file is not a valid zip package: "; break;
    case XlsxErrorKind::Xml: prefix = "the file contains invalid XML: "; break;
    case XlsxErrorKind::Invalid: prefix = "the file is not a valid spreadsheet: "; break;
    case XlsxErrorKind::TooLarge: prefix = "the file is too large: "; break;
  }
  std::string out;
  out.reserve(prefix.size() + detail.size());
  out.append(prefix).append(detail);
  return out;
}

XlsxError xlsb_error(std::string_view message) {
  std::string d = "XLSB: ";
  d.append(message);
  return XlsxError::invalid(std::move(d));
}

}  // namespace vorlane::xlsx
