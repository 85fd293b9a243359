// A sheet's pictures, charts and shapes: one drawing part per sheet, a media
// part per picture and a chart part (or chartEx with its style and colours)
// per chart, numbered across the whole workbook.
#include <fmt/format.h>

#include "drawing_standins.hpp"
#include "vorlane/xlsx/sheet_objects_write.hpp"

namespace vorlane::xlsx {

std::optional<std::string> write_drawing_parts(const model::Workbook& wb, std::size_t sheet_index, PackageWriter& w,
                                               std::vector<Relationship>& rels) {
  if (sheet_index >= wb.sheets.size()) return std::nullopt;
  const model::Sheet& sheet = *wb.sheets[sheet_index];
  if (sheet.images.empty() && sheet.charts.empty() && sheet.shapes.empty()) return std::nullopt;
  using Entry = detail::DrawingAnchorEntry;

  const std::uint32_t d = ++w.drawing_count;
  std::vector<Relationship> drawing_rels;
  std::vector<Entry> anchors;
  for (const model::Image& image : sheet.images) {
    if (image.data.empty()) continue;  // nothing to show: no part, no anchor
    const std::uint32_t m = ++w.image_count;
    const std::string ext = detail::picture_extension(image.mime, image.data);
    package_add_default(w, ext, detail::picture_content_type(ext));
    package_add_part(w, fmt::format("xl/media/image{}.{}", m, ext), std::nullopt,
                     std::string_view(reinterpret_cast<const char*>(image.data.data()), image.data.size()));
    Entry e{Entry::Kind::Picture};
    e.image = &image;
    e.rel_id = rels_add_short_type(drawing_rels, "image", fmt::format("../media/image{}.{}", m, ext));
    anchors.push_back(std::move(e));
  }
  for (const model::Chart& chart : sheet.charts) {
    const std::uint32_t c = ++w.chart_count;
    Entry e{Entry::Kind::Chart};
    e.chart = &chart;
    if (!model::chart_kind_is_extended(chart.kind)) {
      package_add_part(w, fmt::format("xl/charts/chart{}.xml", c),
                       "application/vnd.openxmlformats-officedocument.drawingml.chart+xml",
                       detail::write_chart_part(wb, sheet_index, chart));
      e.rel_id = rels_add_short_type(drawing_rels, "chart", fmt::format("../charts/chart{}.xml", c));
    } else {
      package_add_part(w, fmt::format("xl/charts/chartEx{}.xml", c), "application/vnd.ms-office.chartex+xml",
                       detail::write_chartex_part(wb, sheet_index, chart, w));
      package_add_part(w, fmt::format("xl/charts/style{}.xml", c), "application/vnd.ms-office.chartstyle+xml",
                       detail::write_chart_style_part());
      package_add_part(w, fmt::format("xl/charts/colors{}.xml", c), "application/vnd.ms-office.chartcolorstyle+xml",
                       detail::write_chart_colors_part());
      std::vector<Relationship> chart_rels;
      rels_add(chart_rels, "http://schemas.microsoft.com/office/2011/relationships/chartStyle",
               fmt::format("style{}.xml", c));
      rels_add(chart_rels, "http://schemas.microsoft.com/office/2011/relationships/chartColorStyle",
               fmt::format("colors{}.xml", c));
      package_add_part(w, fmt::format("xl/charts/_rels/chartEx{}.xml.rels", c), std::nullopt,
                       relationships_xml(chart_rels));
      e.rel_id = rels_add(drawing_rels, "http://schemas.microsoft.com/office/2014/relationships/chartEx",
                          fmt::format("../charts/chartEx{}.xml", c));
    }
    anchors.push_back(std::move(e));
  }
  for (const model::Shape& shape : sheet.shapes) {
    Entry e{Entry::Kind::Shape};
    e.shape = &shape;
    anchors.push_back(std::move(e));
  }

  package_add_part(w, fmt::format("xl/drawings/drawing{}.xml", d),
                   "application/vnd.openxmlformats-officedocument.drawing+xml",
                   detail::write_drawing(sheet, wb.theme, anchors));
  if (!drawing_rels.empty())
    package_add_part(w, fmt::format("xl/drawings/_rels/drawing{}.xml.rels", d), std::nullopt,
                     relationships_xml(drawing_rels));
  const std::string id = rels_add_short_type(rels, "drawing", fmt::format("../drawings/drawing{}.xml", d));
  return fmt::format("<drawing r:id=\"{}\"/>", id);
}

}  // namespace vorlane::xlsx
