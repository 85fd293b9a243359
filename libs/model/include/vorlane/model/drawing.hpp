#pragma once
// Drawing objects placed on a sheet. Tables, charts, images, shapes and slicers
// share one space of object ids.
#include "vorlane/core/cow.hpp"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

enum class ChartKind : std::uint8_t {
  ColumnClustered,
  ColumnStacked,
  ColumnStacked100,
  BarClustered,
  BarStacked,
  BarStacked100,
  Line,
  LineMarkers,
  LineStacked,
  Pie,
  Doughnut,
  Area,
  AreaStacked,
  Scatter,
  ScatterLines,
  Bubble,
  Radar,
  Histogram,
  Waterfall,
  Funnel,
  Treemap,
  Sunburst,
  BoxWhisker,
  Stock,
  Combo,
};

// The kinds stored in the newer chart format (a chartEx part) rather than a classic chart part.
constexpr bool chart_kind_is_extended(ChartKind k) noexcept {
  return k == ChartKind::Histogram || k == ChartKind::Waterfall || k == ChartKind::Funnel ||
         k == ChartKind::Treemap || k == ChartKind::Sunburst || k == ChartKind::BoxWhisker;
}

// One data series of a chart; references are formula texts such as "Sheet1!$B$2:$B$7".
struct Series {
  std::optional<std::string> name{};        // a literal or a reference
  std::optional<std::string> categories{};
  std::string values{};
  bool secondary = false;                 // plotted on the secondary axis
  std::optional<ChartKind> kind{};          // its own chart type in a combination chart
};

struct Chart {
  std::uint32_t id = 0;
  Anchor anchor{};
  ChartKind kind = ChartKind::ColumnClustered;
  std::vector<Series> series{};
};

struct Image {
  std::uint32_t id = 0;
  Anchor anchor{};
  std::string alt{};  // alternative text
  std::string mime{};                  // MIME type of the bytes; may be empty
  core::CowVec<std::uint8_t> data{};  // the picture file's bytes, shared between snapshots
};

struct Shape {
  std::uint32_t id = 0;
  Anchor anchor{};
};

struct Slicer {
  std::uint32_t id = 0;
};

}  // namespace vorlane::model
