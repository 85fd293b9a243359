// Worksheet elements for page setup: margins, print options, paper and scale,
// headers and footers, and page breaks.
#include <algorithm>
#include <array>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/element_lists.hpp"
#include "vorlane/xlsx/worksheet_read.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::size_t kMaxHeaderFooterChars = 255;

std::string first_chars(std::string_view s, std::size_t n) {
  return std::string(s.substr(0, core::utf8::offset_of_code_point(s, n)));
}

}  // namespace

std::optional<std::string_view> paper_name(std::uint32_t code) noexcept {
  switch (code) {
    case 1: return "Letter";
    case 3: return "Tabloid";
    case 4: return "Ledger";
    case 5: return "Legal";
    case 6: return "Statement";
    case 7: return "Executive";
    case 8: return "A3";
    case 9: return "A4";
    case 11: return "A5";
    case 12: return "B4";
    case 13: return "B5";
    case 20: return "Envelope #10";
    case 27: return "Envelope DL";
    case 34: return "Envelope B5";
    default: return std::nullopt;
  }
}

void read_page_margins(const XmlElement& e, model::Sheet& sheet) {
  static constexpr std::array<std::string_view, 6> kNames = {"left", "right", "top", "bottom", "header", "footer"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (auto v = xml_attr_f64(e, kNames[i])) sheet.print.margins[i] = float(std::clamp(*v, 0.0, 50.0));
}

void read_print_options(const XmlElement& e, model::Sheet& sheet) {
  sheet.print.gridlines = xml_attr_bool(e, "gridLines") == true;
  sheet.print.headings = xml_attr_bool(e, "headings") == true;
  sheet.print.center_h = xml_attr_bool(e, "horizontalCentered") == true;
  sheet.print.center_v = xml_attr_bool(e, "verticalCentered") == true;
}

void read_page_setup(const XmlElement& e, model::Sheet& sheet, std::optional<bool> fit_to_page,
                     const XmlElement& root) {
  model::PrintSettings& p = sheet.print;
  if (xml_attr(e, "orientation") == "landscape") p.orientation = model::Orientation::Landscape;
  if (auto code = xml_attr_u32(e, "paperSize"))
    if (auto name = paper_name(*code)) p.paper = *name;
  if (auto scale = xml_attr_u32(e, "scale")) p.scale = std::uint16_t(std::clamp<std::uint32_t>(*scale, 10, 400));
  if (!fit_to_page) {
    // sheetPr may stand after pageSetup in a damaged order; its flag counts wherever it is.
    if (const XmlElement* pr = xml_child_path(root, {"sheetPr", "pageSetUpPr"}))
      fit_to_page = xml_attr_bool(*pr, "fitToPage");
  }
  if (fit_to_page == true) {
    auto pages = [&](std::string_view name) {
      return std::uint16_t(std::min<std::uint32_t>(xml_attr_u32(e, name).value_or(1), 32767));
    };
    p.fit_to = std::pair{pages("fitToWidth"), pages("fitToHeight")};
  }
}

void read_header_footer(const XmlElement& e, model::Sheet& sheet) {
  model::PrintSettings& p = sheet.print;
  auto text = [&](std::string_view name) {
    const XmlElement* c = xml_child(e, name);
    return c ? first_chars(c->text, kMaxHeaderFooterChars) : std::string();
  };
  p.header = text("oddHeader");
  p.footer = text("oddFooter");
  p.even_header = text("evenHeader");
  p.even_footer = text("evenFooter");
  p.first_header = text("firstHeader");
  p.first_footer = text("firstFooter");
  p.different_first = xml_attr_bool(e, "differentFirst") == true;
  p.different_odd_even = xml_attr_bool(e, "differentOddEven") == true;
  p.hf_scale_with_doc = xml_attr_bool(e, "scaleWithDoc").value_or(true);
  p.hf_align_with_margins = xml_attr_bool(e, "alignWithMargins").value_or(true);
}

void read_breaks(const XmlElement& e, bool rows, model::Sheet& sheet) {
  if (rows)
    sheet.print.row_breaks = read_row_break_ids(e);
  else
    sheet.print.col_breaks = read_col_break_ids(e);
}

}  // namespace vorlane::xlsx
