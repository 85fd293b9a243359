#pragma once
// The read commands: workbook report, range and cell reads, selection
// statistics, undo history and the command catalogue. None changes anything.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

struct SelectionStats {
  std::optional<double> average;
  std::uint64_t count = 0;
  std::uint64_t numeric = 0;
  double sum = 0;
  double min = 0;
  double max = 0;
};

// Each position counts once however the ranges overlap; hidden rows are skipped.
SelectionStats selection_statistics(const model::Sheet& sheet, std::span<const core::RangeRef> ranges);
Json selection_stats_to_json(const SelectionStats& s);

// The cap of positions one sheet.read call reads.
inline constexpr std::uint64_t kSheetReadLimit = 1'000'000;
// document.inspect lists this many undo and redo labels.
inline constexpr std::size_t kInspectLabelCount = 20;

CommandResult handle_document_inspect(Session& session, const Json& params);
CommandResult handle_sheet_read(Session& session, const Json& params);
CommandResult handle_cell_get(Session& session, const Json& params);
CommandResult handle_selection_stats(Session& session, const Json& params);
CommandResult handle_history_list(Session& session, const Json& params);
CommandResult handle_app_commands(Session& session, const Json& params);

// Parts of the workbook report.
std::string_view calc_mode_name(model::CalcMode mode) noexcept;
std::string_view input_mode_name(InputMode mode) noexcept;
std::string_view sheet_visibility_name(model::SheetVisibility v) noexcept;
void inspect_sheet_entries(const model::Workbook& wb, std::vector<Json>& out);
void inspect_table_entries(const std::vector<model::Table>& tables, std::vector<Json>& out);
void inspect_chart_entries(const std::vector<model::Chart>& charts, std::vector<Json>& out);
// "#RRGGBB", or null for no colour or an automatic one.
Json tab_color_json(const std::optional<model::Color>& color, const model::Theme& theme);

}  // namespace vorlane::engine
