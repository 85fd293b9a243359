#pragma once
// Number <-> text conversions without locale: "." is the decimal point, and
// "inf", "nan" and hexadecimal forms are never accepted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::core::numtext {

// Reads [+-]? (digits [. digits*] | . digits) ([eE] [+-]? digits)? and nothing else.
// Overflow gives +/-infinity, underflow a zero or subnormal; the caller decides
// whether a non-finite result is acceptable.
std::optional<double> parse_decimal(std::string_view s) noexcept;
// Same grammar as parse_decimal, but the sign is not allowed.
std::optional<double> parse_unsigned_decimal(std::string_view s) noexcept;

// Reads [+-]? digits as a signed 64-bit integer; overflow gives none.
std::optional<std::int64_t> parse_i64(std::string_view s) noexcept;
// Reads digits only (with an optional leading "+") as an unsigned 64-bit integer.
std::optional<std::uint64_t> parse_u64(std::string_view s) noexcept;

// Fixed notation with exactly `digits` after the point, correctly rounded
// (ties to even on the exact binary value).
std::string format_fixed(double x, int digits);
// Scientific notation "d.ddde[-]x" with `digits` after the point, as to_chars writes it.
std::string format_scientific(double x, int digits);
// The shortest text that reads back as the same double ("0.1", "1e+20").
std::string format_shortest(double x);
// Decimal integer text.
std::string format_int(std::int64_t v);

// Saturating conversions from double: NaN gives 0, values beyond the range give the bound.
std::int64_t saturate_i64(double x) noexcept;
std::int32_t saturate_i32(double x) noexcept;
std::uint32_t saturate_u32(double x) noexcept;

}  // namespace vorlane::core::numtext
