#pragma once
// The objects that hang from a worksheet part through its relationships:
// tables, notes and comment threads, and the drawing with its pictures.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/xlsx/read_context.hpp"

namespace vorlane::xlsx {

// ---------------------------------------------------------------- tables

// The SpreadsheetML name of a totals function ("sum", "stdDev"); empty for None.
std::string_view totals_function_name(model::TotalsFunction f) noexcept;
// The function of an exactly matching name; none for unknown names.
std::optional<model::TotalsFunction> totals_function_from_name(std::string_view name) noexcept;

// Appends one table per `tablePart` whose relationship and part can be read.
// Only a too-large part is a failure.
XlsxResult<void> read_table_parts(const XmlElement& table_parts, const std::vector<Relationship>& rels,
                                  XlsxReadContext& ctx, model::Sheet& sheet);
model::TableColumn read_table_column(const XmlElement& column);

// ---------------------------------------------------------------- comments

using CommentMap = std::map<core::CellRef, model::Comment>;

// One legacy comments part: notes with their authors.
void read_comments_part(const XmlElement& root, CommentMap& comments);
// One threaded-comments part: threads replace the notes at their cells.
void read_threaded_comments_part(const XmlElement& root, const std::map<std::string, std::string>& persons,
                                 CommentMap& comments);
// Notes whose VML shape is marked visible become visible.
void mark_visible_notes(const XmlElement& vml, CommentMap& comments);

// The comments, threaded comments and note drawings that the sheet's
// relationships name, in that order. Only a too-large part is a failure.
XlsxResult<void> read_sheet_comments(const std::vector<Relationship>& rels, XlsxReadContext& ctx,
                                     model::Sheet& sheet);

// ---------------------------------------------------------------- drawings

// The drawing part that a `drawing` element names, read into the sheet's
// pictures, charts and shapes. A failure of the drawing reader is returned.
XlsxResult<void> read_drawing_reference(const XmlElement& drawing, const std::vector<Relationship>& rels,
                                        XlsxReadContext& ctx, model::Sheet& sheet);

}  // namespace vorlane::xlsx
