#pragma once
// The names that the styles part gives the model's style enumerations, both
// ways: the writer spells a value, the reader recognises a name (exactly, byte
// for byte; an unrecognised name gives none and the reader falls back).
#include <optional>
#include <string_view>

#include "vorlane/model/style.hpp"

namespace vorlane::xlsx {

// "none", "solid", "mediumGray", ... "lightTrellis".
std::string_view pattern_type_name(model::PatternType p) noexcept;
std::optional<model::PatternType> pattern_type_from_name(std::string_view name) noexcept;

// "none", "thin", "medium", ... "slantDashDot".
std::string_view border_style_name(model::BorderStyle s) noexcept;
std::optional<model::BorderStyle> border_style_from_name(std::string_view name) noexcept;

// "general", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed".
std::string_view halign_name(model::HAlign h) noexcept;
std::optional<model::HAlign> halign_from_name(std::string_view name) noexcept;

// "top", "center", "bottom", "justify", "distributed".
std::string_view valign_name(model::VAlign v) noexcept;
std::optional<model::VAlign> valign_from_name(std::string_view name) noexcept;

// "none", "single", "double", "singleAccounting", "doubleAccounting".
std::string_view underline_name(model::Underline u) noexcept;
std::optional<model::Underline> underline_from_name(std::string_view name) noexcept;

// "baseline", "superscript", "subscript".
std::string_view vert_align_name(model::VertAlign v) noexcept;
std::optional<model::VertAlign> vert_align_from_name(std::string_view name) noexcept;

}  // namespace vorlane::xlsx
