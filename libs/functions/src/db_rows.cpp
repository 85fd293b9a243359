#include "vorlane/functions/database.hpp"

namespace vorlane::functions {

namespace {

bool cell_holds(const DbCriteriaRow& row, const DbCriterionCell& cell, const core::Array& db, FunctionContext& ctx,
                std::uint64_t record) {
  if (!cell.field) return ctx.eval_criterion_formula(row.row, cell.criteria_column, db, record) == true;
  static const core::Value kEmpty;
  std::uint64_t col = *cell.field;
  const core::Value* v = &kEmpty;
  if (record < db.rows && col < db.cols && record * db.cols + col < db.data.size()) v = &db.data[record * db.cols + col];
  return criterion_matches(cell.criterion, *v);
}

}  // namespace

std::vector<std::uint64_t> db_matching_rows(bool all_match, std::span<const DbCriteriaRow> criteria,
                                            const core::Array& database, FunctionContext& ctx, std::uint64_t start,
                                            std::uint64_t end) {
  std::vector<std::uint64_t> out;
  for (std::uint64_t f = start; f < end; ++f) {
    bool match = all_match;
    for (std::size_t r = 0; !match && r < criteria.size(); ++r) {
      bool all = true;
      for (const DbCriterionCell& cell : criteria[r].cells) {
        if (!cell_holds(criteria[r], cell, database, ctx, f)) {
          all = false;
          break;
        }
      }
      match = all;
    }
    if (match) out.push_back(f);
  }
  return out;
}

}  // namespace vorlane::functions
