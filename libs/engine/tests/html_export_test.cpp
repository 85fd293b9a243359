#include <gtest/gtest.h>

#include "engine_test_support.hpp"
#include "vorlane/engine/html_export.hpp"

using namespace enginetest;

namespace {

constexpr std::string_view kHeadStart = "<!doctype html><html><head><meta charset=\"utf-8\"><title>";
constexpr std::string_view kHeadEnd =
    "</title><style>table{border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;font-size:11pt}"
    "td{border:1px solid #d4d4d4;padding:2px 4px;white-space:nowrap}</style></head><body><table>";
constexpr std::string_view kTail = "</table></body></html>";
constexpr std::string_view kClipStart =
    "<table style=\"border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;font-size:11pt\">";
constexpr std::string_view kClipTd = "<td style=\"border:1px solid #d4d4d4;padding:2px 4px;white-space:pre-wrap;";

mdl::Sheet& first(mdl::Workbook& wb) { return mdl::sheet_make_mut(wb.sheets[0]); }

// The rows of a page, between the head and the tail.
std::string page_body(const mdl::Workbook& wb) {
  auto r = eng::export_html_page(wb, 0);
  EXPECT_TRUE(r);
  if (!r) return {};
  const std::string& page = *r;
  const std::size_t start = page.find(kHeadEnd);
  EXPECT_NE(start, std::string::npos);
  EXPECT_TRUE(page.ends_with(kTail));
  return page.substr(start + kHeadEnd.size(), page.size() - start - kHeadEnd.size() - kTail.size());
}

std::string clip(const mdl::Workbook& wb, std::string_view range, std::uint64_t text_len = 0) {
  auto r = eng::clipboard_html_table(wb, 0, *cr::parse_range_a1(range), text_len);
  EXPECT_TRUE(r);
  if (!r) return {};
  EXPECT_TRUE(r->starts_with(kClipStart));
  EXPECT_TRUE(r->ends_with("</table>"));
  return r->substr(kClipStart.size(), r->size() - kClipStart.size() - 8);
}

}  // namespace

TEST(HtmlEscape, ReplacesTheFourMarkupCharacters) {
  EXPECT_EQ(eng::escape_html("a & b < c > d \"e\" 'f'\n"), "a &amp; b &lt; c &gt; d &quot;e&quot; 'f'\n");
  EXPECT_EQ(eng::escape_html("&amp;"), "&amp;amp;");
}

TEST(HtmlPage, TitleAndEmptySheet) {
  mdl::Workbook wb = mdl::workbook_new();
  first(wb).name = "Q1 <plan>";
  EXPECT_EQ(eng::export_html_page(wb, 0).value_or(""),
            std::string(kHeadStart) + "Q1 &lt;plan&gt;" + std::string(kHeadEnd) + std::string(kTail));
  EXPECT_EQ(eng::export_html_page(wb, 1).value_or("x"), "");  // no such sheet: empty bytes
}

TEST(HtmlCellStyle, WeightSlantColoursAndAlignment) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Style bold_red_centre = mdl::default_style();
  bold_red_centre.font.bold = true;
  bold_red_centre.font.color = mdl::Color::from_rgb(0xFF0000);
  bold_red_centre.align.h = mdl::HAlign::Center;
  mdl::Style filled = mdl::default_style();
  filled.font.italic = true;
  filled.fill.pattern = mdl::PatternType::Solid;
  filled.fill.fg = mdl::Color::from_theme(4);  // accent 1 of the default theme
  filled.align.h = mdl::HAlign::Justify;
  mdl::Style fg_without_pattern = mdl::default_style();
  fg_without_pattern.fill.fg = mdl::Color::from_rgb(0x00FF00);
  mdl::Style past_the_theme = mdl::default_style();
  past_the_theme.font.color = mdl::Color::from_theme(40);

  const mdl::StyleId s1 = mdl::style_table_intern(wb.styles, bold_red_centre);
  const mdl::StyleId s2 = mdl::style_table_intern(wb.styles, filled);
  const mdl::StyleId s3 = mdl::style_table_intern(wb.styles, fg_without_pattern);
  const mdl::StyleId s4 = mdl::style_table_intern(wb.styles, past_the_theme);
  mdl::Sheet& sh = first(wb);
  put(sh, "A1", num(1));
  put(sh, "A2", txt("t"));
  put(sh, "A3", txt("t"), s1);
  put(sh, "A4", num(3), s2);
  put(sh, "A5", txt("t"), s3);
  put(sh, "A6", num(1), s4);
  put(sh, "A7", num(1), 9999);  // past the table: the first style

  const auto accent = mdl::color_to_rgb(mdl::Color::from_theme(4), wb.theme);
  const std::string accent_hex = fmt::format("#{:02X}{:02X}{:02X}", accent->r, accent->g, accent->b);
  const struct {
    const char* cell;
    std::string want;
  } cases[] = {
      {"A1", "text-align:right;"},
      {"A2", "text-align:left;"},
      {"A3", "font-weight:bold;color:#FF0000;text-align:center;"},
      {"A4", "font-style:italic;background:" + accent_hex + ";text-align:right;"},
      {"A5", "text-align:left;"},
      {"A6", "color:#000000;text-align:right;"},
      {"A7", "text-align:right;"},
      {"B1", "text-align:left;"},  // nothing stored
  };
  for (const auto& c : cases) {
    const auto at = *cr::parse_cell_a1(c.cell);
    EXPECT_EQ(eng::html_cell_style(wb, *wb.sheets[0], at.row, at.col), c.want) << c.cell;
  }
}

TEST(HtmlPage, MergesHiddenRowsAndTexts) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sh = first(wb);
  put(sh, "A1", txt("a\r\nb"));
  put(sh, "C1", num(1));
  put(sh, "C2", txt("<x>"));
  sh.merges.push_back(*cr::parse_range_a1("A1:B2"));
  const std::string left = "<td style=\"text-align:left;\"";
  const std::string right = "<td style=\"text-align:right;\"";
  EXPECT_EQ(page_body(wb), "<tr>" + left + " rowspan=\"2\" colspan=\"2\">a\r\nb</td>" + right + ">1</td></tr><tr>" +
                               left + ">&lt;x&gt;</td></tr>");
  // A hidden row is left out, and the area still spans it.
  sh.rows[1].hidden = true;
  EXPECT_EQ(page_body(wb), "<tr>" + left + " rowspan=\"2\" colspan=\"2\">a\r\nb</td>" + right + ">1</td></tr>");
}

TEST(HtmlPage, ShowsFormulasWhenTheSheetDoes) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sh = first(wb);
  put_formula(sh, "A1", "1+1", num(2));
  EXPECT_EQ(page_body(wb), "<tr><td style=\"text-align:right;\">2</td></tr>");
  sh.show_formulas = true;
  EXPECT_EQ(page_body(wb), "<tr><td style=\"text-align:right;\">=1+1</td></tr>");
}

TEST(HtmlPage, RefusesSheetsTallerThanTheRowLimit) {
  mdl::Workbook wb = mdl::workbook_new();
  put(first(wb), "A1", num(1));
  put(first(wb), "A100001", num(2));
  EXPECT_TRUE(eng::export_html_page(wb, 0));
  put(first(wb), "A100002", num(3));
  auto r = eng::export_html_page(wb, 0);
  ASSERT_FALSE(r);
  EXPECT_EQ(eng::command_error_text(r.error()),
            "the sheet is too tall for a web page (100002 rows, at most 100001). Save as .xlsx or CSV instead.");
}

TEST(ClipboardHtml, MergesClippedToTheCopyAndHiddenRows) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sh = first(wb);
  put(sh, "A1", txt("top"));
  put(sh, "A2", txt("a\r\nb\rc\nd\"&"));
  sh.merges.push_back(*cr::parse_range_a1("A1:B2"));
  const std::string left = std::string(kClipTd) + "text-align:left;\"";
  EXPECT_EQ(clip(wb, "A1:B2"), "<tr>" + left + " rowspan=\"2\" colspan=\"2\">top</td></tr><tr></tr>");

  // With row 1 hidden the anchor moves to A2, spanning one row; its text is A2's own.
  sh.rows[0].hidden = true;
  EXPECT_EQ(clip(wb, "A1:B2"), "<tr>" + left + " rowspan=\"1\" colspan=\"2\">a<br>b<br>c<br>d&quot;&amp;</td></tr>");
  sh.rows.clear();

  // Part of a larger area: the spans stop at the copy's edge.
  sh.merges = {*cr::parse_range_a1("A1:E5")};
  const std::string table = clip(wb, "A1:C3");
  EXPECT_TRUE(table.starts_with("<tr>" + left + " rowspan=\"3\" colspan=\"3\">top</td></tr>")) << table;
  EXPECT_EQ(table, "<tr>" + left + " rowspan=\"3\" colspan=\"3\">top</td></tr><tr></tr><tr></tr>");
}

TEST(ClipboardHtml, GivesNoneWhenALimitIsPassed) {
  mdl::Workbook wb = mdl::workbook_new();
  put(first(wb), "A1", txt("x"));
  const auto range = [](std::string_view a1) { return *cr::parse_range_a1(a1); };
  EXPECT_TRUE(eng::clipboard_html_table(wb, 0, range("A1:J1000"), 0));         // 10,000 cells
  EXPECT_FALSE(eng::clipboard_html_table(wb, 0, range("A1:A10001"), 0));       // 10,001 cells
  EXPECT_FALSE(eng::clipboard_html_table(wb, 0, range("A1"), 5 * 1'048'576));  // plain text of 5 MiB
  EXPECT_TRUE(eng::clipboard_html_table(wb, 0, range("A1"), 4'194'304));
  EXPECT_FALSE(eng::clipboard_html_table(wb, 1, range("A1"), 0));              // no such sheet
  // A whole sheet is narrowed to 2,000 by 1,000 first, which is still too many cells.
  EXPECT_FALSE(eng::clipboard_html_table(wb, 0, range("A:XFD"), 0));

  // The HTML itself may not pass 4 MiB.
  mdl::Workbook big = mdl::workbook_new();
  const cr::Value wide = txt(std::string(500'000, '<'));  // 2,000,000 bytes escaped
  put(first(big), "A1", wide);
  put(first(big), "A2", wide);
  EXPECT_TRUE(eng::clipboard_html_table(big, 0, range("A1:A2"), 0));
  put(first(big), "A3", wide);
  EXPECT_FALSE(eng::clipboard_html_table(big, 0, range("A1:A3"), 0));
}
