#pragma once
// Row and column geometry from the sparse line records: sizes, offsets, the
// line under a distance, outline groups and rows hidden by a filter.
#include "vorlane/core/cow.hpp"
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "vorlane/model/style.hpp"

namespace vorlane::model {

struct Sheet;

// A row or column record. Sizes are pixels at 96 to the inch.
struct LineInfo {
  std::optional<float> size;  // none: the sheet's default
  bool hidden = false;
  std::uint8_t outline = 0;  // 0 not grouped; levels above 7 count as 7
  bool collapsed = false;
  std::optional<StyleId> style;
  bool custom = false;
  friend bool operator==(const LineInfo&, const LineInfo&) = default;
};

// Shared between snapshots: files often give every row its own height.
using LineMap = core::CowMap<std::uint32_t, LineInfo>;

// Sizes from files or parameters must be finite and not negative: a bad one
// would corrupt every offset after it.
inline bool line_size_is_valid(double size) noexcept { return size >= 0 && std::isfinite(size); }

// 0 when hidden, else the record's size, else the default.
inline double line_effective_size(const LineInfo& info, double default_size) noexcept {
  if (info.hidden) return 0;
  return info.size ? double(*info.size) : default_size;
}

struct LineOffsetEntry {
  double offset = 0;
  std::uint32_t index = 0;
  double size = 0;
};

// A compact form of a line map for many position queries (grid, page layout).
struct LineOffsetTable {
  std::vector<LineOffsetEntry> entries;  // one per record, in index order
  double default_size = 0;
  std::uint32_t count = 0;

  // Distance from the sheet's edge to the start of line `index`.
  double offset_of(std::uint32_t index) const noexcept;
  // The line under a distance; a boundary belongs to the later line.
  std::uint32_t index_at(double position) const noexcept;
};

struct OutlineGroup {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint8_t level = 0;
  bool all_hidden = false;
  friend bool operator==(const OutlineGroup&, const OutlineGroup&) = default;
};

float sheet_row_height(const Sheet& sheet, std::uint32_t row) noexcept;
float sheet_col_width(const Sheet& sheet, std::uint32_t col) noexcept;
bool sheet_row_hidden(const Sheet& sheet, std::uint32_t row) noexcept;
double sheet_row_offset(const Sheet& sheet, std::uint32_t row) noexcept;
double sheet_col_offset(const Sheet& sheet, std::uint32_t col) noexcept;

// Offset of line k of a map: k x default plus the records' differences before k.
double line_offset(const LineMap& map, double default_size, std::uint32_t k) noexcept;
// The line under a distance; count is 1,048,576 for rows and 16,384 for columns.
std::uint32_t line_index_at_offset(double position, double default_size, const LineMap& map,
                                   std::uint32_t count) noexcept;
LineOffsetTable line_offset_table(const LineMap& map, double default_size, std::uint32_t count);
// Groups ordered by their last line; at an equal end the deeper level comes first.
std::vector<OutlineGroup> outline_groups(const LineMap& map);
std::uint8_t max_outline_level(const LineMap& map) noexcept;

// The row is hidden by a filter (a criterion of the autofilter or of a table), not by hand.
bool row_filtered_out(const Sheet& sheet, std::uint32_t row) noexcept;
// The cell shows a filter drop-down button.
bool sheet_filter_button_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) noexcept;

}  // namespace vorlane::model
