#include "vorlane/xlsx/style_read.hpp"

#include <algorithm>
#include <cmath>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/element_lists.hpp"
#include "vorlane/xlsx/number_formats.hpp"
#include "vorlane/xlsx/style_names.hpp"

namespace vorlane::xlsx {

using model::Color;

const IndexedPalette& default_indexed_palette() {
  static const IndexedPalette palette = {
      0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // 0-7
      0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // 8-15
      0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,  // 16-23
      0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,  // 24-31
      0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,  // 32-39
      0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,  // 40-47
      0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,  // 48-55
      0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,  // 56-63
  };
  return palette;
}

Color read_color(const XmlElement& e, std::span<const std::uint32_t> palette) {
  if (xml_attr_bool(e, "auto") == true) return Color::automatic();
  if (auto rgb = xml_attr(e, "rgb")) {
    auto v = model::parse_color_hex(*rgb);
    return v ? Color::from_rgb(*v) : Color::automatic();
  }
  if (auto theme = xml_attr_u32(e, "theme")) {
    if (*theme > 11) return Color::automatic();
    std::int16_t tint = 0;
    if (auto t = xml_attr_f64(e, "tint")) tint = std::int16_t(std::clamp(std::round(*t * 1000), -1000.0, 1000.0));
    return Color::from_theme(std::uint8_t(*theme), tint);
  }
  if (auto indexed = xml_attr_u32(e, "indexed"))
    return *indexed < palette.size() ? Color::from_rgb(palette[*indexed]) : Color::automatic();
  return Color::automatic();
}

namespace {

// A flag element such as <b/>: present and not explicitly false.
bool flag_child(const XmlElement& parent, std::string_view name) {
  const XmlElement* c = xml_child(parent, name);
  return c && xml_attr_bool(*c, "val") != false;
}

std::optional<std::string_view> child_val(const XmlElement& parent, std::string_view name) {
  const XmlElement* c = xml_child(parent, name);
  return c ? xml_attr(*c, "val") : std::nullopt;
}

model::Underline underline_from(const XmlElement& font) {
  const XmlElement* u = xml_child(font, "u");
  if (!u) return model::Underline::None;
  // A bare <u/> and any name not known mean a single underline.
  return underline_from_name(xml_attr(*u, "val").value_or("")).value_or(model::Underline::Single);
}

}  // namespace

model::Font read_font(const XmlElement& font, std::span<const std::uint32_t> palette) {
  model::Font f;  // Calibri 11, automatic colour
  if (auto name = child_val(font, "name"))
    f.name = *name;
  else if (auto rname = child_val(font, "rFont"))
    f.name = *rname;
  if (const XmlElement* sz = xml_child(font, "sz"))
    if (auto v = xml_attr_f64(*sz, "val")) f.size = float(std::clamp(*v, 1.0, 409.0));
  f.bold = flag_child(font, "b");
  f.italic = flag_child(font, "i");
  f.strike = flag_child(font, "strike");
  f.underline = underline_from(font);
  f.vert = vert_align_from_name(child_val(font, "vertAlign").value_or("")).value_or(model::VertAlign::Baseline);
  if (const XmlElement* c = xml_child(font, "color")) {
    f.color = read_color(*c, palette);
    // The theme's dark text colour is what "automatic" looks like in most files.
    if (f.color == Color::from_theme(1, 0)) f.color = Color::automatic();
  }
  return f;
}

model::Fill read_fill(const XmlElement& fill, std::span<const std::uint32_t> palette, FillMode mode) {
  model::Fill out;
  if (const XmlElement* pf = xml_child(fill, "patternFill")) {
    const XmlElement* fg = xml_child(*pf, "fgColor");
    const XmlElement* bg = xml_child(*pf, "bgColor");
    const Color fg_color = fg ? read_color(*fg, palette) : Color::automatic();
    const Color bg_color = bg ? read_color(*bg, palette) : Color::automatic();
    const auto type = xml_attr(*pf, "patternType");
    if (mode == FillMode::Differential && (!type || *type == "solid")) {
      // A differential solid fill names its colour in bgColor; some writers use fgColor.
      const Color c = bg_color.is_auto() ? fg_color : bg_color;
      if (c.is_auto() && !type) return out;
      out.pattern = model::PatternType::Solid;
      out.fg = c;
      return out;
    }
    const auto p = pattern_type_from_name(type.value_or(""));
    if (!p || *p == model::PatternType::None) return out;
    out.pattern = *p;
    out.fg = fg_color;
    out.bg = bg_color;
    return out;
  }
  if (const XmlElement* gf = xml_child(fill, "gradientFill")) {
    // Gradients are not modelled: the first stop's colour stands for the fill.
    if (const XmlElement* stop = xml_child(*gf, "stop"))
      if (const XmlElement* c = xml_child(*stop, "color")) {
        out.pattern = model::PatternType::Solid;
        out.fg = read_color(*c, palette);
      }
  }
  return out;
}

model::BorderLine read_border_line(const XmlElement* side, std::span<const std::uint32_t> palette) {
  model::BorderLine line;
  if (!side) return line;
  line.style = border_style_from_name(xml_attr(*side, "style").value_or("")).value_or(model::BorderStyle::None);
  if (line.style == model::BorderStyle::None) return line;
  if (const XmlElement* c = xml_child(*side, "color")) line.color = read_color(*c, palette);
  return line;
}

model::Borders read_border(const XmlElement& border, std::span<const std::uint32_t> palette) {
  auto side = [&](std::string_view name, std::string_view alt) {
    const XmlElement* e = xml_child(border, name);
    if (!e && !alt.empty()) e = xml_child(border, alt);
    return read_border_line(e, palette);
  };
  model::Borders b;
  b.left = side("left", "start");
  b.right = side("right", "end");
  b.top = side("top", {});
  b.bottom = side("bottom", {});
  const model::BorderLine diagonal = side("diagonal", {});
  if (xml_attr_bool(border, "diagonalDown") == true) b.diag_down = diagonal;
  if (xml_attr_bool(border, "diagonalUp") == true) b.diag_up = diagonal;
  return b;
}

model::Alignment read_alignment(const XmlElement& alignment) {
  using H = model::HAlign;
  using V = model::VAlign;
  model::Alignment a;
  a.h = halign_from_name(xml_attr(alignment, "horizontal").value_or("")).value_or(H::General);
  a.v = valign_from_name(xml_attr(alignment, "vertical").value_or("")).value_or(V::Bottom);
  a.wrap = xml_attr_bool(alignment, "wrapText") == true;
  a.shrink = xml_attr_bool(alignment, "shrinkToFit") == true;
  if (auto indent = xml_attr_u32(alignment, "indent")) a.indent = std::uint8_t(std::min<std::uint32_t>(*indent, 250));
  if (auto r = xml_attr_i64(alignment, "textRotation")) {
    if (*r >= 0 && *r <= 90) a.rotation = std::int16_t(*r);
    else if (*r >= 91 && *r <= 180) a.rotation = std::int16_t(90 - *r);  // a downward angle
    else if (*r == 255) a.rotation = 255;                                // stacked (vertical) text
  }
  return a;
}

std::string number_format_for_id(std::uint32_t id, const NumberFormatMap& custom) {
  if (auto it = custom.find(id); it != custom.end()) return it->second;
  if (auto code = builtin_number_format(id)) return std::string(*code);
  return "General";
}

bool xf_is_checkbox(const XmlElement& xf, std::span<const bool> checkbox_flags) {
  const XmlElement* ext_list = xml_child(xf, "extLst");
  if (!ext_list || checkbox_flags.empty()) return false;
  for (const XmlElement& ext : ext_list->children) {
    if (ext.name != "ext") continue;
    auto uri = xml_attr(ext, "uri");
    if (!uri || !core::utf8::eq_ignore_ascii_case(*uri, "{C7286773-470A-42A8-94C5-96B5CB345126}")) continue;
    const XmlElement* comp = xml_child(ext, "xfComplement");
    if (!comp) return false;
    auto i = xml_attr_u32(*comp, "i");
    return i && *i < checkbox_flags.size() && checkbox_flags[*i];
  }
  return false;
}

std::vector<bool> read_feature_property_bags(const XmlElement& root) {
  const std::vector<const XmlElement*> bags = collect_children_named(root, "bag");
  for (const XmlElement* bag : bags) {
    if (xml_attr(*bag, "type") != "XFComplements") continue;
    for (const XmlElement& a : bag->children)
      if (a.name == "a" && xml_attr(a, "k") == "MappedFeaturePropertyBags")
        return mapped_bag_checkbox_flags(collect_children_named_capped(a, "bagId", 100'000), bags);
    break;
  }
  return {};
}

model::Style default_cell_style() { return model::default_style(); }

namespace {

model::Protection read_protection(const XmlElement* p) {
  model::Protection out;
  if (!p) return out;
  out.locked = xml_attr_bool(*p, "locked") != false;
  out.hidden = xml_attr_bool(*p, "hidden") == true;
  return out;
}

}  // namespace

model::Style read_cell_xf(const XmlElement& xf, const CellXfTables& t) {
  model::Style s = default_cell_style();
  if (auto id = xml_attr_u32(xf, "fontId"); id && *id < t.fonts.size())
    s.font = t.fonts[*id];
  else if (!t.fonts.empty())
    s.font = t.fonts.front();
  if (auto id = xml_attr_u32(xf, "fillId"); id && *id < t.fills.size()) s.fill = t.fills[*id];
  if (auto id = xml_attr_u32(xf, "borderId"); id && *id < t.borders.size()) s.borders = t.borders[*id];
  static const NumberFormatMap kNone;
  if (xf_is_checkbox(xf, t.checkbox_flags)) {
    s.num_fmt = core::SharedText("checkbox");
  } else {
    const std::uint32_t fmt = xml_attr_u32(xf, "numFmtId").value_or(0);
    std::string code = number_format_for_id(fmt, t.number_formats ? *t.number_formats : kNone);
    if (code != "General") s.num_fmt = core::SharedText(code);  // "General" keeps the shared default text
  }
  if (const XmlElement* a = xml_child(xf, "alignment")) s.align = read_alignment(*a);
  s.protection = read_protection(xml_child(xf, "protection"));
  return s;
}

model::Style read_dxf(const XmlElement& dxf, std::span<const std::uint32_t> palette, const NumberFormatMap& custom) {
  model::Style s = default_cell_style();
  if (const XmlElement* font = xml_child(dxf, "font")) {
    // A differential format changes emphasis and colour only; name and size stay.
    const model::Font f = read_font(*font, palette);
    s.font.color = f.color;
    s.font.bold = f.bold;
    s.font.italic = f.italic;
    s.font.underline = f.underline;
    s.font.strike = f.strike;
    s.font.vert = f.vert;
  }
  if (const XmlElement* nf = xml_child(dxf, "numFmt")) {
    if (auto code = xml_attr(*nf, "formatCode"))
      s.num_fmt = core::SharedText(*code);
    else if (auto id = xml_attr_u32(*nf, "numFmtId"))
      s.num_fmt = core::SharedText(number_format_for_id(*id, custom));
  }
  if (const XmlElement* fill = xml_child(dxf, "fill")) s.fill = read_fill(*fill, palette, FillMode::Differential);
  if (const XmlElement* border = xml_child(dxf, "border")) s.borders = read_border(*border, palette);
  if (const XmlElement* a = xml_child(dxf, "alignment")) s.align = read_alignment(*a);
  s.protection = read_protection(xml_child(dxf, "protection"));
  return s;
}

}  // namespace vorlane::xlsx
