#pragma once
// Built-in table styles: the catalogue is a rule on the name (family and number),
// and a table cell's look is computed from it when the cell is drawn or exported.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "vorlane/model/style.hpp"
#include "vorlane/model/table.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

enum class TableStyleFamily : std::uint8_t { Light, Medium, Dark };

// "TableStyleMedium2", "Medium2" -> (Medium, 2); anything unreadable -> (Medium, 2).
std::pair<TableStyleFamily, std::uint32_t> parse_table_style_name(std::string_view name) noexcept;

struct TableStylePalette {
  std::optional<model::Color> header_font;
  std::optional<model::Color> header_fill;
  std::optional<model::Color> band_fill;
  std::optional<model::Color> body_fill;
  std::optional<model::Color> border;
  std::optional<model::Color> total_border;
  bool header_bold = true;
  friend bool operator==(const TableStylePalette&, const TableStylePalette&) = default;
};

TableStylePalette table_style_palette(std::string_view name) noexcept;

// The formatting of a cell inside a table: the cell's own style with the table
// style's fills, lines and bold applied where the cell sets none of its own.
model::Style table_cell_style(const model::Workbook& wb, std::size_t sheet_index, const model::Table& table,
                              std::uint32_t row, std::uint32_t col);

}  // namespace vorlane::engine
