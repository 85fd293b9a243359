#pragma once
// Reading the styles part: the element readers for colours, fonts, fills,
// borders, alignment and cell formats, the differential formats of conditional
// formatting, and the whole part into the tables the workbook reader needs.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "vorlane/model/style.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

// Indexed colours as 0xRRGGBB; an index at or past the end reads as automatic.
using IndexedPalette = std::vector<std::uint32_t>;
// Custom number formats of a styles part: id -> code.
using NumberFormatMap = std::map<std::uint32_t, std::string>;

// The 64 indexed colours SpreadsheetML uses when a file defines none.
const IndexedPalette& default_indexed_palette();

// Fills read in a cell format and in a differential format differ in how a
// solid fill names its colour.
enum class FillMode : std::uint8_t { CellFormat, Differential };

model::Color read_color(const XmlElement& e, std::span<const std::uint32_t> palette);
model::Font read_font(const XmlElement& font, std::span<const std::uint32_t> palette);
model::Fill read_fill(const XmlElement& fill, std::span<const std::uint32_t> palette, FillMode mode);
model::BorderLine read_border_line(const XmlElement* side, std::span<const std::uint32_t> palette);
model::Borders read_border(const XmlElement& border, std::span<const std::uint32_t> palette);
model::Alignment read_alignment(const XmlElement& alignment);

// The code for a number-format id: the file's own code, else the built-in one, else "General".
std::string number_format_for_id(std::uint32_t id, const NumberFormatMap& custom);

// The check-box flags of a feature-property-bag part, one per mapped bag, from its root.
std::vector<bool> read_feature_property_bags(const XmlElement& root);

// An `xf` whose extension points at a set check-box flag formats its cell as a check box.
bool xf_is_checkbox(const XmlElement& xf, std::span<const bool> checkbox_flags);

struct CellXfTables {
  std::span<const model::Font> fonts;
  std::span<const model::Fill> fills;
  std::span<const model::Borders> borders;
  const NumberFormatMap* number_formats = nullptr;
  std::span<const std::uint32_t> palette;
  std::span<const bool> checkbox_flags;
};

// One cell format. The apply flags and the link to a cell-style format are not
// consulted: every reference the record carries is applied.
model::Style read_cell_xf(const XmlElement& xf, const CellXfTables& tables);

// One differential format: only the colour and emphasis of its font are taken.
model::Style read_dxf(const XmlElement& dxf, std::span<const std::uint32_t> palette, const NumberFormatMap& custom);

// The built-in default style: Calibri 11, General, no fill or borders.
model::Style default_cell_style();

struct StylesRead {
  std::vector<model::Style> cell_formats;   // one per `cellXfs` entry; a cell's `s` indexes it
  std::vector<model::Style> dxfs;           // one per `dxfs` entry
  IndexedPalette palette;
  std::vector<std::pair<std::string, model::Style>> cell_styles;  // named styles other than "Normal"
  NumberFormatMap number_formats;
};

// Never fails: missing sections give empty lists and the defaults.
StylesRead read_styles(const XmlElement& style_sheet, std::span<const bool> checkbox_flags);

}  // namespace vorlane::xlsx
