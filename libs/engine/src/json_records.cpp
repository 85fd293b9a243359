// JSON forms of records that inspection results share with the workbook file.
// Comments and links hold no fields yet; their members come with the records.
#include "vorlane/engine/json_records.hpp"

namespace vorlane::engine {

Json comment_to_json(const model::Comment&) { return Json::object(); }

Json hyperlink_to_json(const model::Hyperlink&) { return Json::object(); }

Json cell_picture_summary(const model::CellPicture& p) {
  return Json{{"alt", p.alt}, {"bytes", std::uint64_t(p.data.size())}, {"mime", p.mime}};
}

void inspect_defined_names(const std::vector<model::DefinedName>& names, std::vector<Json>& out) {
  for (const model::DefinedName& n : names) {
    // The stored text may keep its own leading "=".
    std::string_view f = n.formula;
    if (f.starts_with('=')) f.remove_prefix(1);
    out.push_back(Json{{"name", n.name},
                       {"refersTo", "=" + std::string(f)},
                       {"scope", n.scope ? Json(*n.scope) : Json(nullptr)}});
  }
}

}  // namespace vorlane::engine
