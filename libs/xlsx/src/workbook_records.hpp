#pragma once
// Workbook-wide records read from workbook.xml and the small parts beside it.
#include <optional>
#include <string_view>
#include <vector>

#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/read_context.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"

namespace vorlane::xlsx::detail {

// Fails only when the part cannot be read; damaged XML keeps the texts before the damage.
XlsxResult<void> read_shared_strings(XlsxReadContext& ctx, const std::vector<Relationship>& rels);
void read_persons(XlsxReadContext& ctx, const std::vector<Relationship>& rels);
// Date system, calculation settings and structure protection; returns `activeTab`.
std::uint64_t read_workbook_settings(XlsxReadContext& ctx, const XmlElement& root, model::Workbook& wb);
// The defined names, with print areas and titles put on their sheets; gives the chart names.
ChartNames read_defined_names(const XmlElement& root, const std::vector<std::optional<std::size_t>>& sheet_map,
                              model::Workbook& wb);
void read_doc_props(XlsxReadContext& ctx, const std::vector<Relationship>& root_rels, model::Workbook& wb);
XlsxResult<void> read_vba_project(XlsxReadContext& ctx, const std::vector<Relationship>& rels, model::Workbook& wb);

}  // namespace vorlane::xlsx::detail
