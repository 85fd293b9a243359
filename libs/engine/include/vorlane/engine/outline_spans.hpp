#pragma once
// Which outline groups a selected span of rows or columns acts on: first the
// groups that cover it, else the groups whose summary line lies in it.
#include <cstdint>
#include <limits>

#include "vorlane/model/geometry.hpp"

namespace vorlane::engine {

// An inclusive span of selected lines.
struct LineSpan {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// The group's lines reach over the whole span.
constexpr bool outline_group_covers_span(LineSpan span, const model::OutlineGroup& group) noexcept {
  return group.start <= span.begin && group.end >= span.end;
}

// The summary line (the one after the group) lies in the span.
constexpr bool outline_summary_in_span(LineSpan span, const model::OutlineGroup& group) noexcept {
  const std::uint32_t summary =
      group.end == std::numeric_limits<std::uint32_t>::max() ? group.end : group.end + 1;
  return span.begin <= summary && summary <= span.end;
}

}  // namespace vorlane::engine
