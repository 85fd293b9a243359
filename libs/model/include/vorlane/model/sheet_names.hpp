#pragma once
// Rules for sheet names, the default name of a new sheet, and lookup by name.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vorlane/model/sheet.hpp"

namespace vorlane::model {

enum class SheetNameError : std::uint8_t { Blank, TooLong, BadCharacter, Apostrophe, Reserved, Taken };

// The message shown to the user for a refused name.
std::string_view sheet_name_error_text(SheetNameError e) noexcept;

// `own`: the index of the sheet being renamed, which may keep its name or change its case.
std::expected<void, SheetNameError> validate_sheet_name(std::span<const SheetRc> sheets, std::string_view name,
                                                        std::optional<std::size_t> own = std::nullopt);
// "SheetN" for the smallest N that no sheet has.
std::string next_sheet_name(std::span<const SheetRc> sheets);
std::optional<std::uint64_t> workbook_sheet_index(std::span<const SheetRc> sheets, std::string_view name) noexcept;

// Drops the characters a sheet name may not hold (: \ / ? * [ ]) and keeps at
// most `limit` characters; used when names come from imported files.
std::string sanitize_sheet_name(std::string_view name, std::size_t limit);

// Names of sheets, defined names, tables and columns compare ignoring ASCII case only.
bool names_eq(std::string_view a, std::string_view b) noexcept;

}  // namespace vorlane::model
