#include "vorlane/engine/object_anchors.hpp"

#include <limits>
#include <optional>

#include "vorlane/model/geometry.hpp"

namespace vorlane::engine {

namespace {

constexpr std::uint32_t kRows = 1'048'576;
constexpr std::uint32_t kCols = 16'384;

// A size that is negative or undefined spans nothing.
double extent(float size) { return size > 0 ? double(size) : 0.0; }

// Where a line index goes under the edit; none where the caller's replacement
// applies (inside a deleted band, or pushed past the largest index).
std::optional<std::uint32_t> shifted_index(std::uint32_t i, const LineEdit& edit) {
  if (i < edit.first) return i;
  if (edit.insert) {
    const std::uint64_t moved = std::uint64_t(i) + edit.count;
    if (moved > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return std::uint32_t(moved);
  }
  if (std::uint64_t(i) < std::uint64_t(edit.first) + edit.count) return std::nullopt;
  return i - edit.count;
}

std::vector<model::Anchor> shifted_anchors(const model::Sheet& sheet, std::size_t base,
                                           std::span<const model::Anchor* const> anchors,
                                           std::span<const FarCorner> far, formula::LineAxis axis,
                                           std::uint32_t replacement, LineEdit edit) {
  std::vector<model::Anchor> out;
  out.reserve(anchors.size());
  for (std::size_t i = 0; i < anchors.size(); ++i) {
    const std::size_t k = base + i;
    out.push_back(k < far.size() ? shift_object_anchor(sheet, *anchors[i], far[k], axis, replacement, edit)
                                 : *anchors[i]);
  }
  return out;
}

template <class Object>
std::vector<const model::Anchor*> anchors_of(std::span<const Object> objects) {
  std::vector<const model::Anchor*> out;
  out.reserve(objects.size());
  for (const Object& o : objects) out.push_back(&o.anchor);
  return out;
}

}  // namespace

FarCorner anchor_far_corner(const model::Sheet& sheet, const model::Anchor& a) {
  const double x = model::sheet_col_offset(sheet, a.cell.col) + double(a.dx) + extent(a.width);
  const double y = model::sheet_row_offset(sheet, a.cell.row) + double(a.dy) + extent(a.height);
  FarCorner f;
  f.col = model::line_index_at_offset(x, sheet.default_col_width, sheet.cols, kCols);
  f.row = model::line_index_at_offset(y, sheet.default_row_height, sheet.rows, kRows);
  f.x = float(x - model::sheet_col_offset(sheet, f.col));
  f.y = float(y - model::sheet_row_offset(sheet, f.row));
  return f;
}

std::vector<FarCorner> sheet_object_far_corners(const model::Sheet& sheet) {
  std::vector<FarCorner> out;
  out.reserve(sheet.charts.size() + sheet.images.size() + sheet.shapes.size());
  object_far_corner<model::Chart>(sheet, sheet.charts, out);
  object_far_corner<model::Image>(sheet, sheet.images, out);
  object_far_corner<model::Shape>(sheet, sheet.shapes, out);
  return out;
}

model::Anchor shift_object_anchor(const model::Sheet& sheet, const model::Anchor& anchor, const FarCorner& far,
                                  formula::LineAxis axis, std::uint32_t replacement, LineEdit edit) {
  if (anchor.mode == model::AnchorMode::Absolute) return anchor;
  const bool rows = axis == formula::LineAxis::RowAxis;
  model::Anchor out = anchor;
  std::uint32_t& top = rows ? out.cell.row : out.cell.col;
  top = shifted_index(top, edit).value_or(replacement);
  if (anchor.mode == model::AnchorMode::MoveOnly) return out;

  FarCorner end = far;
  std::uint32_t& end_index = rows ? end.row : end.col;
  // A far corner whose line went keeps the object on its new top-left line.
  end_index = shifted_index(end_index, edit).value_or(top);
  const double w = model::sheet_col_offset(sheet, end.col) + double(end.x) -
                   (model::sheet_col_offset(sheet, out.cell.col) + double(out.dx));
  const double h = model::sheet_row_offset(sheet, end.row) + double(end.y) -
                   (model::sheet_row_offset(sheet, out.cell.row) + double(out.dy));
  out.width = float(w > 0 ? w : 0.0);
  out.height = float(h > 0 ? h : 0.0);
  return out;
}

std::vector<model::Anchor> shifted_object_anchors(const model::Sheet& sheet, std::span<const model::Chart> charts,
                                                  std::span<const FarCorner> far, formula::LineAxis axis,
                                                  std::uint32_t replacement, LineEdit edit) {
  const auto anchors = anchors_of(charts);
  return shifted_anchors(sheet, 0, anchors, far, axis, replacement, edit);
}

std::vector<model::Anchor> shifted_object_anchors(const model::Sheet& sheet, std::span<const model::Shape> shapes,
                                                  std::span<const FarCorner> far, formula::LineAxis axis,
                                                  std::uint32_t replacement, LineEdit edit) {
  const auto anchors = anchors_of(shapes);
  return shifted_anchors(sheet, sheet.charts.size() + sheet.images.size(), anchors, far, axis, replacement, edit);
}

}  // namespace vorlane::engine
