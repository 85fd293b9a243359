#include "vorlane/model/geometry.hpp"

#include <algorithm>
#include <array>

#include "vorlane/model/sheet.hpp"

namespace vorlane::model {

namespace {

// floor(v) clamped to 0..4,294,967,295; NaN gives 0.
std::uint64_t floor_clamped(double v) noexcept {
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return 4294967295u;
  return std::uint64_t(std::floor(v));
}

const LineInfo* find_line(const LineMap& map, std::uint32_t k) noexcept {
  if (map.empty()) return nullptr;
  auto it = map.find(k);
  return it == map.end() ? nullptr : &it->second;
}

float effective(const LineMap& map, std::uint32_t k, float default_size) noexcept {
  const LineInfo* info = find_line(map, k);
  if (!info) return default_size;
  if (info->hidden) return 0;
  return info->size ? *info->size : default_size;
}

}  // namespace

float sheet_row_height(const Sheet& sheet, std::uint32_t row) noexcept {
  return effective(sheet.rows, row, sheet.default_row_height);
}

float sheet_col_width(const Sheet& sheet, std::uint32_t col) noexcept {
  return effective(sheet.cols, col, sheet.default_col_width);
}

bool sheet_row_hidden(const Sheet& sheet, std::uint32_t row) noexcept {
  const LineInfo* info = find_line(sheet.rows, row);
  return info && info->hidden;
}

double line_offset(const LineMap& map, double default_size, std::uint32_t k) noexcept {
  double sum = double(k) * default_size;
  for (auto it = map.begin(); it != map.end() && it->first < k; ++it)
    sum += line_effective_size(it->second, default_size) - default_size;
  return sum;
}

double sheet_row_offset(const Sheet& sheet, std::uint32_t row) noexcept {
  return line_offset(sheet.rows, sheet.default_row_height, row);
}

double sheet_col_offset(const Sheet& sheet, std::uint32_t col) noexcept {
  return line_offset(sheet.cols, sheet.default_col_width, col);
}

std::uint32_t line_index_at_offset(double position, double default_size, const LineMap& map,
                                   std::uint32_t count) noexcept {
  if (!(position > 0)) return 0;
  const std::uint64_t last = count == 0 ? 0 : count - 1;
  std::uint64_t next = 0;
  double at = 0;
  for (const auto& [k, info] : map) {
    const double s = at + double(k - next) * default_size;
    if (s > position) return std::uint32_t(std::min(last, next + floor_clamped((position - at) / default_size)));
    const double e = s + line_effective_size(info, default_size);
    if (e > position) return std::uint32_t(std::min<std::uint64_t>(last, k));
    next = std::uint64_t(k) + 1;
    at = e;
  }
  if (!(default_size > 0)) return std::uint32_t(std::min(last, next));
  const std::uint64_t x = next + floor_clamped((position - at) / default_size);
  return std::uint32_t(x >= count ? last : std::min<std::uint64_t>(x, 4294967295u));
}

LineOffsetTable line_offset_table(const LineMap& map, double default_size, std::uint32_t count) {
  LineOffsetTable t;
  t.default_size = default_size;
  t.count = count;
  t.entries.reserve(map.size());
  std::uint64_t next = 0;
  double sum = 0;
  for (const auto& [k, info] : map) {
    sum += double(k - next) * default_size;
    const double size = line_effective_size(info, default_size);
    t.entries.push_back({sum, k, size});
    sum += size;
    next = std::uint64_t(k) + 1;
  }
  return t;
}

double LineOffsetTable::offset_of(std::uint32_t index) const noexcept {
  auto it = std::upper_bound(entries.begin(), entries.end(), index,
                             [](std::uint32_t i, const LineOffsetEntry& e) { return i < e.index; });
  if (it == entries.begin()) return double(index) * default_size;
  const LineOffsetEntry& e = *std::prev(it);
  if (e.index == index) return e.offset;
  return e.offset + e.size + double(index - e.index - 1) * default_size;
}

std::uint32_t LineOffsetTable::index_at(double position) const noexcept {
  if (!(position > 0)) return 0;
  const std::uint64_t last = count == 0 ? 0 : count - 1;
  // The last record starting at or before the position.
  auto it = std::upper_bound(entries.begin(), entries.end(), position,
                             [](double p, const LineOffsetEntry& e) { return p < e.offset; });
  std::uint64_t next = 0;
  double at = 0;
  if (it != entries.begin()) {
    // Zero-sized records share their start with the next line; step back past
    // none of them, since the later line owns a shared boundary.
    const LineOffsetEntry& e = *std::prev(it);
    if (e.offset + e.size > position) return std::uint32_t(std::min<std::uint64_t>(last, e.index));
    next = std::uint64_t(e.index) + 1;
    at = e.offset + e.size;
  }
  if (!(default_size > 0)) return std::uint32_t(std::min(last, next));
  const std::uint64_t x = next + floor_clamped((position - at) / default_size);
  return std::uint32_t(x >= count ? last : std::min<std::uint64_t>(x, 4294967295u));
}

std::vector<OutlineGroup> outline_groups(const LineMap& map) {
  struct Open {
    bool open = false;
    std::uint32_t start = 0;
    bool all_hidden = false;
  };
  std::array<Open, 8> levels{};  // 1..7
  std::vector<OutlineGroup> out;
  std::uint32_t prev = 0;
  bool taken = false;
  auto close_down_to = [&](int lowest) {
    for (int lv = 7; lv >= lowest; --lv) {
      if (!levels[lv].open) continue;
      out.push_back({levels[lv].start, prev, std::uint8_t(lv), levels[lv].all_hidden});
      levels[lv].open = false;
    }
  };
  for (const auto& [k, info] : map) {
    if (info.outline == 0) continue;
    const int c = std::min<int>(info.outline, 7);
    if (taken) close_down_to(k != std::uint64_t(prev) + 1 ? 1 : c + 1);
    for (int lv = 1; lv <= c; ++lv) {
      if (!levels[lv].open)
        levels[lv] = {true, k, info.hidden};
      else
        levels[lv].all_hidden = levels[lv].all_hidden && info.hidden;
    }
    prev = k;
    taken = true;
  }
  if (taken) close_down_to(1);
  return out;
}

std::uint8_t max_outline_level(const LineMap& map) noexcept {
  std::uint8_t m = 0;
  for (const auto& [k, info] : map) m = std::max<std::uint8_t>(m, std::min<std::uint8_t>(info.outline, 7));
  return m;
}

bool row_filtered_out(const Sheet& sheet, std::uint32_t row) noexcept {
  if (!sheet_row_hidden(sheet, row)) return false;
  if (sheet.autofilter && !sheet.autofilter->criteria.empty()) {
    const core::RangeRef& r = sheet.autofilter->range;
    if (r.start.row < row && row <= r.end.row) return true;
  }
  for (const Table& t : sheet.tables) {
    if (t.filter.empty()) continue;
    std::uint64_t first = t.range.start.row + std::uint64_t(t.header_row);
    if (t.totals_row && t.range.end.row == 0) continue;
    std::uint64_t last = t.range.end.row - std::uint64_t(t.totals_row);
    if (first > last) continue;
    if (first <= row && row <= last) return true;
  }
  return false;
}

bool sheet_filter_button_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) noexcept {
  auto header_cell = [&](const core::RangeRef& r) {
    return row == r.start.row && row <= r.end.row && r.start.col <= col && col <= r.end.col;
  };
  if (sheet.autofilter && header_cell(sheet.autofilter->range)) return true;
  for (const Table& t : sheet.tables)
    if (t.filter_button && t.header_row && header_cell(t.range)) return true;
  return false;
}

}  // namespace vorlane::model
