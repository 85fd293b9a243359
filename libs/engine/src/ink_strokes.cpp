#include "vorlane/engine/ink_strokes.hpp"

#include <cmath>

#include <fmt/format.h>

namespace vorlane::engine {

bool stroke_near_point(std::span<const StrokePoint> stroke, float px, float py, float width, float height) {
  // fmin and fmax skip a NaN operand, so a missing side never poisons the threshold.
  const float threshold = 0.15f * std::fmax(std::fmin(width, height), 8.0f);
  for (const StrokePoint& p : stroke) {
    const float dx = p.x - px;
    const float dy = p.y - py;
    if (std::sqrt(dx * dx + dy * dy) < threshold) return true;
  }
  return false;
}

std::vector<std::string> stroke_point_texts(std::span<const StrokePointD> points, double x0, double y0) {
  std::vector<std::string> out;
  out.reserve(points.size());
  for (const StrokePointD& p : points) out.push_back(fmt::format("{:.1f},{:.1f}", p.x - x0, p.y - y0));
  return out;
}

}  // namespace vorlane::engine
