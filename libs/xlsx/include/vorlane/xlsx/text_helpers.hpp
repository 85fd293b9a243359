#pragma once
// Small text helpers shared by the workbook readers.
#include <string>
#include <string_view>

namespace vorlane::xlsx {

// The text without the "{" and "}" characters at either end ("{{a}b}}" gives "a}b").
std::string_view trim_braces(std::string_view s) noexcept;

// The text without its "$" characters.
std::string strip_dollar_signs(std::string_view s);

}  // namespace vorlane::xlsx
