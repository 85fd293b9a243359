#pragma once
// Lists derived from worksheet tables: the listing of a sheet's tables, and the
// columns of a new table from its header names.
#include <span>
#include <string>
#include <vector>

#include "vorlane/engine/json.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/table.hpp"

namespace vorlane::engine {

// A JSON array with {"name", "range", "rows", "sheet"} per table of the sheet,
// in list order; "rows" counts the rows below the header row.
Json tables_to_json(const model::Sheet& sheet);

// One column per header name, with only its name set.
std::vector<model::TableColumn> table_columns_from_names(std::vector<std::string>&& names);
std::vector<model::TableColumn> table_columns_from_names(std::span<const std::string> names);

}  // namespace vorlane::engine
