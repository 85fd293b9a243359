#pragma once
// Which sheets a formula-reference text names, and whether the workbook still
// has them; used to decide whether kept charts can be written back.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/sheet.hpp"

namespace vorlane::xlsx {

// The sheet names that the text refers to, in order: a quoted name ("''"
// standing for one quote) or a run up to a space, "!", "'", "(", ")" or ",",
// each only when "!" follows directly, it is not empty and it does not begin
// with "[" (another workbook).
std::vector<std::string> sheet_names_in_formula_text(std::string_view text);

// True when no sheet bears the name: the first 31 characters of both compared
// ignoring ASCII case.
bool sheet_name_missing(std::string_view name, std::span<const model::SheetRc> sheets) noexcept;

// True as soon as one text refers to a sheet that the workbook lacks.
bool references_missing_sheet(std::span<const std::string> texts, std::span<const model::SheetRc> sheets);

}  // namespace vorlane::xlsx
