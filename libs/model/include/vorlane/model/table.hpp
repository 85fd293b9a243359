#pragma once
// Worksheet tables and filters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::model {

// One comparison of a custom filter: an operator symbol as the filter commands
// store it ("=", "<>", ">", ">=", "<", "<=", or a text match such as
// "beginsWith") and the comparison text.
struct FilterCondition {
  std::string op;
  std::string value;
  friend bool operator==(const FilterCondition&, const FilterCondition&) = default;
};

// The variants of a filter criterion (reached as FilterCriterion::Values and so on).
// The cell texts to keep; `blanks` also keeps empty cells.
struct FilterValues {
  std::vector<std::string> values;
  bool blanks = false;
  friend bool operator==(const FilterValues&, const FilterValues&) = default;
};
// One or two comparisons, joined by AND when `and_` is set, else by OR.
struct FilterCustom {
  FilterCondition a;
  std::optional<FilterCondition> b;
  bool and_ = false;
  friend bool operator==(const FilterCustom&, const FilterCustom&) = default;
};
// The largest (or smallest) `count` items, or `count` percent of them.
struct FilterTop10 {
  bool bottom = false;
  bool percent = false;
  std::uint32_t count = 10;
  friend bool operator==(const FilterTop10&, const FilterTop10&) = default;
};
struct FilterAboveAverage {
  bool above = true;  // false: below the average
  friend bool operator==(const FilterAboveAverage&, const FilterAboveAverage&) = default;
};
struct FilterFillColor {
  Color color;
  friend bool operator==(const FilterFillColor&, const FilterFillColor&) = default;
};
struct FilterFontColor {
  Color color;
  friend bool operator==(const FilterFontColor&, const FilterFontColor&) = default;
};
// Cells showing this icon of a conditional-format icon set.
struct FilterIcon {
  std::string set;
  std::optional<std::uint32_t> id;
  friend bool operator==(const FilterIcon&, const FilterIcon&) = default;
};

// What the cells of a filtered column must meet.
struct FilterCriterion {
  using Values = FilterValues;
  using Custom = FilterCustom;
  using Top10 = FilterTop10;
  using AboveAverage = FilterAboveAverage;
  using FillColor = FilterFillColor;
  using FontColor = FilterFontColor;
  using Icon = FilterIcon;

  std::variant<Values, Custom, Top10, AboveAverage, FillColor, FontColor, Icon> kind;

  friend bool operator==(const FilterCriterion&, const FilterCriterion&) = default;
};

// One filtered column: its offset from the filtered range's first column, and the criterion.
struct FilterColumn {
  std::uint32_t column = 0;
  FilterCriterion criterion;
  friend bool operator==(const FilterColumn&, const FilterColumn&) = default;
};

// The sheet's filter outside tables. The range's first row holds the drop-down buttons.
struct AutoFilter {
  core::RangeRef range;
  std::vector<FilterColumn> criteria;  // empty: buttons shown, nothing filtered
  friend bool operator==(const AutoFilter&, const AutoFilter&) = default;
};

// The function a totals row applies to a column.
enum class TotalsFunction : std::uint8_t { None, Average, Count, CountNums, Max, Min, Sum, StdDev, Var, Custom };

// How a table column maps onto an element of an XML map.
struct TableXmlColumn {
  std::uint32_t map_id = 0;
  std::string xpath{};
  std::string data_type{};
  bool denormalized = false;
  friend bool operator==(const TableXmlColumn&, const TableXmlColumn&) = default;
};
using XmlColumnPr = TableXmlColumn;

struct TableColumn {
  std::string name{};
  // The label shown in the totals row; for the Custom function, the totals-row formula.
  std::optional<std::string> totals_label{};
  std::optional<std::string> formula{};  // calculated-column formula, model text
  std::optional<std::string> unique_name{};
  std::optional<TableXmlColumn> xml{};
  TotalsFunction totals = TotalsFunction::None;
  friend bool operator==(const TableColumn&, const TableColumn&) = default;
};

struct Table {
  std::uint32_t id = 0;  // object id, shared with drawing objects
  std::string name{};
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
  std::optional<std::string> table_type{};       // "xml" for a table fed by an XML map
  std::optional<std::uint32_t> connection_id{};  // the data connection of such a table
  friend bool operator==(const Table&, const Table&) = default;
};

// Position of the first column whose name equals `name` ignoring ASCII case.
std::optional<std::size_t> table_column_index(const Table& table, std::string_view name) noexcept;

}  // namespace vorlane::model
