#pragma once
// JSON forms of model records that inspection results reuse.
#include <vector>

#include "vorlane/engine/json.hpp"
#include "vorlane/model/objects.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

Json comment_to_json(const model::Comment& c);
Json hyperlink_to_json(const model::Hyperlink& h);
// {"alt", "bytes", "mime"}.
Json cell_picture_summary(const model::CellPicture& p);
// One {"name", "refersTo", "scope"} per name, in list order.
void inspect_defined_names(const std::vector<model::DefinedName>& names, std::vector<Json>& out);

}  // namespace vorlane::engine
