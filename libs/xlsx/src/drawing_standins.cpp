#include "drawing_standins.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "vorlane/core/utf8.hpp"
#include "vorlane/model/geometry.hpp"
#include "vorlane/xlsx/element_lists.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx::detail {

namespace {

constexpr double kEmuPerPixel = 9525;
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// ---------------------------------------------------------------- reading

double child_number(const XmlElement& e, std::string_view name) {
  const XmlElement* c = xml_child(e, name);
  if (!c) return 0;
  const auto t = core::utf8::trim(c->text);
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && std::isfinite(v) ? v : 0;
}

struct Corner {
  std::uint32_t col = 0, row = 0;
  double dx = 0, dy = 0;  // pixels
};

Corner read_corner(const XmlElement& e) {
  const double col = child_number(e, "col"), row = child_number(e, "row");
  return {std::uint32_t(std::clamp(col, 0.0, double(core::kMaxCol))),
          std::uint32_t(std::clamp(row, 0.0, double(core::kMaxRow))), child_number(e, "colOff") / kEmuPerPixel,
          child_number(e, "rowOff") / kEmuPerPixel};
}

std::optional<std::pair<double, double>> ext_size(const XmlElement* ext) {
  if (!ext) return std::nullopt;
  const auto cx = xml_attr_f64(*ext, "cx"), cy = xml_attr_f64(*ext, "cy");
  if (!cx || !cy) return std::nullopt;
  return std::pair{std::max(0.0, *cx / kEmuPerPixel), std::max(0.0, *cy / kEmuPerPixel)};
}

std::optional<model::Anchor> read_anchor(const XmlElement& anchor, const XmlElement& object,
                                         const model::Sheet& sheet) {
  model::Anchor a;
  Corner from;
  if (anchor.name == "absoluteAnchor") {
    a.mode = model::AnchorMode::Absolute;
    if (const XmlElement* pos = xml_child(anchor, "pos")) {
      from.dx = xml_attr_f64(*pos, "x").value_or(0) / kEmuPerPixel;
      from.dy = xml_attr_f64(*pos, "y").value_or(0) / kEmuPerPixel;
    }
  } else {
    const XmlElement* f = xml_child(anchor, "from");
    if (!f) return std::nullopt;
    from = read_corner(*f);
    const auto edit = xml_attr(anchor, "editAs");
    a.mode = anchor.name == "oneCellAnchor" || edit == "oneCell" ? model::AnchorMode::MoveOnly
             : edit == "absolute"                               ? model::AnchorMode::Absolute
                                                                : model::AnchorMode::MoveAndSize;
  }
  a.cell = {from.row, from.col};
  a.dx = float(from.dx);
  a.dy = float(from.dy);
  auto size = ext_size(xml_child(anchor, "ext"));
  if (!size) size = ext_size(xml_child_path(object, {"spPr", "xfrm", "ext"}));
  if (!size && anchor.name == "twoCellAnchor")
    if (const XmlElement* t = xml_child(anchor, "to")) {
      const Corner to = read_corner(*t);
      const double x0 = model::sheet_col_offset(sheet, from.col) + from.dx;
      const double y0 = model::sheet_row_offset(sheet, from.row) + from.dy;
      size = std::pair{std::max(0.0, model::sheet_col_offset(sheet, to.col) + to.dx - x0),
                       std::max(0.0, model::sheet_row_offset(sheet, to.row) + to.dy - y0)};
    }
  if (size) {
    a.width = float(size->first);
    a.height = float(size->second);
  }
  return a;
}

std::string mime_for_part(std::string_view part) {
  const auto dot = part.rfind('.');
  std::string ext = core::utf8::ascii_lowercase(dot == std::string_view::npos ? std::string_view() : part.substr(dot + 1));
  if (ext == "jpg" || ext == "jpe") ext = "jpeg";
  if (ext == "tif") ext = "tiff";
  return std::string(picture_content_type(ext));
}

}  // namespace

XlsxResult<void> read_drawing(XlsxReadContext& ctx, std::string_view part, model::Sheet& sheet) {
  auto tree = part_or_warn_missing(ctx, part);
  if (!tree) return std::unexpected(std::move(tree.error()));
  if (!*tree) return {};
  auto rels = read_part_relationships(*ctx.package, part);
  if (!rels) return std::unexpected(std::move(rels.error()));
  // Charts and shapes are not modelled yet; say so rather than lose them silently on save.
  std::size_t not_kept = 0;
  for (const XmlElement& anchor : (*tree)->children) {
    if (anchor.name != "twoCellAnchor" && anchor.name != "oneCellAnchor" && anchor.name != "absoluteAnchor") continue;
    for (const XmlElement* object : flatten_alternate_content(anchor)) {
      if (object->name != "pic") {
        if (object->name == "graphicFrame" || object->name == "sp" || object->name == "grpSp" ||
            object->name == "cxnSp")
          ++not_kept;
        continue;
      }
      const XmlElement* blip = xml_child_path(*object, {"blipFill", "blip"});
      const auto embed = blip ? xml_attr(*blip, "embed") : std::nullopt;
      const Relationship* rel = embed ? find_relationship_by_id(*rels, *embed) : nullptr;
      if (!rel || rel->external) {
        if (blip && (xml_attr(*blip, "link") || rel)) push_warning(ctx.warnings, "a linked (not embedded) picture was skipped");
        continue;
      }
      auto anchor_at = read_anchor(anchor, *object, sheet);
      if (!anchor_at) continue;
      auto bytes = read_package_part(*ctx.package, rel->target);
      if (!bytes) {
        if (bytes.error().kind == XlsxErrorKind::TooLarge) return std::unexpected(std::move(bytes.error()));
        push_warning_string(ctx.warnings, fmt::format("skipped {}: {}", rel->target, bytes.error().text()));
        continue;
      }
      if (!*bytes) {
        push_warning_string(ctx.warnings, fmt::format("missing part {}", rel->target));
        continue;
      }
      model::Image image;
      image.id = ctx.take_object_id();
      image.anchor = *anchor_at;
      if (const XmlElement* pr = xml_child_path(*object, {"nvPicPr", "cNvPr"}))
        image.alt = xml_attr(*pr, "descr").value_or("");
      image.mime = mime_for_part(rel->target);
      image.data.assign((*bytes)->begin(), (*bytes)->end());
      sheet.images.push_back(std::move(image));
    }
  }
  if (not_kept > 0)
    push_warning_string(ctx.warnings, fmt::format("sheet \"{}\": {} chart(s) or shape(s) can't be kept and will be "
                                                  "missing if the workbook is saved",
                                                  sheet.name, not_kept));
  return {};
}

// ---------------------------------------------------------------- writing

std::string picture_extension(std::string_view mime, std::span<const std::uint8_t> data) {
  static constexpr std::pair<std::string_view, std::string_view> kByMime[] = {
      {"image/png", "png"},   {"image/jpeg", "jpeg"},   {"image/jpg", "jpeg"}, {"image/gif", "gif"},
      {"image/bmp", "bmp"},   {"image/tiff", "tiff"},   {"image/webp", "webp"}, {"image/x-emf", "emf"},
      {"image/x-wmf", "wmf"}, {"image/svg+xml", "svg"},
  };
  for (const auto& [m, ext] : kByMime)
    if (core::utf8::eq_ignore_ascii_case(mime, m)) return std::string(ext);
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (data.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), data.begin())) return "png";
  if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8) return "jpeg";
  if (data.size() >= 4 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F' && data[3] == '8') return "gif";
  return "png";
}

std::string_view picture_content_type(std::string_view extension) noexcept {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"gif", "image/gif"},   {"bmp", "image/bmp"},   {"svg", "image/svg+xml"}, {"emf", "image/x-emf"},
      {"wmf", "image/x-wmf"}, {"jpeg", "image/jpeg"}, {"tiff", "image/tiff"},   {"webp", "image/webp"},
  };
  for (const auto& [ext, type] : kTypes)
    if (extension == ext) return type;
  return "image/png";
}

namespace {

std::int64_t emu(double pixels) { return std::llround(std::max(0.0, pixels) * kEmuPerPixel); }

void append_marker(std::string& out, std::string_view name, std::uint32_t col, double col_off, std::uint32_t row,
                   double row_off) {
  out += fmt::format("<xdr:{0}><xdr:col>{1}</xdr:col><xdr:colOff>{2}</xdr:colOff><xdr:row>{3}</xdr:row>"
                     "<xdr:rowOff>{4}</xdr:rowOff></xdr:{0}>",
                     name, col, emu(col_off), row, emu(row_off));
}

// Opens a two-cell anchor for the object's rectangle.
void open_anchor(std::string& out, const model::Sheet& sheet, const model::Anchor& a) {
  const char* edit = a.mode == model::AnchorMode::MoveAndSize ? "twoCell"
                     : a.mode == model::AnchorMode::MoveOnly  ? "oneCell"
                                                              : "absolute";
  out += fmt::format("<xdr:twoCellAnchor editAs=\"{}\">", edit);
  const std::uint32_t col = std::min(a.cell.col, core::kMaxCol), row = std::min(a.cell.row, core::kMaxRow);
  append_marker(out, "from", col, a.dx, row, a.dy);
  const double x = model::sheet_col_offset(sheet, col) + std::max(0.0f, a.dx) + std::max(0.0f, a.width);
  const double y = model::sheet_row_offset(sheet, row) + std::max(0.0f, a.dy) + std::max(0.0f, a.height);
  const std::uint32_t to_col =
      std::max(col, model::line_index_at_offset(x, sheet.default_col_width, sheet.cols, core::kMaxCol + 1));
  const std::uint32_t to_row =
      std::max(row, model::line_index_at_offset(y, sheet.default_row_height, sheet.rows, core::kMaxRow + 1));
  append_marker(out, "to", to_col, x - model::sheet_col_offset(sheet, to_col), to_row,
                y - model::sheet_row_offset(sheet, to_row));
}

void append_xfrm(std::string& out, std::string_view prefix, const model::Anchor& a) {
  out += fmt::format("<{0}:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"{1}\" cy=\"{2}\"/></{0}:xfrm>", prefix,
                     emu(a.width), emu(a.height));
}

}  // namespace

std::string write_drawing(const model::Sheet& sheet, const model::Theme& /*theme*/,
                          const std::vector<DrawingAnchorEntry>& anchors) {
  std::string out(kDeclaration);
  out +=
      "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">";
  std::uint32_t shape_id = 1;
  for (const DrawingAnchorEntry& e : anchors) {
    ++shape_id;
    switch (e.kind) {
      case DrawingAnchorEntry::Kind::Picture: {
        const model::Image& img = *e.image;
        open_anchor(out, sheet, img.anchor);
        out += fmt::format(
            "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"{}\" name=\"Picture {}\" descr=\"{}\"/><xdr:cNvPicPr>"
            "<a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"{}\"/>"
            "<a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>",
            shape_id, shape_id - 1, xml_escape_attr(img.alt), e.rel_id);
        append_xfrm(out, "a", img.anchor);
        out += "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>";
        break;
      }
      case DrawingAnchorEntry::Kind::Chart: {
        open_anchor(out, sheet, e.chart->anchor);
        out += fmt::format(
            "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"{}\" name=\"Chart {}\"/>"
            "<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>",
            shape_id, shape_id - 1);
        append_xfrm(out, "xdr", e.chart->anchor);
        out += fmt::format(
            "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
            "<c:chart r:id=\"{}\"/></a:graphicData></a:graphic></xdr:graphicFrame>",
            e.rel_id);
        break;
      }
      case DrawingAnchorEntry::Kind::Shape: {
        open_anchor(out, sheet, e.shape->anchor);
        out += fmt::format(
            "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"{}\" name=\"Shape {}\"/><xdr:cNvSpPr/>"
            "</xdr:nvSpPr><xdr:spPr>",
            shape_id, shape_id - 1);
        append_xfrm(out, "a", e.shape->anchor);
        out += "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:sp>";
        break;
      }
    }
    out += "<xdr:clientData/></xdr:twoCellAnchor>";
  }
  out += "</xdr:wsDr>";
  return out;
}

namespace {

struct ChartShape {
  std::string_view element;  // plot element, without the "c:" prefix
  std::string_view extra;    // its settings before the series
  bool axes = true;
  bool xy = false;  // series hold x and y values
};

ChartShape chart_shape(model::ChartKind k) {
  using K = model::ChartKind;
  switch (k) {
    case K::ColumnStacked:
      return {"barChart", "<c:barDir val=\"col\"/><c:grouping val=\"stacked\"/>"};
    case K::ColumnStacked100:
      return {"barChart", "<c:barDir val=\"col\"/><c:grouping val=\"percentStacked\"/>"};
    case K::BarClustered:
      return {"barChart", "<c:barDir val=\"bar\"/><c:grouping val=\"clustered\"/>"};
    case K::BarStacked:
      return {"barChart", "<c:barDir val=\"bar\"/><c:grouping val=\"stacked\"/>"};
    case K::BarStacked100:
      return {"barChart", "<c:barDir val=\"bar\"/><c:grouping val=\"percentStacked\"/>"};
    case K::Line:
    case K::LineMarkers:
      return {"lineChart", "<c:grouping val=\"standard\"/>"};
    case K::LineStacked:
      return {"lineChart", "<c:grouping val=\"stacked\"/>"};
    case K::Pie:
      return {"pieChart", "<c:varyColors val=\"1\"/>", false};
    case K::Doughnut:
      return {"doughnutChart", "<c:varyColors val=\"1\"/>", false};
    case K::Area:
      return {"areaChart", "<c:grouping val=\"standard\"/>"};
    case K::AreaStacked:
      return {"areaChart", "<c:grouping val=\"stacked\"/>"};
    case K::Scatter:
      return {"scatterChart", "<c:scatterStyle val=\"lineMarker\"/>", true, true};
    case K::ScatterLines:
      return {"scatterChart", "<c:scatterStyle val=\"lineMarker\"/>", true, true};
    case K::Radar:
      return {"radarChart", "<c:radarStyle val=\"marker\"/>"};
    default:
      return {"barChart", "<c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>"};
  }
}

void append_ref(std::string& out, std::string_view element, std::string_view ref_kind, std::string_view ref) {
  out += fmt::format("<c:{0}><c:{1}><c:f>{2}</c:f></c:{1}></c:{0}>", element, ref_kind,
                     xml_escape_text(formula_text_for_xlsx(ref)));
}

}  // namespace

std::string write_chart_part(const model::Workbook& /*wb*/, std::size_t /*sheet_index*/, const model::Chart& chart) {
  const ChartShape shape = chart_shape(chart.kind);
  std::string out(kDeclaration);
  out +=
      "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea><c:layout/>";
  out += fmt::format("<c:{}>{}", shape.element, shape.extra);
  std::uint32_t index = 0;
  for (const model::Series& s : chart.series) {
    out += fmt::format("<c:ser><c:idx val=\"{0}\"/><c:order val=\"{0}\"/>", index++);
    if (s.name) out += fmt::format("<c:tx><c:v>{}</c:v></c:tx>", xml_escape_text(*s.name));
    if (shape.xy) {
      if (s.categories) append_ref(out, "xVal", "numRef", *s.categories);
      append_ref(out, "yVal", "numRef", s.values);
    } else {
      if (s.categories) append_ref(out, "cat", "strRef", *s.categories);
      append_ref(out, "val", "numRef", s.values);
    }
    out += "</c:ser>";
  }
  if (shape.element == "doughnutChart") out += "<c:holeSize val=\"50\"/>";
  if (shape.axes) out += "<c:axId val=\"1\"/><c:axId val=\"2\"/>";
  out += fmt::format("</c:{}>", shape.element);
  if (shape.axes) {
    if (shape.xy)
      out += "<c:valAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
             "<c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:valAx>";
    else
      out += "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
             "<c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx>";
    out += "<c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
           "<c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx>";
  }
  out += "</c:plotArea><c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
  return out;
}

std::string write_chartex_part(const model::Workbook& /*wb*/, std::size_t /*sheet_index*/, const model::Chart& chart,
                               PackageWriter& /*w*/) {
  static constexpr std::pair<model::ChartKind, std::string_view> kLayouts[] = {
      {model::ChartKind::Histogram, "clusteredColumn"}, {model::ChartKind::Waterfall, "waterfall"},
      {model::ChartKind::Funnel, "funnel"},             {model::ChartKind::Treemap, "treemap"},
      {model::ChartKind::Sunburst, "sunburst"},         {model::ChartKind::BoxWhisker, "boxWhisker"},
  };
  std::string_view layout = "clusteredColumn";
  for (const auto& [k, l] : kLayouts)
    if (k == chart.kind) layout = l;
  std::string out(kDeclaration);
  out += "<cx:chartSpace xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\"><cx:chartData>";
  for (std::size_t i = 0; i < chart.series.size(); ++i)
    out += fmt::format("<cx:data id=\"{}\"><cx:numDim type=\"val\"><cx:f>{}</cx:f></cx:numDim></cx:data>", i,
                       xml_escape_text(formula_text_for_xlsx(chart.series[i].values)));
  out += "</cx:chartData><cx:chart><cx:plotArea><cx:plotAreaRegion>";
  for (std::size_t i = 0; i < chart.series.size(); ++i)
    out += fmt::format("<cx:series layoutId=\"{}\"><cx:dataId val=\"{}\"/></cx:series>", layout, i);
  out += "</cx:plotAreaRegion></cx:plotArea></cx:chart></cx:chartSpace>";
  return out;
}

std::string write_chart_style_part() {
  return std::string(kDeclaration) +
         "<cs:chartStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" id=\"410\"/>";
}

std::string write_chart_colors_part() {
  return std::string(kDeclaration) +
         "<cs:colorStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" meth=\"cycle\" id=\"10\">"
         "<a:schemeClr val=\"accent1\"/></cs:colorStyle>";
}

// Sheets keep no VML drawing of their own yet: the note drawing stands alone.
std::string merge_vml_notes(const model::PassthroughRc& /*kept*/, std::string note_drawing) { return note_drawing; }

std::optional<std::string> write_kept_vml(const model::PassthroughRc& /*kept*/, std::vector<Relationship>& /*rels*/,
                                          PackageWriter& /*w*/) {
  return std::nullopt;
}

}  // namespace vorlane::xlsx::detail
