#pragma once
// What a formula reads, learned from its tree without evaluating it: the areas
// it references and whether its inputs can be known from the tree at all.
#include <cstdint>
#include <vector>

#include "vorlane/calc/eval.hpp"
#include "vorlane/formula/expr.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::calc {

// The per-node callback of a tree walk (parents before children). Appends the
// areas referenced (duplicates allowed) and raises `is_volatile` for names,
// structured references, volatile and run-time-reference functions and calls of
// unknown names.
struct DepCollector {
  std::uint64_t sheet = 0;
  const model::Workbook* workbook = nullptr;
  std::vector<Area>* out = nullptr;
  bool* is_volatile = nullptr;

  void operator()(const formula::Expr& node);
};

void collect_formula_deps(DepCollector& collector, const formula::Expr& node);
// Appends the rectangle on the sheets the prefix names (none when a sheet is missing).
void record_ref_area(std::uint64_t sheet, const model::Workbook& wb, std::vector<Area>& out,
                     const formula::SheetPrefix& prefix, const core::RangeRef& range);
// Walks the whole tree with the collector (iteratively).
void collect_deps_of(const formula::Expr& root, DepCollector& collector);
// The evaluator's own built-in names that need no table entry.
bool is_evaluator_builtin(std::string_view name) noexcept;

}  // namespace vorlane::calc
