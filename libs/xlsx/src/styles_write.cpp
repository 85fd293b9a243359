#include "vorlane/xlsx/styles_write.hpp"

#include <bit>
#include <fmt/format.h>

#include "vorlane/xlsx/number_formats.hpp"
#include "vorlane/xlsx/style_elements_write.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kNsFeaturePropertyBag =
    "http://schemas.microsoft.com/office/spreadsheetml/2022/featurepropertybag";
constexpr std::string_view kCheckboxExtUri = "{C7286773-470A-42A8-94C5-96B5CB345126}";

struct Mixer {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  void add(std::uint64_t v) noexcept {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  void add(const model::Color& c) noexcept {
    add(std::uint64_t(c.kind) | std::uint64_t(c.index) << 8 | std::uint64_t(std::uint16_t(c.tint)) << 16 |
        std::uint64_t(c.rgb) << 32);
  }
  void add(const model::BorderLine& l) noexcept {
    add(std::uint64_t(l.style));
    add(l.color);
  }
};

template <class... Args>
void append_fmt(std::string& out, fmt::format_string<Args...> f, Args&&... args) {
  fmt::format_to(std::back_inserter(out), f, std::forward<Args>(args)...);
}

bool font_differs_in_dxf(const model::Font& f) noexcept {
  return f.bold || f.italic || f.strike || f.underline != model::Underline::None || !f.color.is_auto() ||
         f.vert != model::VertAlign::Baseline;
}

bool borders_are_default(const model::Borders& b) noexcept { return b == model::Borders{}; }

struct XfIds {
  std::uint32_t font, fill, border, num_fmt;
};

struct Tables {
  FontTable fonts;
  FillTable fills;
  BorderTable borders;
  NumberFormatRegistry formats;

  XfIds ids(const model::Style& s, bool checkbox_as_general) {
    XfIds x{font_index(fonts, s.font), fill_index(fills, s.fill), border_index(borders, s.borders), 0};
    const std::string_view code = s.num_fmt.view();
    x.num_fmt = checkbox_as_general && code == kCheckboxFormat ? 0 : number_format_id(formats, code);
    return x;
  }
};

}  // namespace

std::uint64_t FontHash::operator()(const model::Font& f) const noexcept {
  Mixer m;
  m.add(std::hash<std::string_view>{}(f.name));
  // 0 and -0 are equal sizes and must hash alike.
  const float size = f.size == 0.0f ? 0.0f : f.size;
  m.add(std::bit_cast<std::uint32_t>(size));
  m.add(std::uint64_t(f.bold) | std::uint64_t(f.italic) << 1 | std::uint64_t(f.strike) << 2 |
        std::uint64_t(f.underline) << 8 | std::uint64_t(f.vert) << 16);
  m.add(f.color);
  return m.h;
}

std::uint64_t FillHash::operator()(const model::Fill& f) const noexcept {
  Mixer m;
  m.add(std::uint64_t(f.pattern));
  m.add(f.fg);
  m.add(f.bg);
  return m.h;
}

std::uint64_t BordersHash::operator()(const model::Borders& b) const noexcept {
  Mixer m;
  for (const model::BorderLine* l : {&b.left, &b.right, &b.top, &b.bottom, &b.diag_down, &b.diag_up}) m.add(*l);
  return m.h;
}

std::optional<std::uint32_t> NumberFormatRegistry::find(std::string_view code) const {
  if (auto it = ids_.find(code); it != ids_.end()) return it->second;
  return std::nullopt;
}

std::uint32_t number_format_id(NumberFormatRegistry& r, std::string_view code) {
  if (auto id = builtin_number_format_id(code)) return *id;
  if (auto it = r.ids_.find(code); it != r.ids_.end()) return it->second;
  const auto id = NumberFormatRegistry::kFirstCustomId + static_cast<std::uint32_t>(r.custom_.size());
  r.custom_.emplace_back(id, std::string(code));
  r.ids_.emplace(std::string(code), id);
  return id;
}

void append_dxf(std::string& out, const model::Style& s, NumberFormatRegistry& formats) {
  out.append("<dxf>");
  if (font_differs_in_dxf(s.font)) append_font(out, s.font, true, false);
  const std::string_view code = s.num_fmt.view();
  if (code != "General") {
    append_fmt(out, "<numFmt numFmtId=\"{}\" formatCode=\"", number_format_id(formats, code));
    append_xml_escaped_attr(out, code);
    out.append("\"/>");
  }
  if (s.fill != model::Fill{}) append_fill(out, s.fill, true);
  append_alignment(out, s.align);
  if (!borders_are_default(s.borders)) append_border(out, s.borders);
  out.append("</dxf>");
}

StylesPart write_styles(const model::Workbook& wb, const DxfList& dxfs, std::span<const std::string> extra_codes) {
  const auto& styles = wb.styles.styles;
  Tables t;
  t.fonts.reserve(16);
  t.fills.intern(model::Fill{});
  t.fills.intern(model::Fill{model::PatternType::Gray125, {}, {}});
  t.borders.intern(model::Borders{});
  // Font 0 is always the default font: that of style 0.
  t.fonts.intern(styles.empty() ? model::default_font() : styles.front().font);

  std::string cell_xfs;
  cell_xfs.reserve(styles.size() * 64);
  for (const model::Style& s : styles) {
    const XfIds x = t.ids(s, true);
    const bool checkbox = s.num_fmt.view() == kCheckboxFormat;
    const bool align = !alignment_is_default(s.align);
    const bool prot = !protection_is_default(s.protection);
    append_fmt(cell_xfs, "<xf numFmtId=\"{}\" fontId=\"{}\" fillId=\"{}\" borderId=\"{}\" xfId=\"0\"", x.num_fmt,
               x.font, x.fill, x.border);
    if (x.num_fmt != 0) cell_xfs.append(" applyNumberFormat=\"1\"");
    if (x.font != 0) cell_xfs.append(" applyFont=\"1\"");
    if (x.fill != 0) cell_xfs.append(" applyFill=\"1\"");
    if (x.border != 0) cell_xfs.append(" applyBorder=\"1\"");
    if (align) cell_xfs.append(" applyAlignment=\"1\"");
    if (prot) cell_xfs.append(" applyProtection=\"1\"");
    if (!align && !prot && !checkbox) {
      cell_xfs.append("/>");
      continue;
    }
    cell_xfs.push_back('>');
    append_alignment(cell_xfs, s.align);
    append_protection(cell_xfs, s.protection);
    if (checkbox)
      append_fmt(cell_xfs, "<extLst><ext uri=\"{}\" xmlns:xfpb=\"{}\"><xfpb:xfComplement i=\"0\"/></ext></extLst>",
                 kCheckboxExtUri, kNsFeaturePropertyBag);
    cell_xfs.append("</xf>");
  }

  std::string style_xfs = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
  std::string cell_styles = "<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>";
  std::uint32_t named = 1;
  for (const auto& [name, s] : wb.cell_styles) {
    // "Normal" is the built-in style written above.
    if (name.empty() || name == "Normal") continue;
    const XfIds x = t.ids(s, false);
    append_fmt(style_xfs, "<xf numFmtId=\"{}\" fontId=\"{}\" fillId=\"{}\" borderId=\"{}\"", x.num_fmt, x.font,
               x.fill, x.border);
    if (alignment_is_default(s.align) && protection_is_default(s.protection)) {
      style_xfs.append("/>");
    } else {
      style_xfs.push_back('>');
      append_alignment(style_xfs, s.align);
      append_protection(style_xfs, s.protection);
      style_xfs.append("</xf>");
    }
    cell_styles.append("<cellStyle name=\"");
    append_xml_escaped_attr(cell_styles, name);
    append_fmt(cell_styles, "\" xfId=\"{}\" customBuiltin=\"1\"/>", named);
    ++named;
  }

  std::string dxf_text;
  for (const model::Style& s : dxfs.items()) append_dxf(dxf_text, s, t.formats);

  for (const std::string& code : extra_codes) number_format_id(t.formats, code);

  StylesPart part;
  std::string& out = part.xml;
  out.reserve(cell_xfs.size() + style_xfs.size() + cell_styles.size() + dxf_text.size() +
              (t.fonts.size() + t.fills.size() + t.borders.size()) * 160 + 1024);
  out.append(kXmlDeclaration);
  append_fmt(out, "<styleSheet xmlns=\"{}\">", kNsMain);
  if (!t.formats.custom().empty()) {
    append_fmt(out, "<numFmts count=\"{}\">", t.formats.custom().size());
    for (const auto& [id, code] : t.formats.custom()) {
      append_fmt(out, "<numFmt numFmtId=\"{}\" formatCode=\"", id);
      append_xml_escaped_attr(out, code);
      out.append("\"/>");
    }
    out.append("</numFmts>");
  }
  append_fmt(out, "<fonts count=\"{}\">", t.fonts.size());
  for (std::size_t i = 0; i < t.fonts.size(); ++i)
    append_font(out, t.fonts[i], false, i == 0 && t.fonts[0].name == wb.theme.minor_font);
  append_fmt(out, "</fonts><fills count=\"{}\">", t.fills.size());
  for (const model::Fill& f : t.fills.items()) append_fill(out, f, false);
  append_fmt(out, "</fills><borders count=\"{}\">", t.borders.size());
  for (const model::Borders& b : t.borders.items()) append_border(out, b);
  append_fmt(out, "</borders><cellStyleXfs count=\"{}\">", named);
  out.append(style_xfs);
  append_fmt(out, "</cellStyleXfs><cellXfs count=\"{}\">", styles.size());
  out.append(cell_xfs);
  append_fmt(out, "</cellXfs><cellStyles count=\"{}\">", named);
  out.append(cell_styles);
  append_fmt(out, "</cellStyles><dxfs count=\"{}\">", dxfs.size());
  out.append(dxf_text);
  out.append(
      "</dxfs><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium2\" "
      "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>");
  part.number_formats = std::move(t.formats);
  return part;
}

}  // namespace vorlane::xlsx
