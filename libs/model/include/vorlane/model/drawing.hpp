#pragma once
// Drawing objects placed on a sheet. Tables, charts, images, shapes and slicers
// share one space of object ids.
#include <cstdint>

namespace vorlane::model {

// How a drawing object follows the cells under it when rows and columns change.
enum class AnchorMode : std::uint8_t { MoveAndSize, MoveOnly, Absolute };

struct Chart {
  std::uint32_t id = 0;
};

struct Image {
  std::uint32_t id = 0;
};

struct Shape {
  std::uint32_t id = 0;
};

struct Slicer {
  std::uint32_t id = 0;
};

}  // namespace vorlane::model
