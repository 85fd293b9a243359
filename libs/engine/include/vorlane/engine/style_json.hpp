#pragma once
// The JSON form of a style and its parts: every member present, snake_case
// names, enumerations by their variant names.
#include "vorlane/engine/json.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::engine {

Json color_to_json_value(const model::Color& c);
Json font_to_json_value(const model::Font& f);
Json fill_to_json_value(const model::Fill& f);
Json border_line_to_json_value(const model::BorderLine& b);
Json borders_to_json_value(const model::Borders& b);
Json alignment_to_json_value(const model::Alignment& a);
Json protection_to_json_value(const model::Protection& p);
Json style_to_json_value(const model::Style& s);

Json underline_to_json_value(model::Underline u);
Json vert_align_to_json_value(model::VertAlign v);
Json pattern_type_to_json_value(model::PatternType p);
Json border_style_to_json_value(model::BorderStyle b);
Json halign_to_json_value(model::HAlign h);
Json valign_to_json_value(model::VAlign v);

}  // namespace vorlane::engine
