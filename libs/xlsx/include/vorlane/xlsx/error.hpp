#pragma once
// The one failure type of the workbook-file layer: every reader and writer of a
// workbook file returns its result or an XlsxError, whose display text users see.
#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace vorlane::xlsx {

enum class XlsxErrorKind : unsigned char {
  Zip,       // the bytes are not a readable ZIP archive, or a part cannot be read from it
  Xml,       // a part was read but is not well-formed XML
  Invalid,   // well-formed, but not what the format requires
  TooLarge,  // a size or count limit was passed
};

struct XlsxError {
  XlsxErrorKind kind = XlsxErrorKind::Invalid;
  std::string detail;

  static XlsxError zip(std::string d) { return {XlsxErrorKind::Zip, std::move(d)}; }
  static XlsxError xml(std::string d) { return {XlsxErrorKind::Xml, std::move(d)}; }
  static XlsxError invalid(std::string d) { return {XlsxErrorKind::Invalid, std::move(d)}; }
  static XlsxError too_large(std::string d) { return {XlsxErrorKind::TooLarge, std::move(d)}; }

  // The user-facing text: the kind's fixed prefix followed by the detail as stored.
  std::string text() const;

  friend bool operator==(const XlsxError&, const XlsxError&) = default;
};

template <class T>
using XlsxResult = std::expected<T, XlsxError>;

inline std::unexpected<XlsxError> xlsx_fail(XlsxError e) { return std::unexpected<XlsxError>(std::move(e)); }

// The error of the XLSB record readers: Invalid, detail "XLSB: " + message.
XlsxError xlsb_error(std::string_view message);

}  // namespace vorlane::xlsx
