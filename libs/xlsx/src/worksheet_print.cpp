#include <array>
#include <string_view>
#include <utility>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/xml_write.hpp"
#include "worksheet_parts.hpp"

namespace vorlane::xlsx::detail {

namespace {

// Paper names and their `paperSize` codes, in lookup order.
constexpr std::array<std::pair<std::string_view, int>, 14> kPapers{{
    {"Letter", 1},
    {"Tabloid", 3},
    {"Ledger", 4},
    {"Legal", 5},
    {"Statement", 6},
    {"Executive", 7},
    {"A3", 8},
    {"A4", 9},
    {"A5", 11},
    {"B4", 12},
    {"B5", 13},
    {"Envelope #10", 20},
    {"Envelope DL", 27},
    {"Envelope B5", 34},
}};

void write_breaks(std::string_view element, std::uint32_t max, const std::vector<std::uint32_t>& ids,
                  std::string& t) {
  std::size_t count = 0;
  for (auto id : ids)
    if (id != 0) ++count;
  if (count == 0) return;
  t += '<';
  t += element;
  t += " count=\"";
  append_uint(t, count);
  t += "\" manualBreakCount=\"";
  append_uint(t, count);
  t += "\">";
  for (auto id : ids) {
    if (id == 0) continue;
    t += "<brk id=\"";
    append_uint(t, id);
    t += "\" max=\"";
    append_uint(t, max);
    t += "\" man=\"1\"/>";
  }
  t += "</";
  t += element;
  t += '>';
}

}  // namespace

void write_print_settings(const model::PrintSettings& p, std::string& t) {
  if (p.center_h || p.center_v || p.headings || p.gridlines) {
    t += "<printOptions";
    if (p.center_h) t += " horizontalCentered=\"1\"";
    if (p.center_v) t += " verticalCentered=\"1\"";
    if (p.headings) t += " headings=\"1\"";
    if (p.gridlines) t += " gridLines=\"1\"";
    t += "/>";
  }

  static constexpr std::string_view kMargins[] = {"left", "right", "top", "bottom", "header", "footer"};
  t += "<pageMargins";
  for (std::size_t i = 0; i < 6; ++i) {
    t += ' ';
    t += kMargins[i];
    t += "=\"";
    t += xml_number_text(double(p.margins[i]));
    t += '"';
  }
  t += "/>";

  t += "<pageSetup";
  const std::string_view paper = core::utf8::trim(p.paper);
  for (const auto& [name, code] : kPapers) {
    if (!core::utf8::eq_ignore_ascii_case(paper, name)) continue;
    if (code != 1) {
      t += " paperSize=\"";
      append_uint(t, std::uint64_t(code));
      t += '"';
    }
    break;
  }
  if (p.scale != 100 && p.scale >= 10 && p.scale <= 400) {
    t += " scale=\"";
    append_uint(t, p.scale);
    t += '"';
  }
  if (p.fit_to) {
    t += " fitToWidth=\"";
    append_uint(t, p.fit_to->first);
    t += "\" fitToHeight=\"";
    append_uint(t, p.fit_to->second);
    t += '"';
  }
  t += p.orientation == model::Orientation::Landscape ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>";

  const bool texts = !p.header.empty() || !p.footer.empty() || !p.even_header.empty() || !p.even_footer.empty() ||
                     !p.first_header.empty() || !p.first_footer.empty();
  if (texts || p.different_first || p.different_odd_even || !p.hf_scale_with_doc || !p.hf_align_with_margins) {
    t += "<headerFooter";
    if (p.different_odd_even) t += " differentOddEven=\"1\"";
    if (p.different_first) t += " differentFirst=\"1\"";
    if (!p.hf_scale_with_doc) t += " scaleWithDoc=\"0\"";
    if (!p.hf_align_with_margins) t += " alignWithMargins=\"0\"";
    t += '>';
    const std::pair<std::string_view, const std::string*> children[] = {
        {"oddHeader", &p.header},         {"oddFooter", &p.footer},         {"evenHeader", &p.even_header},
        {"evenFooter", &p.even_footer},   {"firstHeader", &p.first_header}, {"firstFooter", &p.first_footer},
    };
    for (const auto& [name, text] : children) {
      if (text->empty()) continue;
      t += '<';
      t += name;
      t += '>';
      append_xml_escaped_text(t, *text);
      t += "</";
      t += name;
      t += '>';
    }
    t += "</headerFooter>";
  }

  write_breaks("rowBreaks", 16383, p.row_breaks, t);
  write_breaks("colBreaks", 1048575, p.col_breaks, t);
}

}  // namespace vorlane::xlsx::detail
