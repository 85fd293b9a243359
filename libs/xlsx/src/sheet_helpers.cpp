#include "vorlane/xlsx/sheet_helpers.hpp"

#include "vorlane/core/utf8.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::size_t kSheetNameChars = 31;

std::string_view first_chars(std::string_view s, std::size_t n) noexcept {
  return s.substr(0, core::utf8::offset_of_code_point(s, n));
}

}  // namespace

bool sheet_name_in_use(std::span<const model::SheetRc> sheets, std::string_view candidate) {
  const std::string_view want = first_chars(candidate, kSheetNameChars);
  for (const auto& sheet : sheets)
    if (core::utf8::eq_ignore_ascii_case(first_chars(sheet->name, kSheetNameChars), want)) return true;
  return false;
}

core::CellError biff_error_code(std::uint8_t code) noexcept {
  switch (code) {
    case 0x00: return core::CellError::Null;
    case 0x07: return core::CellError::Div0;
    case 0x0F: return core::CellError::Value;
    case 0x17: return core::CellError::Ref;
    case 0x1D: return core::CellError::Name;
    case 0x24: return core::CellError::Num;
    case 0x2B: return core::CellError::GettingData;
    default: return core::CellError::NA;
  }
}

}  // namespace vorlane::xlsx
