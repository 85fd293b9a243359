#include "vorlane/xlsx/style_names.hpp"

#include <array>
#include <cstddef>

namespace vorlane::xlsx {

namespace {

// Names in the order of the enumeration's variants.
constexpr std::array<std::string_view, 19> kPatterns{
    "none",        "solid",          "mediumGray",    "darkGray",        "lightGray",
    "gray125",     "gray0625",       "darkHorizontal", "darkVertical",   "darkDown",
    "darkUp",      "darkGrid",       "darkTrellis",   "lightHorizontal", "lightVertical",
    "lightDown",   "lightUp",        "lightGrid",     "lightTrellis",
};
constexpr std::array<std::string_view, 14> kBorderStyles{
    "none",   "thin",         "medium",   "thick",         "dashed",     "dotted",           "double",
    "hair",   "mediumDashed", "dashDot",  "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot",
};
constexpr std::array<std::string_view, 8> kHAligns{
    "general", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed",
};
constexpr std::array<std::string_view, 5> kVAligns{"top", "center", "bottom", "justify", "distributed"};
constexpr std::array<std::string_view, 5> kUnderlines{"none", "single", "double", "singleAccounting",
                                                      "doubleAccounting"};
constexpr std::array<std::string_view, 3> kVertAligns{"baseline", "superscript", "subscript"};

template <class E, std::size_t N>
std::string_view name_of(const std::array<std::string_view, N>& names, E v) noexcept {
  const auto i = static_cast<std::size_t>(v);
  return i < N ? names[i] : names[0];
}

template <class E, std::size_t N>
std::optional<E> from_name(const std::array<std::string_view, N>& names, std::string_view name) noexcept {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view pattern_type_name(model::PatternType p) noexcept { return name_of(kPatterns, p); }
std::optional<model::PatternType> pattern_type_from_name(std::string_view name) noexcept {
  return from_name<model::PatternType>(kPatterns, name);
}

std::string_view border_style_name(model::BorderStyle s) noexcept { return name_of(kBorderStyles, s); }
std::optional<model::BorderStyle> border_style_from_name(std::string_view name) noexcept {
  return from_name<model::BorderStyle>(kBorderStyles, name);
}

std::string_view halign_name(model::HAlign h) noexcept { return name_of(kHAligns, h); }
std::optional<model::HAlign> halign_from_name(std::string_view name) noexcept {
  return from_name<model::HAlign>(kHAligns, name);
}

std::string_view valign_name(model::VAlign v) noexcept { return name_of(kVAligns, v); }
std::optional<model::VAlign> valign_from_name(std::string_view name) noexcept {
  return from_name<model::VAlign>(kVAligns, name);
}

std::string_view underline_name(model::Underline u) noexcept { return name_of(kUnderlines, u); }
std::optional<model::Underline> underline_from_name(std::string_view name) noexcept {
  return from_name<model::Underline>(kUnderlines, name);
}

std::string_view vert_align_name(model::VertAlign v) noexcept { return name_of(kVertAligns, v); }
std::optional<model::VertAlign> vert_align_from_name(std::string_view name) noexcept {
  return from_name<model::VertAlign>(kVertAligns, name);
}

}  // namespace vorlane::xlsx
