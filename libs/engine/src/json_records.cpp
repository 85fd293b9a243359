// JSON forms of records that inspection results share with the workbook file.
#include "vorlane/engine/json_records.hpp"

namespace vorlane::engine {

Json comment_to_json(const model::Comment& c) {
  Json replies = Json::array();
  for (const model::CommentReply& r : c.replies) replies.push_back(Json::array({r.author, r.text}));
  Json out{{"author", c.author},   {"replies", std::move(replies)}, {"resolved", c.resolved},
           {"text", c.text},       {"threaded", c.threaded},        {"visible", c.visible}};
  // A comment without dates has no "dates" member at all.
  if (!c.dates.empty()) out["dates"] = c.dates;
  return out;
}

Json hyperlink_to_json(const model::Hyperlink& h) {
  return Json{{"external", h.external}, {"target", h.target}, {"tooltip", h.tooltip ? Json(*h.tooltip) : Json(nullptr)}};
}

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
