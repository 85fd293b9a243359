// The dependency graph: recording and removing a formula's edges, flushing the
// range indexes, rebuilding from a workbook, and the dependents queries.
#include "vorlane/calc/dependency_graph.hpp"

#include <algorithm>
#include <deque>

#include "vorlane/calc/deps.hpp"
#include "vorlane/model/cell_store.hpp"

namespace vorlane::calc {

void DependentSet::insert(const CellKey& k) {
  if (!large_.empty()) {
    large_.insert(k);
    return;
  }
  if (std::find(small_.begin(), small_.end(), k) != small_.end()) return;
  if (small_.size() < kSmall) {
    small_.push_back(k);
    return;
  }
  for (const CellKey& x : small_) large_.insert(x);
  small_.clear();
  small_.shrink_to_fit();
  large_.insert(k);
}

void DependentSet::erase(const CellKey& k) {
  if (!large_.empty()) {
    large_.erase(k);
    return;
  }
  auto it = std::find(small_.begin(), small_.end(), k);
  if (it != small_.end()) small_.erase(it);
}

std::optional<FormulaDeps> gather_formula_deps(const model::Workbook& wb, std::uint64_t sheet,
                                               const model::Formula& formula) {
  formula::SharedExpr tree = model::formula_parsed(formula);
  if (!tree) return std::nullopt;
  FormulaDeps deps;
  DepCollector c{sheet, &wb, &deps.references, &deps.is_volatile};
  collect_deps_of(*tree, c);
  return deps;
}

SplitReferences split_references(const std::vector<Area>& areas) {
  SplitReferences s;
  for (const Area& a : areas) {
    const core::RangeRef& g = a.range;
    if (g.start == g.end) {
      s.cells.push_back({a.sheet, g.start.row, g.start.col});
    } else if (g.end.col - g.start.col >= kMaxSplitColumns) {
      s.wide_ranges.push_back({a.sheet, g.start.row, g.start.col, g.end.row, g.end.col});
    } else {
      for (std::uint32_t c = g.start.col; c <= g.end.col; ++c)
        s.column_spans.push_back({a.sheet, c, g.start.row, g.end.row});
    }
  }
  auto tidy = [](auto& v) {
    if (v.size() < 2) return;
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  tidy(s.cells);
  tidy(s.column_spans);
  tidy(s.wide_ranges);
  return s;
}

void remove_formula_edges(DependencyGraph& g, const CellKey& f) {
  std::optional<FormulaDeps> deps = g.formula_deps.take(f);
  if (!deps) return;
  const SplitReferences s = split_references(deps->references);
  for (const CellKey& c : s.cells) {
    if (DependentSet* set = g.cell_edges.find(c)) {
      set->erase(f);
      if (set->empty()) g.cell_edges.erase(c);
    }
  }
  for (const ColumnSpan& span : s.column_spans) {
    const SheetColumn key{span.sheet, span.column};
    if (auto* index = g.column_spans.find(key)) {
      index->remove({span.first_row, span.last_row, f});
      g.dirty_columns.insert(key);
    }
  }
  for (const WideRange& w : s.wide_ranges) {
    if (auto* index = g.wide_ranges.find(w.sheet)) {
      index->remove({w.first_row, w.last_row, w.first_col, w.last_col, f});
      g.dirty_sheets.insert(w.sheet);
    }
  }
  g.volatile_formulas.erase(f);
}

void set_formula_edges(DependencyGraph& g, const CellKey& f, FormulaDeps deps) {
  remove_formula_edges(g, f);
  const SplitReferences s = split_references(deps.references);
  for (const CellKey& c : s.cells) g.cell_edges[c].insert(f);
  for (const ColumnSpan& span : s.column_spans) {
    const SheetColumn key{span.sheet, span.column};
    g.column_spans[key].insert({span.first_row, span.last_row, f});
    g.dirty_columns.insert(key);
  }
  for (const WideRange& w : s.wide_ranges) {
    g.wide_ranges[w.sheet].insert({w.first_row, w.last_row, w.first_col, w.last_col, f});
    g.dirty_sheets.insert(w.sheet);
  }
  if (deps.is_volatile) g.volatile_formulas.insert(f);
  g.formula_deps[f] = std::move(deps);
}

namespace {

template <class Key, class Index>
void flush_dirty(FlatSet<Key>& dirty, FlatMap<Key, Index>& indexes) {
  std::vector<Key> keys;
  keys.reserve(dirty.size());
  dirty.for_each([&](const Key& k) { keys.push_back(k); });
  dirty.clear();
  for (const Key& k : keys) {
    Index* index = indexes.find(k);
    if (!index) continue;
    if (index->needs_rebuild()) index->rebuild_index();
    if (index->is_empty()) indexes.erase(k);
  }
}

}  // namespace

void flush_range_indexes(DependencyGraph& g) {
  flush_dirty(g.dirty_columns, g.column_spans);
  flush_dirty(g.dirty_sheets, g.wide_ranges);
}

void rebuild_dependency_graph(DependencyGraph& g, const model::Workbook& wb) {
  g = DependencyGraph{};
  std::size_t formulas = 0;
  for (const model::SheetRc& sheet : wb.sheets)
    model::cell_store_for_each(sheet->cells, [&](std::uint32_t, std::uint32_t, const model::Cell& c) {
      if (c.formula) ++formulas;
    });
  g.formula_deps.reserve(formulas);
  for (std::uint64_t s = 0; s < wb.sheets.size(); ++s) {
    model::cell_store_for_each(wb.sheets[s]->cells, [&](std::uint32_t row, std::uint32_t col, const model::Cell& c) {
      if (!c.formula) return;
      if (auto deps = gather_formula_deps(wb, s, *c.formula)) set_formula_edges(g, {s, row, col}, std::move(*deps));
    });
  }
  flush_range_indexes(g);
}

// ---------------------------------------------------------------- queries

void cell_dependents(DependencyGraph& g, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                     std::vector<CellKey>& out) {
  if (const DependentSet* set = g.cell_edges.find({sheet, row, col}))
    set->for_each([&](const CellKey& k) { out.push_back(k); });
  if (auto* index = g.column_spans.find({sheet, col}))
    index->query_overlaps(row, row, [&](const ColumnSpanEntry& e) { out.push_back(e.dependent); });
  if (auto* index = g.wide_ranges.find(sheet))
    index->query_overlaps(row, row, [&](const WideRangeEntry& e) {
      if (e.first_col <= col && col <= e.last_col) out.push_back(e.dependent);
    });
}

void range_dependents(DependencyGraph& g, std::uint64_t sheet, const core::RangeRef& range,
                      std::vector<CellKey>& out) {
  const std::uint32_t r1 = range.start.row, r2 = range.end.row, c1 = range.start.col, c2 = range.end.col;
  if (!g.cell_edges.empty()) {
    const std::uint64_t n = std::uint64_t(std::uint32_t(r2 - r1 + 1)) * std::uint64_t(std::uint32_t(c2 - c1 + 1));
    if (n > 4096) {
      g.cell_edges.for_each([&](const CellKey& k, const DependentSet& set) {
        if (k.sheet == sheet && k.row >= r1 && k.row <= r2 && k.col >= c1 && k.col <= c2)
          set.for_each([&](const CellKey& d) { out.push_back(d); });
      });
    } else {
      for (std::uint32_t r = r1; r <= r2; ++r)
        for (std::uint32_t c = c1; c <= c2; ++c)
          if (const DependentSet* set = g.cell_edges.find({sheet, r, c}))
            set->for_each([&](const CellKey& d) { out.push_back(d); });
    }
  }
  if (!g.column_spans.empty()) {
    auto push = [&](const ColumnSpanEntry& e) { out.push_back(e.dependent); };
    if (g.column_spans.size() < std::uint64_t(c2) - c1 + 1) {
      g.column_spans.for_each_mut([&](const SheetColumn& k, IntervalIndex<ColumnSpanEntry>& index) {
        if (k.first == sheet && k.second >= c1 && k.second <= c2) index.query_overlaps(r1, r2, push);
      });
    } else {
      for (std::uint32_t c = c1;; ++c) {
        if (auto* index = g.column_spans.find({sheet, c})) index->query_overlaps(r1, r2, push);
        if (c == c2) break;
      }
    }
  }
  if (auto* index = g.wide_ranges.find(sheet))
    index->query_overlaps(r1, r2, [&](const WideRangeEntry& e) {
      if (e.first_col <= c2 && e.last_col >= c1) out.push_back(e.dependent);
    });
}

std::vector<Area> cell_precedent_refs(const DependencyGraph& g, const CellKey& formula) {
  if (const FormulaDeps* d = g.formula_deps.find(formula)) return d->references;
  return {};
}

std::vector<CellKey> dependents_closure(DependencyGraph& g, const std::vector<CellKey>& seeds) {
  FlatSet<CellKey> visited;
  std::vector<CellKey> order;  // visit order doubles as the queue
  auto take = [&](const CellKey& k) {
    if (visited.insert(k)) order.push_back(k);
  };
  std::vector<CellKey> found;
  for (const CellKey& s : seeds) {
    if (g.formula_deps.contains(s)) take(s);
    found.clear();
    cell_dependents(g, s.sheet, s.row, s.col, found);
    for (const CellKey& k : found) take(k);
  }
  g.volatile_formulas.for_each(take);
  for (std::size_t head = 0; head < order.size(); ++head) {
    const CellKey k = order[head];
    found.clear();
    cell_dependents(g, k.sheet, k.row, k.col, found);
    for (const CellKey& d : found) take(d);
  }
  return order;
}

}  // namespace vorlane::calc
