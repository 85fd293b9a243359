#pragma once
// The workbook theme part: its twelve colours and the major and minor fonts.
#include <string>

#include "vorlane/model/style.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

// Never fails: whatever the part lacks keeps the default theme's value.
model::Theme read_theme(const XmlElement& root);

// The complete text of the theme part written on every save.
std::string write_theme(const model::Theme& theme);

}  // namespace vorlane::xlsx
