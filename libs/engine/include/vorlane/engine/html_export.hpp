#pragma once
// Cells as HTML: the web page of one sheet, and the table offered beside the
// plain text of copied cells. Both style each cell inline and show the text the
// grid shows.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/command.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// A web page holds at most this many rows of the used range.
inline constexpr std::uint32_t kHtmlPageMaxRows = 100'001;
// The copied-cells table: at most this many cells and bytes, and none when the
// plain text of the copy is longer than the byte limit.
inline constexpr std::uint64_t kClipboardHtmlMaxCells = 10'000;
inline constexpr std::size_t kClipboardHtmlMaxBytes = 4'194'304;

// "&", "<", ">" and the double quote as entities; nothing else changes.
std::string escape_html(std::string_view text);
// Inline CSS of a position: weight, slant, colours, and the alignment the grid uses.
std::string html_cell_style(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row,
                            std::uint32_t col);
// The whole page; empty bytes for a sheet index past the end.
std::expected<std::string, CommandError> export_html_page(const model::Workbook& wb, std::uint64_t sheet_index);
// None when a limit is passed or the sheet does not exist.
std::optional<std::string> clipboard_html_table(const model::Workbook& wb, std::uint64_t sheet_index,
                                                core::RangeRef range, std::uint64_t text_length);

}  // namespace vorlane::engine
