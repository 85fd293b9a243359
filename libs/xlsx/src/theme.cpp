#include "vorlane/xlsx/theme.hpp"

#include <fmt/format.h>

#include <array>
#include <optional>

#include "vorlane/xlsx/xml_write.hpp"

#include "vorlane/xlsx/text_helpers.hpp"

namespace vorlane::xlsx {

namespace {

struct Slot {
  std::string_view element;
  std::uint8_t index;
};
// In the order the colour scheme lists them; dark text comes before light background.
constexpr std::array<Slot, 12> kSlots = {{{"dk1", 1},
                                          {"lt1", 0},
                                          {"dk2", 3},
                                          {"lt2", 2},
                                          {"accent1", 4},
                                          {"accent2", 5},
                                          {"accent3", 6},
                                          {"accent4", 7},
                                          {"accent5", 8},
                                          {"accent6", 9},
                                          {"hlink", 10},
                                          {"folHlink", 11}}};

std::optional<std::uint32_t> slot_color(const XmlElement& slot) {
  if (const XmlElement* srgb = xml_child(slot, "srgbClr"); srgb && xml_attr(*srgb, "val")) {
    if (auto v = parse_hex_u32(*xml_attr(*srgb, "val"))) return *v & 0xFFFFFF;
    return std::nullopt;
  }
  if (const XmlElement* sys = xml_child(slot, "sysClr")) {
    if (auto last = xml_attr(*sys, "lastClr"))
      if (auto v = parse_hex_u32(*last)) return *v & 0xFFFFFF;
    const std::string_view val = xml_attr(*sys, "val").value_or("");
    if (val == "window") return 0xFFFFFF;
    if (val == "windowText") return 0x000000;
  }
  return std::nullopt;
}

}  // namespace

model::Theme read_theme(const XmlElement& root) {
  model::Theme theme = model::default_theme();
  if (auto name = xml_attr(root, "name")) theme.name = *name;
  const XmlElement* elements = xml_child(root, "themeElements");
  if (!elements) return theme;
  if (const XmlElement* scheme = xml_child(*elements, "clrScheme"))
    for (const Slot& s : kSlots)
      if (const XmlElement* slot = xml_child(*scheme, s.element))
        if (auto c = slot_color(*slot)) theme.colors[s.index] = *c;
  if (const XmlElement* fonts = xml_child(*elements, "fontScheme")) {
    auto typeface = [&](std::string_view which) -> std::optional<std::string_view> {
      const XmlElement* latin = xml_child_path(*fonts, {which, "latin"});
      if (!latin) return std::nullopt;
      auto t = xml_attr(*latin, "typeface");
      if (!t || t->empty()) return std::nullopt;
      return t;
    };
    if (auto t = typeface("majorFont")) theme.major_font = *t;
    if (auto t = typeface("minorFont")) theme.minor_font = *t;
  }
  return theme;
}

std::string write_theme(const model::Theme& theme) {
  const std::string name = theme.name.empty() ? std::string("Kesto") : xml_escape_attr(theme.name);
  std::string out;
  out.reserve(2048);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  fmt::format_to(std::back_inserter(out),
                 "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"{}\">"
                 "<a:themeElements><a:clrScheme name=\"{}\">",
                 name, name);
  for (const Slot& s : kSlots)
    fmt::format_to(std::back_inserter(out), "<a:{0}><a:srgbClr val=\"{1:06X}\"/></a:{0}>", s.element,
                   theme.colors[s.index] & 0xFFFFFF);
  out += "</a:clrScheme>";
  fmt::format_to(std::back_inserter(out),
                 "<a:fontScheme name=\"{}\"><a:majorFont><a:latin typeface=\"{}\"/><a:ea typeface=\"\"/>"
                 "<a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"{}\"/><a:ea typeface=\"\"/>"
                 "<a:cs typeface=\"\"/></a:minorFont></a:fontScheme>",
                 name, xml_escape_attr(theme.major_font), xml_escape_attr(theme.minor_font));
  constexpr std::string_view solid = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
  out += "<a:fmtScheme name=\"Kesto\"><a:fillStyleLst>";
  for (int i = 0; i < 3; ++i) out += solid;
  out += "</a:fillStyleLst><a:lnStyleLst>";
  for (int w : {6350, 12700, 19050})
    fmt::format_to(std::back_inserter(out),
                   "<a:ln w=\"{}\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">{}<a:prstDash val=\"solid\"/></a:ln>", w,
                   solid);
  out += "</a:lnStyleLst><a:effectStyleLst>";
  for (int i = 0; i < 3; ++i) out += "<a:effectStyle><a:effectLst/></a:effectStyle>";
  out += "</a:effectStyleLst><a:bgFillStyleLst>";
  for (int i = 0; i < 3; ++i) out += solid;
  out += "</a:bgFillStyleLst></a:fmtScheme>";
  out += "</a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
  return out;
}

}  // namespace vorlane::xlsx
