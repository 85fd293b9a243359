#pragma once
// The one place where the command system reaches recalculation: the state a
// document keeps between edits, the key of a changed cell, and the three calls
// that command bodies, new documents, undo and redo make.
#include <vector>

#include "vorlane/calc/cell_key.hpp"
#include "vorlane/calc/recalc.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// A changed cell: sheet position, row, column.
using CellKey = calc::CellKey;
// The recalculation state of one document: its dependency graph and the rest.
using RecalcContext = calc::RecalcContext;

// Rebuilds the graph and evaluates every formula of the workbook.
void run_recalc_all(RecalcContext& ctx, model::Workbook& wb);
// Updates the graph for the changed cells and evaluates them and their dependents.
void run_recalc_changed(RecalcContext& ctx, model::Workbook& wb, const std::vector<CellKey>& changed);
// Rebuilds the graph from a snapshot that already holds its computed values.
void run_rebuild_dependency_graph(RecalcContext& ctx, const model::Workbook& wb);

}  // namespace vorlane::engine
