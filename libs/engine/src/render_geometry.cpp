#include "vorlane/engine/render_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlane::engine {

std::vector<PointF> ellipse_outline_points(float left, float top, float width, float height, std::uint32_t first,
                                           std::uint32_t last) {
  std::vector<PointF> out;
  if (first >= last) return out;
  out.reserve(last - first);
  const float cx = left + width * 0.5f;
  const float cy = top + height * 0.5f;
  for (std::uint32_t i = first; i < last; ++i) {
    const float theta = (float(i) / float(kEllipsePoints)) * (2.0f * std::numbers::pi_v<float>);
    out.push_back({cx + std::cos(theta) * width * 0.5f, cy + std::sin(theta) * height * 0.5f});
  }
  return out;
}

std::vector<std::pair<bool, double>> sparkline_points(const core::Value& data, std::size_t limit) {
  std::vector<std::pair<bool, double>> out;
  auto add = [&](const core::Value& v) {
    out.emplace_back(v.is_number(), v.is_number() ? v.as_number() : 0.0);
  };
  if (data.is_array()) {
    const auto& elems = data.as_array().data;
    const std::size_t n = std::min(limit, elems.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) add(elems[i]);
  } else if (limit > 0) {
    add(data);
  }
  return out;
}

}  // namespace vorlane::engine
