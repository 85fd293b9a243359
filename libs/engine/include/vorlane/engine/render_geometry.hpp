#pragma once
// Point lists the page renderer draws: the outline of an ellipse shape and the
// points of a sparkline.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "vorlane/core/value.hpp"

namespace vorlane::engine {

struct PointF {
  float x = 0;
  float y = 0;
};

// How many points the renderer outlines an ellipse with.
inline constexpr std::uint32_t kEllipsePoints = 72;

// Points i in [first, last) of the ellipse inscribed in the box, at angle
// i / 72 of a turn, starting at its right-most point; single precision.
std::vector<PointF> ellipse_outline_points(float left, float top, float width, float height, std::uint32_t first,
                                           std::uint32_t last);

// How many sparkline points the renderer reads.
inline constexpr std::size_t kSparklinePointLimit = 10'000;

// (is a number, the number) per element of the data value (an array's
// elements in stored order, else the value itself), at most `limit`; an
// element that is no number is a gap.
std::vector<std::pair<bool, double>> sparkline_points(const core::Value& data,
                                                      std::size_t limit = kSparklinePointLimit);

}  // namespace vorlane::engine
