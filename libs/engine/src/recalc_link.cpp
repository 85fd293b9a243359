#include "vorlane/engine/recalc.hpp"

#include "vorlane/calc/dependency_graph.hpp"

namespace vorlane::engine {

void run_recalc_all(RecalcContext& ctx, model::Workbook& wb) { calc::recalc_all(ctx, wb); }

void run_recalc_changed(RecalcContext& ctx, model::Workbook& wb, const std::vector<CellKey>& changed) {
  calc::recalc_changed(ctx, wb, changed);
}

void run_rebuild_dependency_graph(RecalcContext& ctx, const model::Workbook& wb) {
  calc::rebuild_dependency_graph(ctx.graph, wb);
}

}  // namespace vorlane::engine
