#pragma once
// The query shared by the database functions (DSUM ... DVARP): the field, the
// criteria rows and the records that meet them.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorlane/core/rc.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions {

// One non-empty criteria cell.
struct DbCriterionCell {
  std::optional<std::uint64_t> field;  // the database column its header names; none: a computed condition
  std::uint64_t criteria_column = 0;   // its column in the criteria block
  Criterion criterion;
};

// One criteria row below the header; its cells must all hold.
struct DbCriteriaRow {
  std::uint64_t row = 0;  // its row in the criteria block (1 for the first below the header)
  std::vector<DbCriterionCell> cells;
};

// The record rows in [start, end) that at least one criteria row accepts (every
// row with all_match). Computed conditions ask the context.
std::vector<std::uint64_t> db_matching_rows(bool all_match, std::span<const DbCriteriaRow> criteria,
                                            const core::Array& database, FunctionContext& ctx, std::uint64_t start,
                                            std::uint64_t end);

struct DbQuery {
  std::optional<std::uint64_t> field;  // 0-based column, none when no field was given
  core::Rc<core::Array> database;
  std::vector<std::uint64_t> rows;  // matching records (1 and up), ascending
};

FnExpected<DbQuery> db_query(std::span<const CallArg> args, FunctionContext& ctx);
// The first column whose header equals the trimmed text (case-insensitive; a
// number header by its General text).
std::optional<std::uint64_t> db_find_field(const core::Array& database, std::string_view text);
// The Number values of the field column in the matching records.
FnExpected<std::vector<double>> db_field_numbers(std::span<const CallArg> args, FunctionContext& ctx);

}  // namespace vorlane::functions
