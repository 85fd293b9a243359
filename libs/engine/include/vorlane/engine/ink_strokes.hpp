#pragma once
// Ink strokes: the nearness test that turns a stroke into a shape, and the
// point texts a stroke is stored with.
#include <span>
#include <string>
#include <vector>

namespace vorlane::engine {

struct StrokePoint {
  float x = 0;
  float y = 0;
};

// True when some point of the stroke lies strictly closer to (px, py) than
// 0.15 x max(min(width, height), 8); a NaN side leaves the other to count.
bool stroke_near_point(std::span<const StrokePoint> stroke, float px, float py, float width, float height);

struct StrokePointD {
  double x = 0;
  double y = 0;
};

// "x,y" per point relative to the origin, one decimal each ("12.3,5.0").
std::vector<std::string> stroke_point_texts(std::span<const StrokePointD> points, double x0, double y0);

}  // namespace vorlane::engine
