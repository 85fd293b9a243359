#pragma once
// Texts the chart commands fall back on.
#include <string_view>

namespace vorlane::engine {

// The title an axis gets when one is added without text.
constexpr std::string_view default_axis_title() noexcept { return "Axis Title"; }

}  // namespace vorlane::engine
