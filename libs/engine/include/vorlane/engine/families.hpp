#pragma once
// The family table builders the registry joins, in registry order. Each lives
// in its own file under src/cmd/ and returns a new list of rows.
#include <vector>

#include "vorlane/engine/command.hpp"

namespace vorlane::engine {

std::vector<CommandSpec> build_file_command_table();       // 1  src/cmd/file.cpp
std::vector<CommandSpec> build_edit_command_table();       // 2  src/cmd/edit.cpp
std::vector<CommandSpec> build_home_command_table();       // 3  src/cmd/home.cpp
std::vector<CommandSpec> build_sheet_command_table();      // 4  src/cmd/sheet.cpp
std::vector<CommandSpec> build_insert_command_table();     // 5  src/cmd/insert.cpp
std::vector<CommandSpec> build_data_command_table();       // 6  src/cmd/data.cpp
std::vector<CommandSpec> build_formulas_command_table();   // 7  src/cmd/formulas.cpp
std::vector<CommandSpec> build_review_command_table();     // 8  src/cmd/review.cpp
std::vector<CommandSpec> build_view_command_table();       // 9  src/cmd/view.cpp
std::vector<CommandSpec> build_inspect_command_table();    // 10 src/cmd/examine.cpp
std::vector<CommandSpec> build_extra_command_table();      // 11 src/cmd/extra.cpp
std::vector<CommandSpec> build_draw_command_table();       // 12 src/cmd/draw.cpp
std::vector<CommandSpec> build_spelling_command_table();   // 13 src/cmd/spelling.cpp
std::vector<CommandSpec> build_solver_rows();              // 14 src/cmd/solver_rows.cpp: data.solver, data.solverReport
std::vector<CommandSpec> build_pivot_command_table();      // 15 src/cmd/pivot.cpp
std::vector<CommandSpec> build_slicer_command_table();     // 16 src/cmd/slicer.cpp
std::vector<CommandSpec> build_whatif_command_table();     // 17 src/cmd/whatif.cpp
std::vector<CommandSpec> build_forecast_sheet_row();       // 18 src/cmd/forecast_row.cpp: data.forecastSheet
std::vector<CommandSpec> build_analysis_tools_row();       // 19 src/cmd/analysis_row.cpp: data.analysisToolPak
std::vector<CommandSpec> build_print_command_table();      // 20 src/cmd/print.cpp

}  // namespace vorlane::engine
