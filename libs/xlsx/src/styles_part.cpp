#include "vorlane/xlsx/style_read.hpp"

namespace vorlane::xlsx {

StylesRead read_styles(const XmlElement& root, std::span<const bool> checkbox_flags) {
  StylesRead out;
  out.palette = default_indexed_palette();

  if (const XmlElement* indexed = xml_child_path(root, {"colors", "indexedColors"})) {
    IndexedPalette own;
    for (const XmlElement& c : indexed->children) {
      if (c.name != "rgbColor") continue;
      const model::Color color = read_color(c, default_indexed_palette());
      own.push_back(color.kind == model::ColorKind::Rgb ? color.rgb : 0);
    }
    if (!own.empty()) out.palette = std::move(own);
  }

  if (const XmlElement* fmts = xml_child(root, "numFmts"))
    for (const XmlElement& nf : fmts->children) {
      if (nf.name != "numFmt") continue;
      auto id = xml_attr_u32(nf, "numFmtId");
      auto code = xml_attr(nf, "formatCode");
      if (id && code) out.number_formats[*id] = std::string(*code);
    }

  std::vector<model::Font> fonts;
  std::vector<model::Fill> fills;
  std::vector<model::Borders> borders;
  if (const XmlElement* list = xml_child(root, "fonts"))
    for (const XmlElement& f : list->children)
      if (f.name == "font") fonts.push_back(read_font(f, out.palette));
  if (const XmlElement* list = xml_child(root, "fills"))
    for (const XmlElement& f : list->children)
      if (f.name == "fill") fills.push_back(read_fill(f, out.palette, FillMode::CellFormat));
  if (const XmlElement* list = xml_child(root, "borders"))
    for (const XmlElement& b : list->children)
      if (b.name == "border") borders.push_back(read_border(b, out.palette));

  CellXfTables tables{fonts, fills, borders, &out.number_formats, out.palette, checkbox_flags};
  if (const XmlElement* list = xml_child(root, "cellXfs")) {
    out.cell_formats.reserve(list->children.size());
    for (const XmlElement& xf : list->children)
      if (xf.name == "xf") out.cell_formats.push_back(read_cell_xf(xf, tables));
  }

  std::vector<model::Style> style_formats;
  tables.checkbox_flags = {};
  if (const XmlElement* list = xml_child(root, "cellStyleXfs"))
    for (const XmlElement& xf : list->children)
      if (xf.name == "xf") style_formats.push_back(read_cell_xf(xf, tables));
  if (const XmlElement* list = xml_child(root, "cellStyles"))
    for (const XmlElement& cs : list->children) {
      if (cs.name != "cellStyle") continue;
      auto name = xml_attr(cs, "name");
      auto xf = xml_attr_u32(cs, "xfId");
      if (!name || !xf || *xf >= style_formats.size() || *name == "Normal") continue;
      out.cell_styles.emplace_back(std::string(*name), style_formats[*xf]);
    }

  if (const XmlElement* list = xml_child(root, "dxfs"))
    for (const XmlElement& d : list->children)
      if (d.name == "dxf") out.dxfs.push_back(read_dxf(d, out.palette, out.number_formats));
  return out;
}

}  // namespace vorlane::xlsx
