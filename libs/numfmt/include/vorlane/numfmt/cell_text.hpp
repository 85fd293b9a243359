#pragma once
// The text a cell shows, and the per-style format resolution that lets callers that render
// many cells (grid, exports, printing) avoid the shared cache's lock on every cell.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/numfmt/format.hpp"
#include "vorlane/numfmt/render.hpp"

namespace vorlane::numfmt {

// The compiled formats of one workbook snapshot's styles, each looked up in the process-wide
// cache the first time its style id is asked for; later lookups are a vector index. Keep one
// per render pass over one snapshot, on one thread (it is not synchronised); the snapshot
// must outlive it.
class StyleFormats {
 public:
  explicit StyleFormats(const model::Workbook& workbook);

  // The format of a style id; an id past the end takes style 0's, as the model does.
  const NumberFormat& format_of(model::StyleId id);
  bool date1904() const noexcept { return date1904_; }

  // The value shown at a position, rendered with its governing style.
  FormattedValue format_cell(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col);

 private:
  const model::StyleTable* styles_;
  bool date1904_;
  std::vector<SharedNumberFormat> formats_;  // by style id; empty handle until first asked
  SharedNumberFormat empty_table_;           // for a workbook without styles
};

// A rendered value as plain text: a repeat fill becomes one space at its position.
std::string display_text(FormattedValue v);

// A value under a code, in the workbook's date system, as plain text.
std::string format_value_text(const model::Workbook& workbook, const core::Value& value, std::string_view code);

// The text a position shows: its value under the number format of the cell's style (else its
// row's, else its column's, else style 0). Takes the shared cache's lock once; for many cells
// use the StyleFormats overload.
std::string cell_display_text(const model::Workbook& workbook, const model::Sheet& sheet, std::uint32_t row,
                              std::uint32_t col);
std::string cell_display_text(StyleFormats& formats, const model::Sheet& sheet, std::uint32_t row,
                              std::uint32_t col);

}  // namespace vorlane::numfmt
