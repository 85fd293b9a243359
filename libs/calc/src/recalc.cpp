// The recalculation driver: entry points, sweeps with iterative passes, and the
// write-back of values and spilled arrays.
#include "vorlane/calc/recalc.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vorlane/calc/stack.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/functions/recalculation.hpp"
#include "vorlane/model/cell_store.hpp"

namespace vorlane::calc {

using core::CellError;
using core::RangeRef;
using core::Value;

bool profiling() noexcept { return std::getenv("VORLANE_TABLES_PROFILE") != nullptr; }

void profile_line(std::string_view text) {
  if (!profiling()) return;
  std::string line(text);
  line += '\n';
  // A profile line is a courtesy: a failed write changes nothing.
  (void)std::fwrite(line.data(), 1, line.size(), stderr);
}

double clock_ms() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
  return us < 0 ? 0.0 : double(us) / 1000.0;
}

namespace {

bool is_spill_error(const Value& v) { return v.is_error() && v.as_error() == CellError::Spill; }

RangeRef spill_area(const CellKey& k, const core::Array& a) {
  auto end = [](std::uint32_t start, std::uint64_t n) {
    const std::uint64_t e = std::uint64_t(start) + std::max<std::uint64_t>(n, 1) - 1;
    return e > UINT32_MAX ? UINT32_MAX : std::uint32_t(e);
  };
  return {{k.row, k.col}, {end(k.row, a.rows), end(k.col, a.cols)}};
}

bool intersects(const RangeRef& a, const RangeRef& b) {
  return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
         b.start.col <= a.end.col;
}

bool contains_range(const RangeRef& outer, const RangeRef& inner) {
  return outer.contains(inner.start) && outer.contains(inner.end);
}

// Removes the spilled values of a recorded spill inside its range.
void erase_spilled(model::Sheet& s, const RangeRef& g) {
  auto it = s.spilled_values.lower_bound(g.start);
  while (it != s.spilled_values.end() && it->first.row <= g.end.row) {
    if (g.contains(it->first))
      it = s.spilled_values.erase(it);
    else
      ++it;
  }
}

// A recorded spill that already shows exactly this array, with nothing now in its way.
bool unchanged_spill(const model::Sheet& s, const core::CellRef& anchor, const RangeRef& old, const core::Array& a) {
  const CellKey k{0, anchor.row, anchor.col};
  if (spill_area(k, a) != old) return false;
  const std::uint64_t width = old.cols();
  std::uint64_t seen = 0;
  for (auto it = s.spilled_values.lower_bound(old.start); it != s.spilled_values.end() && it->first.row <= old.end.row;
       ++it) {
    if (!old.contains(it->first)) continue;
    const std::uint64_t n = std::uint64_t(it->first.row - old.start.row) * width + (it->first.col - old.start.col);
    const Value& want = n < a.data.size() ? a.data[n] : Value();
    if (n == 0 || !model::value_bits_eq(it->second, want)) return false;
    ++seen;
  }
  if (seen + 1 != old.cell_count()) return false;
  bool occupied = false;
  model::cell_store_for_each_in(s.cells, old, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
    if ((r != anchor.row || c != anchor.col) && cell.has_content()) occupied = true;
    return !occupied;
  });
  if (occupied) return false;
  if (std::any_of(s.merges.begin(), s.merges.end(), [&](const RangeRef& m) { return intersects(m, old); })) return false;
  return std::none_of(s.tables.begin(), s.tables.end(), [&](const model::Table& t) { return t.range.contains(anchor); });
}

// Stores a value into an existing cell, copying the sheet and band only when it differs.
void write_value(model::Workbook& wb, const CellKey& k, const Value& v) {
  const model::Cell* cell = model::cell_store_get(wb.sheets[k.sheet]->cells, k.row, k.col);
  if (!cell || model::value_bits_eq(cell->value, v)) return;
  model::Sheet& s = model::sheet_make_mut(wb.sheets[k.sheet]);
  if (model::Cell* c = model::cell_store_get_mut(s.cells, k.row, k.col)) c->value = v;
}

// The iterative convergence test of one key: numbers within max_change, else exactly equal.
bool converged(const Value& n, Value o, double max_change) {
  if (o.is_empty() || (o.is_error() && o.as_error() == CellError::Circ)) o = Value::number(0);
  if (n.is_number() && o.is_number()) {
    const double d = n.as_number() - o.as_number();
    if (std::isnan(d)) return false;
    return d == 0 || std::fabs(d) < max_change;
  }
  if (n.kind() != o.kind()) return false;
  return n == o;
}

void run_iterations(RecalcState& state, model::Workbook& wb, const std::vector<CellKey>& seeds) {
  std::vector<CellKey> list;
  for (const CellKey& k : seeds)
    if (state.provisional.contains(k)) list.push_back(k);
  const std::uint64_t n = list.size();
  const std::uint64_t quota = n > kIterationWorkLimit ? 0 : kIterationWorkLimit / std::max<std::uint64_t>(n, 1);
  const std::uint64_t limit = std::min<std::uint64_t>(std::max<std::uint64_t>(quota, 1), wb.calc.max_iterations);
  std::uint64_t counter = 1;
  while (counter < limit) {
    bool done = true;
    state.cycle_members.for_each([&](const CellKey& k) {
      if (!done) return;
      const FormulaSlot* slot = state.formulas().find(k);
      if (!slot || slot->state != SlotState::Computed) return;
      Value old;
      if (const Value* prev = state.previous_values.find(k))
        old = *prev;
      else if (k.sheet < wb.sheets.size())
        old = model::sheet_value_at(*wb.sheets[k.sheet], k.row, k.col);
      if (!converged(slot->value, old, wb.calc.max_change)) done = false;
    });
    if (done) break;
    state.previous_values.clear();
    for (const CellKey& k : list) state.reopen(k);
    for (const CellKey& k : list) state.spill_anchors.erase(k);
    for (const CellKey& k : list) state.evaluate_seed(k);
    ++counter;
  }
  if (profiling())
    profile_line(fmt::format("  iterative calculation: {} passes over {} formulas", counter, state.provisional.size()));
}

void sort_unique(std::vector<CellKey>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

void recalc_seeds_here(RecalcContext& ctx, model::Workbook& wb, std::vector<CellKey> seeds) {
  bool volatile_trigger = !ctx.graph.volatile_formulas.empty();
  for (int sweep = 0; sweep < kMaxSweeps && !seeds.empty(); ++sweep) {
    std::sort(seeds.begin(), seeds.end());
    FormulaMap formulas(seeds.size());
    for (const CellKey& k : seeds) {
      if (k.sheet >= wb.sheets.size()) continue;
      const model::Cell* cell = model::cell_store_get(wb.sheets[k.sheet]->cells, k.row, k.col);
      if (!cell || !cell->formula) continue;
      formula::SharedExpr expr = model::formula_parsed(*cell->formula);
      if (!expr) continue;
      FormulaSlot& slot = formulas[k];
      const auto* call = expr->get_if<formula::Expr::Call>();
      slot.groupby_root = call && (call->name == "GROUPBY" || call->name == "PIVOTBY");
      slot.expr = std::move(expr);
      slot.value = Value();
      slot.state = SlotState::Pending;
    }
    const double now = ctx.fixed_now ? *ctx.fixed_now : now_serial_from_clock();
    std::uint64_t rng = ctx.rng_state;
    const double t_eval = clock_ms();
    RecalcState state(wb, formulas, rng, now, wb.calc.iterative);
    for (const CellKey& k : seeds) state.evaluate_seed(k);
    if (wb.calc.iterative && !state.cycle_members.empty()) run_iterations(state, wb, seeds);
    const std::uint64_t computed = state.computed_count();
    ctx.rng_state = rng;
    if (profiling()) profile_line(fmt::format("  eval {} formulas {:.1f} ms", computed, clock_ms() - t_eval));
    const double t_write = clock_ms();
    ctx.evaluated_count = computed;
    ctx.circular_cells = std::move(state.cycle_cells);
    std::vector<CellKey> reseeds = write_back_sweep(ctx, wb, state, seeds, t_write, volatile_trigger);
    if (reseeds.empty()) break;
    seeds = dependents_closure(ctx.graph, reseeds);
  }
}

}  // namespace

std::vector<CellKey> write_back_sweep(RecalcContext& ctx, model::Workbook& wb, RecalcState& state,
                                      const std::vector<CellKey>& seeds, double t_write, bool& volatile_trigger) {
  // Values: a cell is written (and its sheet and band copied) only when its value changed.
  state.formulas().for_each([&](const CellKey& k, const FormulaSlot& slot) {
    if (slot.state != SlotState::Computed || k.sheet >= wb.sheets.size()) return;
    write_value(wb, k, slot.value);
  });

  std::vector<CellKey> reseeds;
  struct Vacated {
    std::uint64_t sheet;
    RangeRef area;
  };
  std::vector<Vacated> vacated;
  std::vector<CellKey> readers;
  for (const CellKey& seed : seeds) {
    if (seed.sheet >= wb.sheets.size()) continue;
    const core::CellRef anchor{seed.row, seed.col};
    const core::Rc<core::Array>* arr = state.spill_anchors.find(seed);
    std::optional<RangeRef> old;
    if (auto it = wb.sheets[seed.sheet]->spill_ranges.find(anchor); it != wb.sheets[seed.sheet]->spill_ranges.end()) {
      old = it->second;
      if (arr && unchanged_spill(*wb.sheets[seed.sheet], anchor, *old, **arr)) {
        // The same array over the same cells: nothing to write, so nothing is copied.
        readers.clear();
        range_dependents(ctx.graph, seed.sheet, *old, readers);
        for (const CellKey& k : readers)
          if (k != seed) reseeds.push_back(k);
        continue;
      }
      model::Sheet& s = model::sheet_make_mut(wb.sheets[seed.sheet]);
      erase_spilled(s, *old);
      s.spill_ranges.erase(anchor);
    }
    RangeRef area;
    bool record = false;
    if (!arr) {
      if (!old) continue;
      area = *old;
      record = true;
    } else {
      const core::Array& a = **arr;
      const RangeRef rect = spill_area(seed, a);
      const model::Sheet& cs = *wb.sheets[seed.sheet];
      bool refused = rect.end.row > core::kMaxRow || rect.end.col > core::kMaxCol;
      if (!refused) {
        model::cell_store_for_each_in(cs.cells, rect, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
          if ((r != seed.row || c != seed.col) && cell.has_content()) refused = true;
          return !refused;
        });
      }
      if (!refused) {
        for (auto it = cs.spilled_values.lower_bound(rect.start);
             it != cs.spilled_values.end() && it->first.row <= rect.end.row; ++it)
          if (rect.contains(it->first) && it->first != anchor) {
            refused = true;
            break;
          }
      }
      if (!refused)
        refused = std::any_of(cs.merges.begin(), cs.merges.end(), [&](const RangeRef& m) { return intersects(m, rect); });
      if (!refused)
        refused = std::any_of(cs.tables.begin(), cs.tables.end(),
                              [&](const model::Table& t) { return t.range.contains(anchor); });
      if (refused) {
        write_value(wb, seed, Value::error(CellError::Spill));
        if (!old) continue;
        area = *old;
        record = true;
      } else {
        model::Sheet& s = model::sheet_make_mut(wb.sheets[seed.sheet]);
        const std::uint64_t width = rect.cols();
        for (std::uint64_t i = 0; i < rect.rows(); ++i) {
          for (std::uint64_t j = 0; j < width; ++j) {
            const std::uint64_t n = i * width + j;
            if (n == 0) continue;
            s.spilled_values[{rect.start.row + std::uint32_t(i), rect.start.col + std::uint32_t(j)}] =
                n < a.data.size() ? a.data[n] : Value();
          }
        }
        s.spill_ranges[anchor] = rect;
        if (old) {
          area = {{std::min(old->start.row, rect.start.row), std::min(old->start.col, rect.start.col)},
                  {std::max(old->end.row, rect.end.row), std::max(old->end.col, rect.end.col)}};
          record = !contains_range(rect, *old);
        } else {
          area = rect;
        }
      }
    }
    readers.clear();
    range_dependents(ctx.graph, seed.sheet, area, readers);
    for (const CellKey& k : readers)
      if (k != seed) reseeds.push_back(k);
    if (record) {
      const auto& ranges = wb.sheets[seed.sheet]->spill_ranges;
      auto it = ranges.find(anchor);
      if (it == ranges.end() || !contains_range(it->second, area)) vacated.push_back({seed.sheet, area});
    }
  }

  if (volatile_trigger && !state.spill_anchors.empty()) {
    ctx.graph.volatile_formulas.for_each([&](const CellKey& k) { reseeds.push_back(k); });
    volatile_trigger = false;
  }
  for (const Vacated& v : vacated) {
    if (ctx.graph.formula_deps.empty() || v.sheet >= wb.sheets.size()) continue;
    const model::Sheet& s = *wb.sheets[v.sheet];
    ctx.graph.formula_deps.for_each([&](const CellKey& k, const FormulaDeps&) {
      if (k.sheet == v.sheet && k.row <= v.area.end.row && k.col <= v.area.end.col &&
          is_spill_error(model::sheet_value_at(s, k.row, k.col)))
        reseeds.push_back(k);
    });
  }
  if (profiling()) profile_line(fmt::format("  write-back {:.1f} ms", clock_ms() - t_write));
  sort_unique(reseeds);
  return reseeds;
}

void recalc_seeds(RecalcContext& ctx, model::Workbook& wb, std::vector<CellKey> seeds) {
  // What the function library kept for the previous recalculation goes.
  functions::begin_recalculation();
  run_on_evaluation_stack([&] { recalc_seeds_here(ctx, wb, std::move(seeds)); });
}

void recalc_all(RecalcContext& ctx, model::Workbook& wb) {
  rebuild_dependency_graph(ctx.graph, wb);
  for (model::SheetRc& sheet : wb.sheets) {
    if (sheet->spilled_values.empty() && sheet->spill_ranges.empty()) continue;
    model::Sheet& s = model::sheet_make_mut(sheet);
    s.spilled_values.clear();
    s.spill_ranges.clear();
  }
  std::vector<CellKey> seeds;
  seeds.reserve(ctx.graph.formula_deps.size());
  ctx.graph.formula_deps.for_each([&](const CellKey& k, const FormulaDeps&) { seeds.push_back(k); });
  recalc_seeds(ctx, wb, std::move(seeds));
}

void recalc_changed(RecalcContext& ctx, model::Workbook& wb, const std::vector<CellKey>& changed) {
  struct Vacated {
    std::uint64_t sheet;
    RangeRef range;
  };
  std::vector<Vacated> vacated;
  for (const CellKey& k : changed) {
    const bool sheet_ok = k.sheet < wb.sheets.size();
    const model::Cell* cell = sheet_ok ? model::cell_store_get(wb.sheets[k.sheet]->cells, k.row, k.col) : nullptr;
    if (cell && cell->formula) {
      if (auto deps = gather_formula_deps(wb, k.sheet, *cell->formula)) {
        set_formula_edges(ctx.graph, k, std::move(*deps));
        continue;
      }
    }
    remove_formula_edges(ctx.graph, k);
    if (!sheet_ok) continue;
    const model::Sheet& cs = *wb.sheets[k.sheet];
    if (auto it = cs.spill_ranges.find({k.row, k.col}); it != cs.spill_ranges.end()) {
      const RangeRef range = it->second;
      model::Sheet& s = model::sheet_make_mut(wb.sheets[k.sheet]);
      erase_spilled(s, range);
      s.spill_ranges.erase({k.row, k.col});
      vacated.push_back({k.sheet, range});
    }
    if (cell && cell->formula) write_value(wb, k, Value::error(CellError::Name));
  }
  flush_range_indexes(ctx.graph);

  if (wb.calc.mode == model::CalcMode::Manual) {
    std::vector<CellKey> seeds;
    for (const CellKey& k : changed)
      if (ctx.graph.formula_deps.contains(k)) seeds.push_back(k);
    recalc_seeds(ctx, wb, std::move(seeds));
    return;
  }

  std::vector<CellKey> seeds = changed;
  struct Bound {
    std::uint32_t row = 0, col = 0;
  };
  FlatMap<std::uint64_t, Bound> clearance;
  for (const CellKey& k : changed) {
    if (k.sheet >= wb.sheets.size()) continue;
    const model::Sheet& s = *wb.sheets[k.sheet];
    for (const auto& [anchor, range] : s.spill_ranges)
      if (anchor != core::CellRef{k.row, k.col} && range.contains({k.row, k.col}))
        seeds.push_back({k.sheet, anchor.row, anchor.col});
    const RangeRef window{{k.row >= 64 ? k.row - 64 : 0, k.col >= 64 ? k.col - 64 : 0}, {k.row, k.col}};
    model::cell_store_for_each_in(s.cells, window, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
      if ((r != k.row || c != k.col) && is_spill_error(cell.value)) seeds.push_back({k.sheet, r, c});
    });
    if (!model::cell_store_has_content(s.cells, k.row, k.col)) {
      auto [b, inserted] = clearance.try_emplace(k.sheet);
      if (inserted) *b = Bound{k.row, k.col};
      b->row = std::max(b->row, k.row);
      b->col = std::max(b->col, k.col);
    }
  }
  if (!ctx.graph.formula_deps.empty()) {
    clearance.for_each([&](const std::uint64_t& sheet, const Bound& b) {
      const model::Sheet& s = *wb.sheets[sheet];
      ctx.graph.formula_deps.for_each([&](const CellKey& f, const FormulaDeps&) {
        if (f.sheet == sheet && f.row <= b.row && f.col <= b.col && is_spill_error(model::sheet_value_at(s, f.row, f.col)))
          seeds.push_back(f);
      });
    });
  }
  auto add_cells = [&](std::uint64_t sheet, const RangeRef& g) {
    for (std::uint32_t r = g.start.row;; ++r) {
      for (std::uint32_t c = g.start.col;; ++c) {
        seeds.push_back({sheet, r, c});
        if (c == g.end.col) break;
      }
      if (r == g.end.row) break;
    }
  };
  for (const CellKey& k : changed) {
    if (k.sheet >= wb.sheets.size()) continue;
    const auto& ranges = wb.sheets[k.sheet]->spill_ranges;
    if (auto it = ranges.find({k.row, k.col}); it != ranges.end()) add_cells(k.sheet, it->second);
  }
  for (const Vacated& v : vacated) add_cells(v.sheet, v.range);

  const double t0 = clock_ms();
  std::vector<CellKey> closure = dependents_closure(ctx.graph, seeds);
  const double t1 = clock_ms();
  const std::size_t closure_size = closure.size();
  recalc_seeds(ctx, wb, std::move(closure));
  const double t2 = clock_ms();
  if (profiling())
    profile_line(fmt::format("recalc: {} seeds, closure {} cells {:.1f} ms, run {:.1f} ms", seeds.size(), closure_size,
                             t1 - t0, t2 - t1));
}

Value eval_expr_at(const model::Workbook& wb, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                   const formula::Expr& expr) {
  FormulaMap none;
  std::uint64_t rng = kOneOffRandomSeed;
  RecalcState state(wb, none, rng, now_serial_from_clock(), false);
  EvalContext ctx(state, sheet, row, col, 1);
  EvalResult r = eval_expr(ctx, expr);
  ctx.depth = 0;
  return deref_result(ctx, std::move(r));
}

Value eval_formula_text_at(const model::Workbook& wb, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                           std::string_view text) {
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  auto tree = formula::parse_formula(text);
  if (!tree) return Value::error(CellError::Name);
  return eval_expr_at(wb, sheet, row, col, *tree);
}

}  // namespace vorlane::calc
