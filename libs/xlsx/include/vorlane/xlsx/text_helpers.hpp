#pragma once
// Small text helpers shared by the workbook readers and writers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::xlsx {

// The text without the "{" and "}" characters at either end ("{{a}b}}" gives "a}b").
std::string_view trim_braces(std::string_view s) noexcept;

// Hexadecimal with an optional "+"; leading zeros beyond eight digits are fine
// as long as the value fits in 32 bits.
std::optional<std::uint32_t> parse_hex_u32(std::string_view s) noexcept;

// The text without its "$" characters.
std::string strip_dollar_signs(std::string_view s);

// Appends Windows-1252 bytes as UTF-8, one character per byte. No byte is
// invalid: the five bytes the code page leaves undefined become the C1
// controls of the same number.
void decode_windows_1252(std::string_view bytes, std::string& out);

// A path segment for a relative link: ASCII other than letters, digits and
// ! $ & ' ( ) + , - . ; = @ _ ~ as "%XX"; characters beyond ASCII kept.
std::string escape_path_segment(std::string_view segment);

// Each segment beside its escaped form, in order.
std::vector<std::pair<std::string, std::string>> path_segments_with_escapes(const std::vector<std::string>& segments);

}  // namespace vorlane::xlsx
