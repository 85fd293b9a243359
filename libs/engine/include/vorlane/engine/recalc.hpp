#pragma once
// The one place where the command system reaches recalculation: the state a
// document keeps between edits, the key of a changed cell, and the three calls
// that command bodies, new documents, undo and redo make.
#include <cstdint>
#include <span>

#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// A changed cell: sheet position, row, column.
struct CellKey {
  std::uint64_t sheet = 0;
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  friend auto operator<=>(const CellKey&, const CellKey&) = default;
};

// The recalculation state of one document (its dependency graph and the rest).
struct RecalcContext {
  std::uint64_t evaluated_count = 0;
};

// Rebuilds the graph and evaluates every formula of the workbook.
void run_recalc_all(RecalcContext& ctx, model::Workbook& wb);
// Updates the graph for the changed cells and evaluates them and their dependents.
void run_recalc_changed(RecalcContext& ctx, model::Workbook& wb, std::span<const CellKey> changed);
// Rebuilds the graph from a snapshot that already holds its computed values.
void run_rebuild_dependency_graph(RecalcContext& ctx, const model::Workbook& wb);

}  // namespace vorlane::engine
