#pragma once
// Cell entry: the text a user types (or an agent sends) at one position turned
// into the cell to store. Every command that takes "text, number or =formula"
// goes through it.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/engine/command.hpp"
#include "vorlane/engine/json.hpp"
#include "vorlane/model/cell.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// A cell to store, none (remove what is stored there), or a refusal (Failed).
using EntryResult = std::expected<std::optional<model::Cell>, CommandError>;

// The entry at (row, col) of a sheet of the working workbook, whose style table
// may gain the style of an implied number format or of wrap text. A formula
// cell comes back with an Empty value for recalculation to fill.
EntryResult enter_cell_input(std::string_view text, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                             model::Workbook& wb);

// Stores an entry's cell, or removes the cell (and any picture) for none.
void store_entered_cell(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, std::optional<model::Cell> cell);

// The entry text of a JSON parameter: null is empty, booleans TRUE/FALSE,
// numbers and containers as compact JSON, texts as they are.
std::string json_value_to_input(const Json& v);

}  // namespace vorlane::engine
