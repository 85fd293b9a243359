// Sparkline groups read from and written to the worksheet's extension list.
#include "vorlane/xlsx/sparklines.hpp"

#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/xlsx/style_elements_write.hpp"
#include "vorlane/xlsx/style_read.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

// The series colour the format shows when a file names none.
constexpr std::uint32_t kDefaultSeriesRgb = 0x376092;

// One cell written as column letters and row, each maybe with "$"; nothing else.
std::optional<core::CellRef> single_cell(std::string_view text) { return core::parse_cell_a1(core::utf8::trim(text)); }

}  // namespace

void read_sparkline_groups(const XmlElement& groups, std::span<const std::uint32_t> palette,
                           std::vector<model::Sparkline>& out) {
  for (const XmlElement& g : groups.children) {
    if (g.name != "sparklineGroup") continue;
    const std::string_view type = xml_attr(g, "type").value_or("");
    const model::SparklineKind kind = type == "column"    ? model::SparklineKind::Column
                                      : type == "stacked" ? model::SparklineKind::WinLoss
                                                          : model::SparklineKind::Line;
    const XmlElement* series = xml_child(g, "colorSeries");
    const model::Color color = series ? read_color(*series, palette) : model::Color{};
    const bool markers = xml_attr_bool(g, "markers").value_or(false);
    const XmlElement* list = xml_child(g, "sparklines");
    if (!list) continue;
    for (const XmlElement& s : list->children) {
      if (s.name != "sparkline") continue;
      const XmlElement* sqref = xml_child(s, "sqref");
      if (!sqref) continue;
      const auto cell = single_cell(sqref->text);
      if (!cell) continue;
      const XmlElement* f = xml_child(s, "f");
      model::Sparkline spark;
      spark.cell = *cell;
      spark.source = std::string(f ? core::utf8::trim(f->text) : std::string_view());
      spark.kind = kind;
      spark.color = color;
      spark.markers = markers;
      out.push_back(std::move(spark));
    }
  }
}

void write_sparkline_groups(std::string& out, const model::Sheet& sheet) {
  if (sheet.sparklines.empty()) return;
  out += "<ext uri=\"{05C60535-1F16-4fd2-B633-F4F36F0B64E0}\" "
         "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\">"
         "<x14:sparklineGroups xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\">";
  const std::string sheet_prefix = formula::quote_sheet_name(sheet.name) + "!";
  for (const model::Sparkline& s : sheet.sparklines) {
    out += "<x14:sparklineGroup displayEmptyCellsAs=\"gap\"";
    if (s.kind == model::SparklineKind::Column) out += " type=\"column\"";
    if (s.kind == model::SparklineKind::WinLoss) out += " type=\"stacked\"";
    if (s.markers) out += " markers=\"1\"";
    out += "><x14:colorSeries ";
    append_color_attrs(out, s.color.is_auto() ? model::Color::from_rgb(kDefaultSeriesRgb) : s.color);
    out += "/><x14:sparklines><x14:sparkline><xm:f>";
    // A source without a sheet is read on the sheet that shows it.
    if (s.source.find('!') == std::string::npos) append_xml_escaped_text(out, sheet_prefix);
    append_xml_escaped_text(out, s.source);
    out += "</xm:f><xm:sqref>";
    out += core::write_cell_a1(s.cell);
    out += "</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>";
  }
  out += "</x14:sparklineGroups></ext>";
}

}  // namespace vorlane::xlsx
