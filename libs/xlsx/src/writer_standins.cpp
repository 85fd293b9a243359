#include "writer_standins.hpp"

#include <fmt/format.h>

#include <map>

#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/xlsx/number_formats.hpp"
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

std::string color_attributes(const model::Color& c) {
  switch (c.kind) {
    case model::ColorKind::Auto: return "auto=\"1\"";
    case model::ColorKind::Rgb: return fmt::format("rgb=\"FF{:06X}\"", c.rgb & 0xFFFFFF);
    case model::ColorKind::Theme:
      if (c.tint == 0) return fmt::format("theme=\"{}\"", c.index);
      return fmt::format("theme=\"{}\" tint=\"{}\"", c.index, xml_number_text(c.tint / 1000.0));
  }
  return {};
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

std::string write_styles(const model::Workbook& wb) {
  // Every style keeps its position, so cells carry their style ids unchanged;
  // only the number format of each style is told apart here.
  std::map<std::string, std::uint32_t, std::less<>> custom;
  std::vector<std::pair<std::uint32_t, std::string>> custom_list;
  std::string xfs;
  for (const model::Style& s : wb.styles.styles) {
    std::string_view code = s.num_fmt.view();
    std::uint32_t id = 0;
    if (code != "checkbox") {
      if (auto known = number_format_id(custom, code)) {
        id = *known;
      } else {
        id = 164 + std::uint32_t(custom_list.size());
        custom.emplace(std::string(code), id);
        custom_list.emplace_back(id, std::string(code));
      }
    }
    xfs += fmt::format("<xf numFmtId=\"{}\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"{}/>", id,
                       id ? " applyNumberFormat=\"1\"" : "");
  }
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  if (!custom_list.empty()) {
    out += fmt::format("<numFmts count=\"{}\">", custom_list.size());
    for (const auto& [id, code] : custom_list)
      out += fmt::format("<numFmt numFmtId=\"{}\" formatCode=\"{}\"/>", id, xml_escape_attr(code));
    out += "</numFmts>";
  }
  const model::Font& font = wb.styles.styles.empty() ? model::default_font() : wb.styles.styles[0].font;
  out += fmt::format("<fonts count=\"1\"><font><sz val=\"{}\"/><name val=\"{}\"/></font></fonts>",
                     xml_number_text(double(font.size)), xml_escape_attr(font.name));
  out +=
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
      "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/>"
      "<diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
      "borderId=\"0\"/></cellStyleXfs>";
  out += fmt::format("<cellXfs count=\"{}\">{}</cellXfs>", wb.styles.styles.size(), xfs);
  out +=
      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
      "<dxfs count=\"0\"></dxfs><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium2\" "
      "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
  return out;
}

}  // namespace vorlane::xlsx::detail
