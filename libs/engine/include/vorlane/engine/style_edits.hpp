#pragma once
// Style edits that other command families apply one cell at a time: a copy of
// the cell's style with one thing changed, interned in the workbook's table.
// An id past the table's end is edited as style 0 (as style_by_id reads it).
#include <string_view>

#include "vorlane/core/value.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::engine {

// The number format as a shared text: the copy holds one more reference to it.
model::StyleId style_with_number_format(model::StyleTable& table, model::StyleId base, const core::SharedText& code);
// The same, taking over the caller's reference.
model::StyleId style_with_number_format_owned(model::StyleTable& table, model::StyleId base, core::SharedText code);
// The same from plain characters.
model::StyleId style_with_number_format_text(model::StyleTable& table, model::StyleId base, std::string_view code);
// Number format "General".
model::StyleId style_with_general_format(model::StyleTable& table, model::StyleId base);
// Wrap text on.
model::StyleId style_with_wrap(model::StyleTable& table, model::StyleId base);

}  // namespace vorlane::engine
