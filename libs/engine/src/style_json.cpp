#include "vorlane/engine/style_json.hpp"

#include <cmath>
#include <string_view>

namespace vorlane::engine {
namespace {

template <std::size_t N, class E>
Json variant_name(const std::string_view (&names)[N], E e) {
  const auto i = std::size_t(e);
  return i < N ? Json(std::string(names[i])) : Json(nullptr);
}

constexpr std::string_view kUnderline[] = {"None", "Single", "Double", "SingleAccounting", "DoubleAccounting"};
constexpr std::string_view kVertAlign[] = {"Baseline", "Superscript", "Subscript"};
constexpr std::string_view kPattern[] = {
    "None",          "Solid",        "Gray50",         "Gray75",          "Gray25",     "Gray125",     "Gray0625",
    "DarkHorizontal", "DarkVertical", "DarkDown",       "DarkUp",          "DarkGrid",   "DarkTrellis", "LightHorizontal",
    "LightVertical", "LightDown",    "LightUp",        "LightGrid",       "LightTrellis"};
constexpr std::string_view kBorderStyle[] = {"None",    "Thin",         "Medium",        "Thick",       "Dashed",
                                             "Dotted",  "Double",       "Hair",          "MediumDashed", "DashDot",
                                             "MediumDashDot", "DashDotDot", "MediumDashDotDot", "SlantDashDot"};
constexpr std::string_view kHAlign[] = {"General", "Left", "Center", "Right", "Fill", "Justify", "CenterAcross",
                                        "Distributed"};
constexpr std::string_view kVAlign[] = {"Top", "Center", "Bottom", "Justify", "Distributed"};

}  // namespace

Json underline_to_json_value(model::Underline u) { return variant_name(kUnderline, u); }
Json vert_align_to_json_value(model::VertAlign v) { return variant_name(kVertAlign, v); }
Json pattern_type_to_json_value(model::PatternType p) { return variant_name(kPattern, p); }
Json border_style_to_json_value(model::BorderStyle b) { return variant_name(kBorderStyle, b); }
Json halign_to_json_value(model::HAlign h) { return variant_name(kHAlign, h); }
Json valign_to_json_value(model::VAlign v) { return variant_name(kVAlign, v); }

Json color_to_json_value(const model::Color& c) {
  switch (c.kind) {
    case model::ColorKind::Auto: return "Auto";
    case model::ColorKind::Rgb: return Json{{"Rgb", std::uint64_t(c.rgb)}};
    case model::ColorKind::Theme:
      return Json{{"Theme", Json::array({std::uint64_t(c.index), std::int64_t(c.tint)})}};
  }
  return "Auto";
}

Json font_to_json_value(const model::Font& f) {
  Json j = Json::object();
  j["bold"] = f.bold;
  j["color"] = color_to_json_value(f.color);
  j["italic"] = f.italic;
  j["name"] = f.name;
  // The 32-bit size widened exactly; a size that is not finite has no JSON number.
  j["size"] = std::isfinite(f.size) ? Json(double(f.size)) : Json(nullptr);
  j["strike"] = f.strike;
  j["underline"] = underline_to_json_value(f.underline);
  j["vert"] = vert_align_to_json_value(f.vert);
  return j;
}

Json fill_to_json_value(const model::Fill& f) {
  return Json{{"bg", color_to_json_value(f.bg)}, {"fg", color_to_json_value(f.fg)},
              {"pattern", pattern_type_to_json_value(f.pattern)}};
}

Json border_line_to_json_value(const model::BorderLine& b) {
  return Json{{"color", color_to_json_value(b.color)}, {"style", border_style_to_json_value(b.style)}};
}

Json borders_to_json_value(const model::Borders& b) {
  return Json{{"bottom", border_line_to_json_value(b.bottom)}, {"diag_down", border_line_to_json_value(b.diag_down)},
              {"diag_up", border_line_to_json_value(b.diag_up)},   {"left", border_line_to_json_value(b.left)},
              {"right", border_line_to_json_value(b.right)},       {"top", border_line_to_json_value(b.top)}};
}

Json alignment_to_json_value(const model::Alignment& a) {
  return Json{{"h", halign_to_json_value(a.h)},
              {"indent", std::uint64_t(a.indent)},
              {"rotation", std::int64_t(a.rotation)},
              {"shrink", a.shrink},
              {"v", valign_to_json_value(a.v)},
              {"wrap", a.wrap}};
}

Json protection_to_json_value(const model::Protection& p) { return Json{{"hidden", p.hidden}, {"locked", p.locked}}; }

Json style_to_json_value(const model::Style& s) {
  return Json{{"align", alignment_to_json_value(s.align)}, {"borders", borders_to_json_value(s.borders)},
              {"fill", fill_to_json_value(s.fill)},        {"font", font_to_json_value(s.font)},
              {"num_fmt", std::string(s.num_fmt.view())},  {"protection", protection_to_json_value(s.protection)}};
}

}  // namespace vorlane::engine
