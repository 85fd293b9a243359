#include "vorlane/xlsx/style_elements_write.hpp"

#include <fmt/format.h>

#include "vorlane/xlsx/style_names.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

using model::BorderStyle;
using model::ColorKind;
using model::PatternType;

namespace {

template <class F>
std::string collect(F&& append) {
  std::string out;
  append(out);
  return out;
}

// A colour element; `auto_form` stands in for an automatic colour where the
// element must name some colour.
void append_color_element(std::string& out, std::string_view name, const model::Color& c,
                          std::string_view auto_form) {
  out.push_back('<');
  out.append(name);
  out.push_back(' ');
  if (c.is_auto())
    out.append(auto_form);
  else
    append_color_attrs(out, c);
  out.append("/>");
}

}  // namespace

void append_color_attrs(std::string& out, const model::Color& c) {
  switch (c.kind) {
    case ColorKind::Auto:
      out.append("auto=\"1\"");
      return;
    case ColorKind::Rgb:
      fmt::format_to(std::back_inserter(out), "rgb=\"FF{:06X}\"", c.rgb & 0xFFFFFFu);
      return;
    case ColorKind::Theme:
      fmt::format_to(std::back_inserter(out), "theme=\"{}\"", unsigned(c.index));
      if (c.tint != 0) {
        out.append(" tint=\"");
        out.append(xml_number_text(c.tint / 1000.0));
        out.push_back('"');
      }
      return;
  }
}

std::string write_color_attrs(const model::Color& c) {
  return collect([&](std::string& o) { append_color_attrs(o, c); });
}

void append_font(std::string& out, const model::Font& f, bool differential, bool scheme) {
  out.append("<font>");
  if (f.bold) out.append("<b/>");
  if (f.italic) out.append("<i/>");
  if (f.strike) out.append("<strike/>");
  switch (f.underline) {
    case model::Underline::None: break;
    case model::Underline::Single: out.append("<u/>"); break;
    default: fmt::format_to(std::back_inserter(out), "<u val=\"{}\"/>", underline_name(f.underline)); break;
  }
  if (f.vert != model::VertAlign::Baseline)
    fmt::format_to(std::back_inserter(out), "<vertAlign val=\"{}\"/>", vert_align_name(f.vert));
  if (differential) {
    if (!f.color.is_auto()) append_color_element(out, "color", f.color, {});
  } else {
    // Widened first, so a size single precision cannot hold shows its stored value.
    out.append("<sz val=\"").append(xml_number_text(double(f.size))).append("\"/>");
    append_color_element(out, "color", f.color, "theme=\"1\"");
    out.append("<name val=\"");
    append_xml_escaped_attr(out, f.name);
    out.append("\"/><family val=\"2\"/>");
    if (scheme) out.append("<scheme val=\"minor\"/>");
  }
  out.append("</font>");
}

std::string write_font(const model::Font& f, bool differential, bool scheme) {
  return collect([&](std::string& o) { append_font(o, f, differential, scheme); });
}

void append_fill(std::string& out, const model::Fill& f, bool differential) {
  if (f.pattern == PatternType::None) {
    out.append("<fill><patternFill patternType=\"none\"/></fill>");
    return;
  }
  if (differential && f.pattern == PatternType::Solid) {
    // Readers of differential fills disagree on which colour a solid fill
    // uses, so both carry it.
    out.append("<fill><patternFill patternType=\"solid\"><fgColor ");
    append_color_attrs(out, f.fg);
    out.append("/><bgColor ");
    append_color_attrs(out, f.fg);
    out.append("/></patternFill></fill>");
    return;
  }
  out.append("<fill><patternFill patternType=\"").append(pattern_type_name(f.pattern)).append("\">");
  if (!f.fg.is_auto() || f.pattern != PatternType::Gray125)
    append_color_element(out, "fgColor", f.fg, "indexed=\"64\"");
  append_color_element(out, "bgColor", f.bg, "indexed=\"64\"");
  out.append("</patternFill></fill>");
}

std::string write_fill(const model::Fill& f, bool differential) {
  return collect([&](std::string& o) { append_fill(o, f, differential); });
}

void append_border_side(std::string& out, std::string_view side, const model::BorderLine& line) {
  out.push_back('<');
  out.append(side);
  if (line.style == BorderStyle::None) {
    out.append("/>");
    return;
  }
  out.append(" style=\"").append(border_style_name(line.style)).append("\">");
  append_color_element(out, "color", line.color, "indexed=\"64\"");
  out.append("</").append(side).push_back('>');
}

std::string write_border_side(std::string_view side, const model::BorderLine& line) {
  return collect([&](std::string& o) { append_border_side(o, side, line); });
}

void append_border(std::string& out, const model::Borders& b) {
  const bool up = b.diag_up.style != BorderStyle::None;
  const bool down = b.diag_down.style != BorderStyle::None;
  out.append("<border");
  if (up) out.append(" diagonalUp=\"1\"");
  if (down) out.append(" diagonalDown=\"1\"");
  out.push_back('>');
  append_border_side(out, "left", b.left);
  append_border_side(out, "right", b.right);
  append_border_side(out, "top", b.top);
  append_border_side(out, "bottom", b.bottom);
  // The format has one diagonal line for both directions.
  append_border_side(out, "diagonal", down ? b.diag_down : b.diag_up);
  out.append("</border>");
}

std::string write_border(const model::Borders& b) {
  return collect([&](std::string& o) { append_border(o, b); });
}

bool alignment_is_default(const model::Alignment& a) noexcept { return a == model::Alignment{}; }

void append_alignment(std::string& out, const model::Alignment& a) {
  if (alignment_is_default(a)) return;
  out.append("<alignment");
  if (a.h != model::HAlign::General) out.append(" horizontal=\"").append(halign_name(a.h)).push_back('"');
  if (a.v != model::VAlign::Bottom) out.append(" vertical=\"").append(valign_name(a.v)).push_back('"');
  // Downward angles are stored as 91-180 in the file.
  const int r = a.rotation;
  if ((r >= 1 && r <= 90) || r == 255)
    fmt::format_to(std::back_inserter(out), " textRotation=\"{}\"", r);
  else if (r >= -90 && r <= -1)
    fmt::format_to(std::back_inserter(out), " textRotation=\"{}\"", 90 - r);
  if (a.wrap) out.append(" wrapText=\"1\"");
  if (a.indent != 0) fmt::format_to(std::back_inserter(out), " indent=\"{}\"", unsigned(a.indent));
  if (a.shrink) out.append(" shrinkToFit=\"1\"");
  out.append("/>");
}

std::string write_alignment(const model::Alignment& a) {
  return collect([&](std::string& o) { append_alignment(o, a); });
}

void append_protection(std::string& out, const model::Protection& p) {
  if (protection_is_default(p)) return;
  fmt::format_to(std::back_inserter(out), "<protection locked=\"{}\" hidden=\"{}\"/>", p.locked ? 1 : 0,
                 p.hidden ? 1 : 0);
}

}  // namespace vorlane::xlsx
