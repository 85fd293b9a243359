#pragma once
// Cell and range references in A1 notation.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::core {

inline constexpr std::uint32_t kMaxRow = 0xFFFFF;  // 1,048,575: row 1048576 in A1 text
inline constexpr std::uint32_t kMaxCol = 0x3FFF;   // 16,383: column XFD
inline constexpr std::uint32_t kRowCount = kMaxRow + 1;
inline constexpr std::uint32_t kColCount = kMaxCol + 1;

// One cell, 0-based. Ordered row first, then column.
struct CellRef {
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  friend auto operator<=>(const CellRef&, const CellRef&) = default;
};

// A rectangle from `start` (top-left) to `end` (bottom-right), both included.
struct RangeRef {
  CellRef start;
  CellRef end;
  friend auto operator<=>(const RangeRef&, const RangeRef&) = default;

  static RangeRef cell(CellRef c) noexcept { return {c, c}; }
  std::uint64_t rows() const noexcept { return std::uint64_t(end.row) - start.row + 1; }
  std::uint64_t cols() const noexcept { return std::uint64_t(end.col) - start.col + 1; }
  std::uint64_t cell_count() const noexcept { return rows() * cols(); }
  bool contains(CellRef c) const noexcept {
    return c.row >= start.row && c.row <= end.row && c.col >= start.col && c.col <= end.col;
  }
  bool whole_columns() const noexcept { return start.row == 0 && end.row == kMaxRow; }
  bool whole_rows() const noexcept { return start.col == 0 && end.col == kMaxCol; }
};

struct CellScan {
  std::uint32_t col = 0;
  std::uint32_t row = 0;
  bool col_absolute = false;
  bool row_absolute = false;
  std::string_view rest;
};

std::string column_letters(std::uint32_t col);
std::string write_cell_a1(CellRef c);
std::string write_range_a1(const RangeRef& r);
std::optional<CellScan> scan_cell_a1(std::string_view s) noexcept;
std::optional<CellRef> parse_cell_a1(std::string_view s) noexcept;
std::optional<RangeRef> parse_range_a1(std::string_view s) noexcept;

// Reads 1 to 3 ASCII letters (either case) as a 0-based column no further than XFD.
std::optional<std::uint32_t> parse_column_letters(std::string_view s) noexcept;

}  // namespace vorlane::core
