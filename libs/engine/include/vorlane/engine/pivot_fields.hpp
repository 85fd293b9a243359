#pragma once
// Pivot helpers shared by the pivot commands: the field lists of
// insert.pivotTable, the errors of pivot.moveField, and the date marks of a
// pivot source's columns.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/command.hpp"
#include "vorlane/model/pivot.hpp"

namespace vorlane::engine {

// One source field of a pivot: its name and whether it holds dates.
struct PivotSourceField {
  std::string name;
  bool is_date = false;
};

// What reading a field list needs of the pivot family, which knows the value
// functions, the date groupings and how a field is placed in an area.
class PivotFieldPlacer {
 public:
  virtual ~PivotFieldPlacer() = default;
  // Whether the word names a value function.
  virtual bool knows_function(std::string_view word) const = 0;
  // Places the field in the area ("rows", "columns", "values" or "filters"),
  // with a function word that knows_function accepted and a caption.
  virtual std::expected<void, CommandError> add_field(model::PivotTable& pivot, std::string_view field,
                                                      std::string_view area, std::optional<std::string_view> function,
                                                      std::optional<std::string_view> caption) = 0;
  // Groups the field by the level the word names (year, quarter, month or day);
  // any other word ("none", "ungroup", unknown) changes nothing.
  virtual void set_date_group(model::PivotField& field, std::string_view word) = 0;
};

// Reads one area's list of insert.pivotTable (a JSON array; entries are field
// names or {field, func?, name?, group?}) into the pivot being built, in list
// order. The first failing entry ends the read; fields added before it stay.
std::expected<void, CommandError> parse_pivot_field_specs(std::span<const PivotSourceField> source,
                                                          model::PivotTable& pivot, const Json& items,
                                                          std::string_view area, PivotFieldPlacer& placer);

// "`{field}` isn't in the values area" for pivot.moveField.
CommandError field_not_in_values_error(std::string_view field);
// "`{field}` isn't in the {area} area" for pivot.moveField.
CommandError field_not_in_area_error(std::string_view field, std::string_view area);

// Per source column: whether its number-format code (none: no code) formats
// numbers as dates or times in one of its numeric sections.
std::vector<bool> date_format_flags(std::span<const std::optional<std::string>> codes);

}  // namespace vorlane::engine
