#include "vorlane/xlsx/number_formats.hpp"

#include <array>

namespace vorlane::xlsx {

namespace {

constexpr std::array<BuiltinNumberFormat, 36> kBuiltins{{
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {5, R"x("$"#,##0_);\("$"#,##0\))x"},
    {6, R"x("$"#,##0_);[Red]\("$"#,##0\))x"},
    {7, R"x("$"#,##0.00_);\("$"#,##0.00\))x"},
    {8, R"x("$"#,##0.00_);[Red]\("$"#,##0.00\))x"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/??"},
    {14, "m/d/yyyy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yyyy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {41, R"x(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))x"},
    {42, R"x(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))x"},
    {43, R"x(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))x"},
    {44, R"x(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))x"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
}};

}  // namespace

std::span<const BuiltinNumberFormat> builtin_number_formats() noexcept { return kBuiltins; }

std::optional<std::string_view> builtin_number_format(std::uint32_t id) noexcept {
  if (id <= 22) return kBuiltins[id].code;
  if (id >= 37 && id <= 49) return kBuiltins[id - 37 + 23].code;
  return std::nullopt;
}

std::optional<std::uint32_t> builtin_number_format_id(std::string_view code) noexcept {
  for (const auto& f : kBuiltins) {
    // The currency formats are written as custom codes, so their ids are never reused.
    if (f.id >= 5 && f.id <= 8) continue;
    if (f.code == code) return f.id;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> number_format_id(const std::map<std::string, std::uint32_t, std::less<>>& custom,
                                              std::string_view code) {
  if (auto id = builtin_number_format_id(code)) return id;
  if (auto it = custom.find(code); it != custom.end()) return it->second;
  return std::nullopt;
}

}  // namespace vorlane::xlsx
