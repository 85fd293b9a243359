#pragma once
// Writers of parts that other parts of the workbook-file layer provide in
// full; these give the same kind of text from the fields at hand until those
// land, so every save is a complete package.
#include <string>
#include <string_view>

#include "vorlane/model/cell.hpp"
#include "vorlane/model/style.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::xlsx::detail {

// Formula text as stored in a package: without the leading "=", parsed and
// printed when it parses, else unchanged.
std::string formula_text_for_xlsx(std::string_view text);
std::string stored_formula_for_xlsx(const model::Formula& f);

// The theme part of the workbook's theme.
std::string write_theme(const model::Theme& theme);

}  // namespace vorlane::xlsx::detail
