#pragma once
// Drawing objects placed on a sheet. Tables, charts, images, shapes and slicers
// share one space of object ids.
#include <cstdint>
#include <string>

#include "vorlane/core/refs.hpp"

namespace vorlane::model {

// How a drawing object follows the cells under it when rows and columns change.
enum class AnchorMode : std::uint8_t { MoveAndSize, MoveOnly, Absolute };

// Where a floating object sits: its top-left cell, the corner's offset inside
// that cell and its size, all in the sheet's length unit (pixels).
struct Anchor {
  core::CellRef cell;
  float dx = 0;
  float dy = 0;
  float width = 0;
  float height = 0;
  AnchorMode mode = AnchorMode::MoveAndSize;
};

struct Chart {
  std::uint32_t id = 0;
  Anchor anchor{};
};

struct Image {
  std::uint32_t id = 0;
  Anchor anchor{};
  std::string alt{};  // alternative text
};

struct Shape {
  std::uint32_t id = 0;
  Anchor anchor{};
};

struct Slicer {
  std::uint32_t id = 0;
};

}  // namespace vorlane::model
