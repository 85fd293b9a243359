#pragma once
// The pieces of the worksheet writer, shared by its source files.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "vorlane/core/refs.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/package_writer.hpp"
#include "vorlane/xlsx/zip_writer.hpp"

namespace vorlane::xlsx::detail {

// The text of a part under construction; with a deflater it is handed on in
// pieces as it grows, so only a window of it is held.
class PartOut {
 public:
  explicit PartOut(PartDeflater* sink = nullptr) : sink_(sink) {}
  std::string& text() noexcept { return text_; }
  // Hands the text written so far on once it has grown large enough.
  void flush_if_large() {
    if (sink_ && text_.size() >= kWindow) flush();
  }
  void flush() {
    if (sink_) {
      sink_->append(text_);
      text_.clear();
    }
  }

 private:
  static constexpr std::size_t kWindow = std::size_t{1} << 20;
  std::string text_;
  PartDeflater* sink_;
};

// "B7" for (6, 1).
void append_cell_ref(std::string& out, std::uint32_t row, std::uint32_t col);
void append_uint(std::string& out, std::uint64_t v);

// The cells that are written although the store does not hold them, found
// before anything is written because the dimension covers them too.
struct CellPlan {
  std::map<core::CellRef, core::Value> spill_extras;   // spilled values the store does not hold
  std::map<core::CellRef, std::string> header_names;   // header cells of tables written as table parts
  std::map<core::CellRef, core::RangeRef> dynamic_anchors;  // anchors of spills over several cells
};

CellPlan plan_cells(const model::Sheet& sheet);

// The `sheetData` element.
void write_sheet_data(const model::Workbook& wb, std::size_t index, const CellPlan& plan, PackageWriter& w,
                      PartOut& out);

// `printOptions` through `colBreaks`.
void write_print_settings(const model::PrintSettings& print, std::string& out);

}  // namespace vorlane::xlsx::detail
