#pragma once
// Worksheet tables and filters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/refs.hpp"

namespace vorlane::model {

// What the cells of a filtered column must meet; its variants come with the
// filter records of the workbook file.
struct FilterCriterion {};

// One filtered column: its offset from the filtered range's first column, and the criterion.
struct FilterColumn {
  std::uint32_t column = 0;
  FilterCriterion criterion;
};

// The sheet's filter outside tables. The range's first row holds the drop-down buttons.
struct AutoFilter {
  core::RangeRef range;
  std::vector<FilterColumn> criteria;  // empty: buttons shown, nothing filtered
};

struct TableColumn {
  std::string name;
};

struct Table {
  std::uint32_t id = 0;  // object id, shared with drawing objects
  std::string name;
  core::RangeRef range;  // the whole table, header and totals rows included
  bool header_row = false;
  bool totals_row = false;
  bool banded_rows = false;
  bool banded_cols = false;
  bool first_col = false;
  bool last_col = false;
  std::string style;                // a table style name such as "TableStyleMedium2"
  std::vector<FilterColumn> filter;  // empty when nothing is filtered
  bool filter_button = false;
  std::vector<TableColumn> columns;
};

// Position of the first column whose name equals `name` ignoring ASCII case.
std::optional<std::size_t> table_column_index(const Table& table, std::string_view name) noexcept;

}  // namespace vorlane::model
