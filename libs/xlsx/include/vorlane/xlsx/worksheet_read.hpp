#pragma once
// Reading one worksheet part into a Sheet: rows and cells (streamed as each
// row element completes), views, columns, merges, links, print settings and
// protection.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/core/password_hash.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/formula/expr.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/xlsx/read_context.hpp"

namespace vorlane::xlsx {

// ---------------------------------------------------------------- rows and cells

struct SharedFormulaMaster {
  std::optional<formula::Expr> expr;  // none when the master's text does not parse
  std::string text;                   // the master's formula text in the model's form
  std::uint32_t row = 0;
  std::uint32_t col = 0;
};

// Ranges covered by the array formulas of one part. A range is listed under
// each 64-row band it touches, or, when it is taller than that allows, under
// each 64-column band; only ranges both tall and wide are scanned for every cell.
class ArrayRangeIndex {
 public:
  void add(const core::RangeRef& r);
  // Inside some range without being its top-left cell.
  bool covers_member(std::uint32_t row, std::uint32_t col) const;
  const std::vector<core::RangeRef>& ranges() const noexcept { return ranges_; }

 private:
  std::vector<core::RangeRef> ranges_;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> by_row_band_;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> by_col_band_;
  std::vector<std::uint32_t> huge_;
};

// One per worksheet part, shared by every call for that part.
struct RowReadState {
  ArrayRangeIndex array_ranges;
  std::unordered_map<std::uint32_t, SharedFormulaMaster> shared_formulas;
  std::uint64_t dropped = 0;    // rows and cells outside the grid or with unreadable references
  std::uint64_t rows_seen = 0;  // row elements handed over, dropped ones included
  std::uint32_t next_row = 0;   // the index a row without a usable `r` takes
};

// Reads one `row` element into the sheet's rows and cells. Never fails; problems
// become warnings or are counted in `dropped`.
void read_sheet_row(XlsxReadContext& ctx, model::Sheet& sheet, RowReadState& state, const XmlElement& row);

// Reads the worksheet part `part` into a new sheet named `name`. A damaged part
// keeps the rows read before the damage and warns.
XlsxResult<model::Sheet> read_worksheet(XlsxReadContext& ctx, std::string_view part, std::string_view name);

// ---------------------------------------------------------------- view, format, columns, merges, links

void read_sheet_pr_tab_color(const XmlElement& sheet_pr, const XlsxReadContext& ctx, model::Sheet& sheet);
void read_sheet_views(const XmlElement& sheet_views, model::Sheet& sheet);
void read_sheet_format(const XmlElement& sheet_format, model::Sheet& sheet);
// The `cols` elements of one part, applied in order; each column is written
// once, by the last record that covers it, however many records overlap.
void read_cols(std::span<const XmlElement* const> cols, const XlsxReadContext& ctx, model::Sheet& sheet);
void read_cols(const XmlElement& cols, const XlsxReadContext& ctx, model::Sheet& sheet);
void read_merge_cells(const XmlElement& merge_cells, model::Sheet& sheet);
// The `hyperlinks` elements of one part. At most 10,000 cells of a sheet get a
// link, so that a few ranges cannot make the reader write millions of entries.
void read_hyperlinks(std::span<const XmlElement* const> hyperlinks, const std::vector<Relationship>& rels,
                     XlsxReadContext& ctx, model::Sheet& sheet);
void read_hyperlinks(const XmlElement& hyperlinks, const std::vector<Relationship>& rels, XlsxReadContext& ctx,
                     model::Sheet& sheet);

// A row height in points as pixels (points capped at 409.5).
float row_height_pixels(double points) noexcept;
// A column width in characters of the default font as pixels.
float col_width_pixels(double chars) noexcept;

// ---------------------------------------------------------------- print settings

// The paper's name for the SpreadsheetML paper-size codes the model knows.
std::optional<std::string_view> paper_name(std::uint32_t code) noexcept;

void read_page_margins(const XmlElement& e, model::Sheet& sheet);
void read_print_options(const XmlElement& e, model::Sheet& sheet);
// `fit_to_page`: the flag of `sheetPr` when that was met first; else it is
// looked up in `root`.
void read_page_setup(const XmlElement& e, model::Sheet& sheet, std::optional<bool> fit_to_page,
                     const XmlElement& root);
void read_header_footer(const XmlElement& e, model::Sheet& sheet);
void read_breaks(const XmlElement& e, bool rows, model::Sheet& sheet);

// ---------------------------------------------------------------- protection

// Attribute names are formed with prefixed_attr_name (write_fragments.hpp): the
// workbook's protection uses the prefix "workbook".
std::optional<core::PasswordHash> read_password_hash_attrs(const XmlElement& e, std::string_view prefix);
std::optional<model::SheetProtection> read_sheet_protection(const XmlElement& e);
std::vector<model::EditRange> read_protected_ranges(const XmlElement& e);

}  // namespace vorlane::xlsx
