// Until the recalculation library provides its entry points, formulas keep the
// values they were stored with.
#include "vorlane/engine/recalc.hpp"

namespace vorlane::engine {

void run_recalc_all(RecalcContext&, model::Workbook&) {}
void run_recalc_changed(RecalcContext&, model::Workbook&, std::span<const CellKey>) {}
void run_rebuild_dependency_graph(RecalcContext&, const model::Workbook&) {}

}  // namespace vorlane::engine
