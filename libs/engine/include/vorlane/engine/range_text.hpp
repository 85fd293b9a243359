#pragma once
// Absolute, sheet-qualified range texts ("Model!$B$5:$D$9"), as the solver
// stores its cell lists in the workbook.
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::engine {

// The reference (any sheet prefix dropped, white space trimmed) as `sheet` +
// "!" + absolute corners; one cell is written once. `sheet` is written as
// given (quoting is the caller's business). None when the text is no range.
std::optional<std::string> absolute_range_text(std::string_view reference, std::string_view sheet);

}  // namespace vorlane::engine
