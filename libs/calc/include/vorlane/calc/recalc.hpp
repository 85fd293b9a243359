#pragma once
// Recalculation: the entry points that commands call after an edit, the sweeps
// that evaluate seed cells and write the results back with spilled arrays, and
// the one-off evaluation of a formula at a cell.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "vorlane/calc/cell_key.hpp"
#include "vorlane/calc/dependency_graph.hpp"
#include "vorlane/calc/recalc_state.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::calc {

inline constexpr std::uint64_t kInitialRandomState = 0x9E3779B97F4A7C15ULL;
inline constexpr int kMaxSweeps = 8;
// Iterative calculation keeps one sweep near this many formula evaluations.
inline constexpr std::uint64_t kIterationWorkLimit = 10'000'000;

// The calculation state a Document keeps from one recalculation to the next.
struct RecalcContext {
  std::optional<double> fixed_now;     // answered by NOW and TODAY instead of the clock
  std::vector<CellKey> circular_cells;  // where circular reads were met in the last sweep
  DependencyGraph graph;
  std::uint64_t rng_state = kInitialRandomState;
  std::uint64_t evaluated_count = 0;  // formula cells evaluated by the last sweep
};

// Rebuilds the dependency graph and evaluates every formula of the workbook.
void recalc_all(RecalcContext& ctx, model::Workbook& wb);
// Updates the graph for the changed cells and evaluates what they affect (in
// Manual mode only the changed formulas themselves).
void recalc_changed(RecalcContext& ctx, model::Workbook& wb, const std::vector<CellKey>& changed);
// Evaluates the seeds in sweeps (at most kMaxSweeps) and writes the results back.
void recalc_seeds(RecalcContext& ctx, model::Workbook& wb, std::vector<CellKey> seeds);
// Writes a sweep's values and spills into the workbook; returns the cells to
// evaluate again, sorted, without repeats.
std::vector<CellKey> write_back_sweep(RecalcContext& ctx, model::Workbook& wb, RecalcState& state,
                                      const std::vector<CellKey>& seeds, double t_write, bool& volatile_trigger);

// The value of an expression evaluated as the formula of a cell, reading the
// workbook as stored; nothing is recomputed or written.
core::Value eval_expr_at(const model::Workbook& wb, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                         const formula::Expr& expr);
// The same for formula text; text that does not parse gives #NAME?.
core::Value eval_formula_text_at(const model::Workbook& wb, std::uint64_t sheet, std::uint32_t row,
                                 std::uint32_t col, std::string_view text);

// Milliseconds since 1970 (0 before it), for the profile lines.
double clock_ms();
// Writes one line to standard error when VORLANE_TABLES_PROFILE is set; a failed write is ignored.
void profile_line(std::string_view text);
bool profiling() noexcept;

}  // namespace vorlane::calc
