#pragma once
// Anchors of charts, images and shapes under structural edits. Before rows or
// columns change, the far (bottom-right) corner of every object is measured;
// afterwards each anchor is shifted with it, so an object that moves and sizes
// with its cells keeps its far corner on the same cell.
#include <cstdint>
#include <span>
#include <vector>

#include "vorlane/formula/structural.hpp"
#include "vorlane/model/drawing.hpp"
#include "vorlane/model/sheet.hpp"

namespace vorlane::engine {

// The cell under an object's bottom-right corner and the corner's offset
// inside it, in the sheet's length unit.
struct FarCorner {
  std::uint32_t col = 0;
  std::uint32_t row = 0;
  float x = 0;
  float y = 0;
  friend bool operator==(const FarCorner&, const FarCorner&) = default;
};

// The far corner of one anchor; a negative or NaN size counts as 0, and a
// corner past the sheet's edge lands in the last row or column.
FarCorner anchor_far_corner(const model::Sheet& sheet, const model::Anchor& anchor);

// Appends one far corner per object, in list order.
template <class Object>
void object_far_corner(const model::Sheet& sheet, std::span<const Object> objects, std::vector<FarCorner>& out) {
  for (const Object& o : objects) out.push_back(anchor_far_corner(sheet, o.anchor));
}

// The sheet's charts, then its images, then its shapes, in one list: far
// corner i is chart i, (charts + j) image j, (charts + images + k) shape k.
std::vector<FarCorner> sheet_object_far_corners(const model::Sheet& sheet);

// Whole rows or columns inserted before `first`, or deleted from `first` on.
struct LineEdit {
  bool insert = false;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

// The anchor after the edit along `axis`, measured on `sheet` as it is after the
// edit. Indices inside a deleted band, or pushed past 4294967295, become
// `replacement`; an object that moves and sizes with its cells keeps its far
// corner's cell (the new top-left line where that corner was deleted) and gets
// its size again from the two corners. Absolute anchors never change.
model::Anchor shift_object_anchor(const model::Sheet& sheet, const model::Anchor& anchor, const FarCorner& far,
                                  formula::LineAxis axis, std::uint32_t replacement, LineEdit edit);

// The new anchor of each chart (far corner i) or each shape (far corner
// charts + images + k) of the sheet; an object without a far corner keeps its anchor.
std::vector<model::Anchor> shifted_object_anchors(const model::Sheet& sheet, std::span<const model::Chart> charts,
                                                  std::span<const FarCorner> far, formula::LineAxis axis,
                                                  std::uint32_t replacement, LineEdit edit);
std::vector<model::Anchor> shifted_object_anchors(const model::Sheet& sheet, std::span<const model::Shape> shapes,
                                                  std::span<const FarCorner> far, formula::LineAxis axis,
                                                  std::uint32_t replacement, LineEdit edit);

}  // namespace vorlane::engine
