#pragma once
// Reading of typed cell input with English conventions, and the number
// formats inferred from how a number was written.
#include <optional>
#include <string_view>

#include "vorlane/core/datetime_text.hpp"
#include "vorlane/core/value.hpp"

namespace vorlane::core {

// The formats typed input can infer; every inferred format is one of these texts.
inline constexpr std::string_view kFormatThousands = "#,##0";
inline constexpr std::string_view kFormatThousandsDecimal = "#,##0.00";
inline constexpr std::string_view kFormatScientific = "0.00E+00";
inline constexpr std::string_view kFormatPercent = "0%";
inline constexpr std::string_view kFormatPercentDecimal = "0.00%";
inline constexpr std::string_view kFormatCurrency = "\"$\"#,##0";
inline constexpr std::string_view kFormatCurrencyDecimal = "\"$\"#,##0.00";
inline constexpr std::string_view kFormatFraction = "# ?/?";
inline constexpr std::string_view kFormatTime = "h:mm";
inline constexpr std::string_view kFormatTimeAmPm = "h:mm AM/PM";
inline constexpr std::string_view kFormatTimeSeconds = "h:mm:ss";
inline constexpr std::string_view kFormatTimeSecondsAmPm = "h:mm:ss AM/PM";
inline constexpr std::string_view kFormatElapsedTime = "[h]:mm:ss";
inline constexpr std::string_view kFormatDateTime = "m/d/yyyy h:mm";
// The date formats (kFormatIsoDate ...) are in datetime_text.hpp.

struct TypedNumber {
  double value = 0;
  std::optional<std::string_view> format;  // one of the static inferred format texts
  friend bool operator==(const TypedNumber&, const TypedNumber&) = default;
};

struct TypedInput {
  Value value;
  std::optional<std::string_view> format;
};

// What a typed text becomes: Empty, a Text after a leading apostrophe, a Bool,
// an Error literal, a Number (with the format its writing suggests) or a Text.
TypedInput parse_typed_input(std::string_view text, bool date1904);
// A number read from `text` (already trimmed by the caller): plain, grouped,
// percent, currency, parenthesised, fraction, time, date, or date and time.
std::optional<TypedNumber> parse_typed_number(std::string_view text, bool date1904) noexcept;
// parse_typed_number without the format, quicker for plain decimals ("-12.5").
std::optional<double> parse_typed_number_value(std::string_view text, bool date1904) noexcept;
// The text trimmed and read as a number in the 1900 date system, the format dropped.
std::optional<double> parse_number_text(std::string_view text) noexcept;
bool has_decimal_point(std::string_view text) noexcept;

}  // namespace vorlane::core
