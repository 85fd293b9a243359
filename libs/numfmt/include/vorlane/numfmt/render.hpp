#pragma once
// Rendering values with compiled number formats: the front door for the grid, exports,
// printing, charts and the TEXT worksheet function.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/core/value.hpp"
#include "vorlane/numfmt/format.hpp"

namespace vorlane::numfmt {

// A value rendered with a format: the text plus the hints a painter needs.
struct FormattedValue {
  std::string text;
  std::optional<char32_t> fill;  // the section's first "*x" character, repeated to fill the cell
  std::size_t fill_position = 0; // byte offset in text where the fill goes
  FormatColour colour;           // the chosen section's colour; none for General and plain values
  bool is_number = false;        // rendered from a finite number (numbers align right)

  friend bool operator==(const FormattedValue&, const FormattedValue&) = default;
};

// Output of one section renderer.
struct SectionText {
  std::string text;
  std::optional<char32_t> fill;
  std::size_t fill_position = 0;
  bool zero = false;  // every digit shown is "0" (a sign would be misleading)
};

struct RenderedNumber {
  FormattedValue value;
  bool overflow = false;  // a date/time section could not show the value ("########")
};

FormattedValue format_value(const core::Value& value, const NumberFormat& format, bool date1904);
// The TEXT worksheet function: #VALUE! for codes of 256 characters or more, nested arrays and
// dates out of range; #NUM! for non-finite numbers; error values pass through.
std::expected<std::string, core::CellError> format_value_with_code(const core::Value& value, std::string_view code,
                                                                   bool date1904);

RenderedNumber render_number(const NumberFormat& format, double x, bool date1904);
SectionText render_text_section(const FormatSection& section, std::string_view text);
SectionText render_general_section(const FormatSection& section, double x, std::size_t width);
// Inserts text at the front, moving the fill position along.
void prepend_text(FormattedValue& v, std::string_view text);

// A Number section with a non-negative finite x; the sign is the caller's business.
SectionText render_number_section(const FormatSection& section, double x);

// A DateTime section with a serial x; none when the serial is out of range.
std::optional<SectionText> render_date_section(const FormatSection& section, double x, bool date1904);
// Decimal text of v, zero-padded to min(count, 20) digits when count is 2 or more.
std::string format_padded_integer(std::int64_t v, std::uint32_t count);

// General display of x within `width` characters (the sign counts); none when it cannot fit.
std::optional<std::string> format_general_number(double x, std::size_t width);

}  // namespace vorlane::numfmt
