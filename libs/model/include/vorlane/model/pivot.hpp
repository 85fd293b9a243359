#pragma once
// Pivot table definitions kept in a sheet.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/core/refs.hpp"

namespace vorlane::model {

enum class PivotLayout : std::uint8_t { Compact, Outline, Tabular };

struct PivotField {
  std::string source_col;
  std::vector<std::string> collapsed_items;
};

struct PivotValue {
  std::string source_col;
};

struct PivotFilter {
  std::string source_col;
  std::optional<std::vector<std::string>> selected;  // none: every item
};

struct PivotCalcField {
  std::string name;
};

struct PivotTable {
  std::uint32_t id = 0;
  std::string name;
  std::string source;
  core::CellRef anchor;
  std::vector<PivotField> rows;
  std::vector<PivotField> columns;
  std::vector<PivotValue> values;
  std::vector<PivotFilter> filters;
  PivotLayout layout = PivotLayout::Compact;
  bool grand_totals_rows = true;
  bool grand_totals_cols = true;
  bool subtotals = true;
  bool subtotals_top = true;
  std::string style;
  bool show_headers = true;
  std::optional<core::RangeRef> last_range;
  std::vector<PivotCalcField> calculated_fields;
  bool values_on_rows = false;
  std::optional<std::uint32_t> values_position;
};

// A new definition: "PivotTable1" at A1, style "PivotStyleLight16", totals and headers on.
PivotTable pivot_table_default();

}  // namespace vorlane::model
