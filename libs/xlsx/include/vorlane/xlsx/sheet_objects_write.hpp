#pragma once
// The parts that hang from a worksheet part when it is saved: table parts,
// comments with their threads and note drawing, and the drawing with its
// media and charts. Each writer adds its parts and relationships and returns
// only the element text the worksheet part includes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/element_lists.hpp"
#include "vorlane/xlsx/package_writer.hpp"

namespace vorlane::xlsx {

// ---------------------------------------------------------------- tables

// The tables that are written, in sheet order, with their column names, and
// the header cells the rows must hold (a later table wins a shared cell).
struct PreparedTables {
  std::vector<TableToWrite> tables;
  std::map<core::CellRef, std::string> header_cells;
};
PreparedTables prepare_table_parts(const model::Sheet& sheet);

// Writes one table part per prepared table and gives the `tableParts` element
// (empty when there is none).
std::string write_table_parts(const PreparedTables& prepared, PackageWriter& w, std::vector<Relationship>& rels);

// The name a table is written under before it is made unique on its sheet:
// cleaned of characters a name cannot hold, "Table{id}" when nothing usable is left.
std::string table_part_name(std::string_view name, std::uint32_t id);

// ---------------------------------------------------------------- comments

// The ids of one thread's items: "{SSSSSSSS-0000-4000-8001-NNNNNNNNNNNN}" with
// the sheet index and the sheet's item counter, raised once per id.
std::vector<std::string> thread_item_ids(std::uint64_t& counter, std::size_t count, std::uint32_t sheet_index);

// Whether a thread item's date can be written as `dT`: "YYYY-MM-DDTHH:MM:SS"
// followed by up to 21 characters of digits, "+", "-", ".", ":" and "Z".
bool is_thread_date(std::string_view text) noexcept;

// Writes the comments part, the threaded-comments part (when there are threads)
// and the note drawing; gives the `legacyDrawing` element, or an empty text.
std::string write_comment_parts(const model::Sheet& sheet, std::size_t sheet_index, PackageWriter& w,
                                std::vector<Relationship>& rels);

// ---------------------------------------------------------------- drawings

// Writes the drawing part with its media and chart parts; gives the `drawing`
// element, or none when the sheet has no pictures, charts or shapes.
std::optional<std::string> write_drawing_parts(const model::Workbook& wb, std::size_t sheet_index,
                                               PackageWriter& w, std::vector<Relationship>& rels);

}  // namespace vorlane::xlsx
