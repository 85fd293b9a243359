#include "vorlane/model/sheet_names.hpp"

#include <fmt/format.h>

#include "vorlane/core/utf8.hpp"

namespace vorlane::model {

bool names_eq(std::string_view a, std::string_view b) noexcept { return core::utf8::eq_ignore_ascii_case(a, b); }

std::string_view sheet_name_error_text(SheetNameError e) noexcept {
  switch (e) {
    case SheetNameError::Blank:
      return "A sheet name can't be blank.";
    case SheetNameError::TooLong:
      return "A sheet name can't be longer than 31 characters.";
    case SheetNameError::BadCharacter:
      return "A sheet name can't contain any of these characters: : \\ / ? * [ ]";
    case SheetNameError::Apostrophe:
      return "A sheet name can't begin or end with an apostrophe.";
    case SheetNameError::Reserved:
      return "\"History\" is a reserved name.";
    case SheetNameError::Taken:
      return "That name is already taken. Try a different one.";
  }
  return {};
}

std::optional<std::uint64_t> workbook_sheet_index(std::span<const SheetRc> sheets, std::string_view name) noexcept {
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (names_eq(sheets[i]->name, name)) return i;
  return std::nullopt;
}

std::expected<void, SheetNameError> validate_sheet_name(std::span<const SheetRc> sheets, std::string_view name,
                                                        std::optional<std::size_t> own) {
  const std::size_t chars = core::utf8::count_code_points(name);
  if (chars == 0) return std::unexpected(SheetNameError::Blank);
  if (chars > 31) return std::unexpected(SheetNameError::TooLong);
  if (name.find_first_of(":\\/?*[]") != std::string_view::npos) return std::unexpected(SheetNameError::BadCharacter);
  if (name.front() == '\'' || name.back() == '\'') return std::unexpected(SheetNameError::Apostrophe);
  if (names_eq(name, "History")) return std::unexpected(SheetNameError::Reserved);
  if (auto at = workbook_sheet_index(sheets, name); at && (!own || *at != *own))
    return std::unexpected(SheetNameError::Taken);
  return {};
}

std::string sanitize_sheet_name(std::string_view name, std::size_t limit) {
  std::string out;
  std::size_t kept = 0;
  for (std::size_t pos = 0; pos < name.size() && kept < limit;) {
    const std::size_t start = pos;
    const char32_t cp = core::utf8::decode(name, pos);
    switch (cp) {
      case ':': case '\\': case '/': case '?': case '*': case '[': case ']': continue;
      default: break;
    }
    out.append(name.substr(start, pos - start));
    ++kept;
  }
  return out;
}

std::string next_sheet_name(std::span<const SheetRc> sheets) {
  for (std::uint64_t n = 1;; ++n) {
    std::string candidate = fmt::format("Sheet{}", n);
    if (!workbook_sheet_index(sheets, candidate)) return candidate;
  }
}

}  // namespace vorlane::model
