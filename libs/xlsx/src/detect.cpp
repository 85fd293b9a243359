#include "vorlane/xlsx/detect.hpp"

#include <algorithm>

#include "vorlane/xlsx/format_probes.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::size_t kTextSniffBytes = 4096;

unsigned char byte_at(std::string_view s, std::size_t i) noexcept { return static_cast<unsigned char>(s[i]); }

bool is_zip_signature(std::string_view b) noexcept {
  if (b.size() < 4 || b[0] != 'P' || b[1] != 'K') return false;
  const unsigned char c = byte_at(b, 2), d = byte_at(b, 3);
  return (c == 3 && d == 4) || (c == 5 && d == 6) || (c == 7 && d == 8);
}

bool is_compound_signature(std::string_view b) noexcept {
  static constexpr unsigned char kSig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (b.size() < 8) return false;
  for (std::size_t i = 0; i < 8; ++i)
    if (byte_at(b, i) != kSig[i]) return false;
  return true;
}

constexpr bool is_control_byte(unsigned char c) noexcept {
  return c <= 0x08 || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
}

}  // namespace

DetectedKind detect_file_kind(std::string_view bytes) {
  if (is_zip_signature(bytes)) {
    if (is_ods_package(bytes)) return DetectedKind::OdsPackage;
    if (is_xlsb_package(bytes)) return DetectedKind::XlsbPackage;
    return DetectedKind::XlsxPackage;
  }
  if (is_compound_signature(bytes)) {
    if (has_encrypted_package(bytes)) return DetectedKind::EncryptedPackage;
    if (has_workbook_stream(bytes)) return DetectedKind::Xls;
    return DetectedKind::OtherCompoundFile;
  }
  if (bytes.empty()) return DetectedKind::NotSpreadsheet;
  if (bytes.size() >= 2 && ((byte_at(bytes, 0) == 0xFF && byte_at(bytes, 1) == 0xFE) ||
                            (byte_at(bytes, 0) == 0xFE && byte_at(bytes, 1) == 0xFF)))
    return DetectedKind::Text;
  if (bytes.size() >= 3 && byte_at(bytes, 0) == 0xEF && byte_at(bytes, 1) == 0xBB && byte_at(bytes, 2) == 0xBF)
    return DetectedKind::Text;

  const std::string_view head = bytes.substr(0, std::min(bytes.size(), kTextSniffBytes));
  std::size_t controls = 0;
  bool zero = false;
  for (char ch : head) {
    const auto c = static_cast<unsigned char>(ch);
    if (is_control_byte(c)) ++controls;
    if (c == 0) zero = true;
  }
  if (controls * 20 > head.size() || zero) return DetectedKind::NotSpreadsheet;
  return DetectedKind::Text;
}

}  // namespace vorlane::xlsx
