#pragma once
// One sheet as a worksheet part: the frame and sheet-level elements, the rows
// and cells, and the print settings. Sizes go out in the file's units: column
// widths in characters of a 7-pixel digit with 5 pixels of padding, heights in points.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/package_writer.hpp"
#include "vorlane/xlsx/zip_writer.hpp"

namespace vorlane::xlsx {

struct WorksheetOutput {
  std::string xml;
  std::vector<Relationship> rels;
};

// The part text and the relationships it refers to. Parts that hang from the
// sheet, shared strings and pictures go into the writer. An index past the
// last sheet gives an empty text and no relationships.
WorksheetOutput write_worksheet(const model::Workbook& wb, std::size_t index, bool selected, PackageWriter& w);

// The same, with the text deflated into `out` as it is produced, so a large
// sheet is never held whole.
std::vector<Relationship> write_worksheet_to(const model::Workbook& wb, std::size_t index, bool selected,
                                             PackageWriter& w, PartDeflater& out);

// The stored character width of a column of `pixels` pixels (64 gives 9.140625).
double column_width_chars(double pixels);
// Points for a height in pixels, rounded to hundredths (20.5 gives 15.38).
double row_height_points(double pixels);

// A run of adjacent columns with equal records.
struct ColSpan {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::optional<float> size;
  std::optional<model::StyleId> style;
  bool hidden = false;
  bool collapsed = false;
  bool custom = false;
  std::uint8_t outline = 0;
};

// Appends the `col` element of a span.
void write_col_element(const model::Sheet& sheet, std::size_t style_count, std::string& out, const ColSpan& span);

}  // namespace vorlane::xlsx
