#pragma once
// The built-in number formats of SpreadsheetML (ids 0-22 and 37-49).
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane::xlsx {

struct BuiltinNumberFormat {
  std::uint32_t id;
  std::string_view code;
};

// The 36 built-in formats in id order.
std::span<const BuiltinNumberFormat> builtin_number_formats() noexcept;

// The code of a built-in id, or none for any other id.
std::optional<std::string_view> builtin_number_format(std::uint32_t id) noexcept;

// The built-in id written for a code that is byte for byte a built-in code;
// never one of the currency ids 5-8, whose codes are written as custom formats.
std::optional<std::uint32_t> builtin_number_format_id(std::string_view code) noexcept;

// The id for a format code: an exact built-in match (the currency ids 5-8 are
// never chosen), else the custom map's id, else none.
std::optional<std::uint32_t> number_format_id(const std::map<std::string, std::uint32_t, std::less<>>& custom,
                                              std::string_view code);

}  // namespace vorlane::xlsx
