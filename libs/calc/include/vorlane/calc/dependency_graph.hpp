#pragma once
// Which cells every formula reads, kept per Document so that an edit finds the
// formulas to evaluate again: single-cell edges, row spans of ranges up to 64
// columns wide in per-column interval indexes, and wider ranges whole in a
// per-sheet index. Formulas whose inputs the tree does not show are volatile.
#include <cstdint>
#include <optional>
#include <vector>

#include "vorlane/calc/cell_key.hpp"
#include "vorlane/calc/eval.hpp"
#include "vorlane/calc/interval_index.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::calc {

// Ranges at most this many columns wide are cut into one row span per column.
inline constexpr std::uint32_t kMaxSplitColumns = 64;

struct FormulaDeps {
  std::vector<Area> references;  // in gathering order, duplicates kept
  bool is_volatile = false;
};

struct ColumnSpanEntry {
  std::uint32_t first_row = 0;
  std::uint32_t last_row = 0;
  CellKey dependent;
  friend auto operator<=>(const ColumnSpanEntry&, const ColumnSpanEntry&) = default;
};

struct WideRangeEntry {
  std::uint32_t first_row = 0;
  std::uint32_t last_row = 0;
  std::uint32_t first_col = 0;
  std::uint32_t last_col = 0;
  CellKey dependent;
  friend auto operator<=>(const WideRangeEntry&, const WideRangeEntry&) = default;
};

struct ColumnSpan {
  std::uint64_t sheet = 0;
  std::uint32_t column = 0;
  std::uint32_t first_row = 0;
  std::uint32_t last_row = 0;
  friend auto operator<=>(const ColumnSpan&, const ColumnSpan&) = default;
};

struct WideRange {
  std::uint64_t sheet = 0;
  std::uint32_t first_row = 0;
  std::uint32_t first_col = 0;
  std::uint32_t last_row = 0;
  std::uint32_t last_col = 0;
  friend auto operator<=>(const WideRange&, const WideRange&) = default;
};

struct SplitReferences {
  std::vector<CellKey> cells;
  std::vector<ColumnSpan> column_spans;
  std::vector<WideRange> wide_ranges;
};

using SheetColumn = std::pair<std::uint64_t, std::uint32_t>;

// The dependents of one referenced cell: a few inline, a hash set when many.
class DependentSet {
 public:
  bool empty() const noexcept { return small_.empty() && large_.empty(); }
  void insert(const CellKey& k);
  void erase(const CellKey& k);
  template <class F>
  void for_each(F&& f) const {
    for (const CellKey& k : small_) f(k);
    large_.for_each(f);
  }

 private:
  static constexpr std::size_t kSmall = 8;
  std::vector<CellKey> small_;
  FlatSet<CellKey> large_;
};

struct DependencyGraph {
  FlatMap<CellKey, FormulaDeps> formula_deps;
  FlatMap<CellKey, DependentSet> cell_edges;
  FlatMap<SheetColumn, IntervalIndex<ColumnSpanEntry>> column_spans;
  FlatMap<std::uint64_t, IntervalIndex<WideRangeEntry>> wide_ranges;
  FlatSet<CellKey> volatile_formulas;
  FlatSet<SheetColumn> dirty_columns;
  FlatSet<std::uint64_t> dirty_sheets;
};

// The references and volatility of one formula; none when it does not parse.
std::optional<FormulaDeps> gather_formula_deps(const model::Workbook& wb, std::uint64_t sheet,
                                               const model::Formula& formula);
SplitReferences split_references(const std::vector<Area>& areas);
void set_formula_edges(DependencyGraph& g, const CellKey& formula, FormulaDeps deps);
void remove_formula_edges(DependencyGraph& g, const CellKey& formula);
// Rebuilds or drops the indexes changed since the last flush; run before any query.
void flush_range_indexes(DependencyGraph& g);
void rebuild_dependency_graph(DependencyGraph& g, const model::Workbook& wb);

// ---------------------------------------------------------------- queries

// Direct dependents of a cell (a formula may be appended once per way it reads the cell).
void cell_dependents(DependencyGraph& g, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                     std::vector<CellKey>& out);
void range_dependents(DependencyGraph& g, std::uint64_t sheet, const core::RangeRef& range,
                      std::vector<CellKey>& out);
std::vector<Area> cell_precedent_refs(const DependencyGraph& g, const CellKey& formula);
// The formula seeds, every volatile formula and everything that reads them,
// directly or through other formulas; each once.
std::vector<CellKey> dependents_closure(DependencyGraph& g, const std::vector<CellKey>& seeds);

}  // namespace vorlane::calc
