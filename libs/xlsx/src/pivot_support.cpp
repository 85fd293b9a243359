#include "vorlane/xlsx/pivot_support.hpp"

#include <functional>
#include <unordered_set>

#include "vorlane/core/utf8.hpp"

namespace vorlane::xlsx {

std::optional<std::string> pivot_show_as_from_ext(const XmlElement* ext_list) {
  if (!ext_list) return std::nullopt;
  for (const XmlElement& ext : ext_list->children) {
    if (ext.name != "ext") continue;
    const XmlElement* field = xml_child(ext, "dataField");
    if (!field) continue;
    if (auto v = xml_attr(*field, "pivotShowAs")) return std::string(*v);
  }
  return std::nullopt;
}

std::vector<bool> pivot_hidden_item_marks(std::span<const std::string> items, std::span<const std::string> selected) {
  std::unordered_set<std::string> chosen;
  chosen.reserve(selected.size());
  for (const std::string& s : selected) chosen.insert(core::utf8::to_lower(s));
  std::vector<bool> marks;
  marks.reserve(items.size());
  for (const std::string& item : items) marks.push_back(!chosen.contains(core::utf8::to_lower(item)));
  return marks;
}

}  // namespace vorlane::xlsx
