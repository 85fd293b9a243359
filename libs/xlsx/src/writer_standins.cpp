#include "writer_standins.hpp"

#include <fmt/format.h>

#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx::detail {

std::string formula_text_for_xlsx(std::string_view text) {
  if (text.starts_with('=')) text.remove_prefix(1);
  auto parsed = formula::parse_formula(text);
  if (!parsed) return std::string(text);
  return formula::formula_to_string(*parsed);
}

std::string stored_formula_for_xlsx(const model::Formula& f) {
  if (auto tree = model::formula_parsed(f)) return formula::formula_to_string(*tree);
  return f.text;
}

std::string write_theme(const model::Theme& theme) {
  const std::string name = theme.name.empty() ? std::string("Kesto") : xml_escape_attr(theme.name);
  static constexpr std::pair<const char*, int> kSlots[] = {
      {"dk1", 1},     {"lt1", 0},     {"dk2", 3},     {"lt2", 2},     {"accent1", 4},  {"accent2", 5},
      {"accent3", 6}, {"accent4", 7}, {"accent5", 8}, {"accent6", 9}, {"hlink", 10}, {"folHlink", 11},
  };
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  out += fmt::format(
      "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"{}\"><a:themeElements>"
      "<a:clrScheme name=\"{}\">",
      name, name);
  for (auto [slot, index] : kSlots)
    out += fmt::format("<a:{}><a:srgbClr val=\"{:06X}\"/></a:{}>", slot, theme.colors[std::size_t(index)] & 0xFFFFFF,
                       slot);
  out += "</a:clrScheme>";
  out += fmt::format(
      "<a:fontScheme name=\"{}\"><a:majorFont><a:latin typeface=\"{}\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
      "</a:majorFont><a:minorFont><a:latin typeface=\"{}\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
      "</a:minorFont></a:fontScheme>",
      name, xml_escape_attr(theme.major_font), xml_escape_attr(theme.minor_font));
  static constexpr std::string_view kSolid = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
  out += "<a:fmtScheme name=\"Kesto\"><a:fillStyleLst>";
  for (int i = 0; i < 3; ++i) out += kSolid;
  out += "</a:fillStyleLst><a:lnStyleLst>";
  for (int w : {6350, 12700, 19050})
    out += fmt::format(
        "<a:ln w=\"{}\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill><a:schemeClr val=\"phClr\"/>"
        "</a:solidFill><a:prstDash val=\"solid\"/></a:ln>",
        w);
  out += "</a:lnStyleLst><a:effectStyleLst>";
  for (int i = 0; i < 3; ++i) out += "<a:effectStyle><a:effectLst/></a:effectStyle>";
  out += "</a:effectStyleLst><a:bgFillStyleLst>";
  for (int i = 0; i < 3; ++i) out += kSolid;
  out += "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
  return out;
}

}  // namespace vorlane::xlsx::detail
