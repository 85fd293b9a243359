#pragma once
// One worksheet. Sheets are shared between workbook snapshots and changed only
// through sheet_make_mut; inside, the cell bands are shared one level down.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/core/cow.hpp"
#include "vorlane/core/rc.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/model/cell_store.hpp"
#include "vorlane/model/drawing.hpp"
#include "vorlane/model/geometry.hpp"
#include "vorlane/model/objects.hpp"
#include "vorlane/model/passthrough.hpp"
#include "vorlane/model/pivot.hpp"
#include "vorlane/model/print_settings.hpp"
#include "vorlane/model/protection.hpp"
#include "vorlane/model/style.hpp"
#include "vorlane/model/table.hpp"

namespace vorlane::model {

enum class SheetVisibility : std::uint8_t { Visible, Hidden, VeryHidden };
enum class SheetViewMode : std::uint8_t { Normal, PageLayout, PageBreakPreview };

// The texts the workbook file uses: "normal", "pageLayout", "pageBreakPreview".
std::string_view sheet_view_mode_text(SheetViewMode mode) noexcept;

struct Sheet {
  // Persistent fields, in the order of the workbook file.
  std::string name;
  CellStore cells;
  core::CowMap<core::CellRef, CellPictureRc> cell_pictures;
  LineMap cols;
  LineMap rows;
  float default_col_width = 64;   // pixels
  float default_row_height = 20;  // pixels (15 points)
  core::CowVec<core::RangeRef> merges;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;  // rows above, columns left of the split
  std::optional<Color> tab_color;
  SheetVisibility visibility = SheetVisibility::Visible;
  bool show_gridlines = true;
  bool show_headings = true;
  bool show_formulas = false;
  bool show_zeros = true;
  bool right_to_left = false;
  std::uint16_t zoom = 100;  // percent
  std::vector<CondFormat> cond_formats;
  std::vector<Validation> validations;
  std::vector<Table> tables;
  std::optional<AutoFilter> autofilter;
  core::CowMap<core::CellRef, Comment> comments;
  core::CowMap<core::CellRef, Hyperlink> hyperlinks;
  std::vector<Chart> charts;
  core::CowVec<Image> images;
  std::vector<Shape> shapes;
  std::vector<Sparkline> sparklines;
  std::vector<Slicer> slicers;
  std::vector<PivotTable> pivots;
  std::optional<SheetProtection> protection;
  std::vector<EditRange> edit_ranges;
  PrintSettings print;
  core::CellRef view_active;
  core::CellRef view_top_left;
  SheetViewMode view = SheetViewMode::Normal;

  // Run time only: never written, never compared.
  core::CowMap<core::CellRef, core::Value> spilled_values;  // elements of spilled arrays other than the anchor's
  core::CowMap<core::CellRef, core::RangeRef> spill_ranges;  // anchor -> the area its array covers
  PassthroughRc passthrough;                             // empty handle: none
};

using SheetRc = core::Rc<Sheet>;

Sheet sheet_new(std::string name);
// Exclusive write access: in place when this handle is the only one, else the
// handle is re-pointed to a copy (bands, pictures and payloads stay shared).
inline Sheet& sheet_make_mut(SheetRc& handle) { return handle.make_mut(); }
inline SheetRc clone_sheet(const Sheet& sheet) { return core::make_rc<Sheet>(sheet); }

// ---------------------------------------------------------------- cell access

// The value shown at a position: the stored value, else a spilled element, else Empty.
core::Value sheet_value_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// The cell's style, else its row's, else its column's, else 0.
StyleId sheet_cell_style(const Sheet& sheet, std::uint32_t row, std::uint32_t col) noexcept;
void sheet_set_cell(Sheet& sheet, std::uint32_t row, std::uint32_t col, Cell cell);
// Stores a value without a formula, keeping the effective style.
void sheet_set_value(Sheet& sheet, std::uint32_t row, std::uint32_t col, core::Value value);
void sheet_set_cell_style(Sheet& sheet, std::uint32_t row, std::uint32_t col, StyleId style);
std::optional<Cell> sheet_remove_cell(Sheet& sheet, std::uint32_t row, std::uint32_t col);
// The cell shows the picture and holds #VALUE! for formulas.
void sheet_set_cell_picture(Sheet& sheet, std::uint32_t row, std::uint32_t col, CellPictureRc picture);
// Removes and returns the cells of a range; pictures in it are dropped.
std::vector<PlacedCell> sheet_take_range(Sheet& sheet, const core::RangeRef& range);
// Bounds of the stored cells widened by every spill range; none when there is neither.
std::optional<core::RangeRef> sheet_used_range(const Sheet& sheet) noexcept;
std::optional<core::RangeRef> sheet_merge_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) noexcept;
const Table* sheet_table_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) noexcept;

}  // namespace vorlane::model
