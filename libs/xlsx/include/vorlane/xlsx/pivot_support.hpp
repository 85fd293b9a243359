#pragma once
// Small decisions shared by the pivot-table reader and writer.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

// The show-values-as mode that a data field keeps in its extension list: the
// `pivotShowAs` of the first `dataField` of the first `ext` whose first
// `dataField` carries one. None without an extension list or such an attribute.
std::optional<std::string> pivot_show_as_from_ext(const XmlElement* ext_list);

// One mark per item, in item order: true (hidden) when no selected text equals
// the item text after Unicode lower-casing of both.
std::vector<bool> pivot_hidden_item_marks(std::span<const std::string> items, std::span<const std::string> selected);

}  // namespace vorlane::xlsx
