#include <gtest/gtest.h>

#include "vorlane/xlsx/worksheet_writer.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

// The print elements: everything after the page margins' predecessor up to the closing tag.
std::string print_part(const model::PrintSettings& p) {
  model::Workbook wb = model::workbook_new();
  sheet_at(wb, 0).print = p;
  PackageWriter w;
  const std::string xml = write_worksheet(wb, 0, false, w).xml;
  const auto at = xml.find("</sheetData>") + 12;
  return xml.substr(at, xml.size() - 12 - at);
}

const std::string kMargins =
    "<pageMargins left=\"0.699999988079071\" right=\"0.699999988079071\" top=\"0.75\" bottom=\"0.75\" "
    "header=\"0.30000001192092896\" footer=\"0.30000001192092896\"/>";

}  // namespace

TEST(WorksheetPrint, NewSheet) {
  EXPECT_EQ(print_part(model::PrintSettings{}), kMargins + "<pageSetup orientation=\"portrait\"/>");
}

TEST(WorksheetPrint, PageSetup) {
  struct Case {
    std::string paper;
    std::uint16_t scale;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit;
    model::Orientation orientation;
    std::string_view setup;
  } cases[] = {
      {"a4 ", 100, {}, model::Orientation::Portrait, "<pageSetup paperSize=\"9\" orientation=\"portrait\"/>"},
      {"Letter", 100, {}, model::Orientation::Landscape, "<pageSetup orientation=\"landscape\"/>"},
      {"Foolscap", 100, {}, model::Orientation::Portrait, "<pageSetup orientation=\"portrait\"/>"},
      {"ENVELOPE #10", 100, {}, model::Orientation::Portrait, "<pageSetup paperSize=\"20\" orientation=\"portrait\"/>"},
      {"Envelope B5", 100, {}, model::Orientation::Portrait, "<pageSetup paperSize=\"34\" orientation=\"portrait\"/>"},
      {"Letter", 5, {}, model::Orientation::Portrait, "<pageSetup orientation=\"portrait\"/>"},
      {"Letter", 401, {}, model::Orientation::Portrait, "<pageSetup orientation=\"portrait\"/>"},
      {"Letter", 10, {}, model::Orientation::Portrait, "<pageSetup scale=\"10\" orientation=\"portrait\"/>"},
      {"Letter", 400, {}, model::Orientation::Portrait, "<pageSetup scale=\"400\" orientation=\"portrait\"/>"},
      {"Legal", 75, std::pair<std::uint16_t, std::uint16_t>{1, 0}, model::Orientation::Portrait,
       "<pageSetup paperSize=\"5\" scale=\"75\" fitToWidth=\"1\" fitToHeight=\"0\" orientation=\"portrait\"/>"},
  };
  for (const auto& c : cases) {
    model::PrintSettings p;
    p.paper = c.paper;
    p.scale = c.scale;
    p.fit_to = c.fit;
    p.orientation = c.orientation;
    EXPECT_EQ(print_part(p), kMargins + std::string(c.setup)) << c.paper;
  }
}

TEST(WorksheetPrint, OptionsMarginsHeadersAndBreaks) {
  model::PrintSettings p;
  p.center_h = p.center_v = p.headings = p.gridlines = true;
  p.margins = {0.25f, 0.5f, 1.0f, 2.0f, 0.0f, 0.75f};
  p.header = "&LTop & Tail";
  p.even_footer = "<even>";
  p.different_odd_even = true;
  p.row_breaks = {0, 5, 5, 3};
  p.col_breaks = {0};
  EXPECT_EQ(print_part(p),
            "<printOptions horizontalCentered=\"1\" verticalCentered=\"1\" headings=\"1\" gridLines=\"1\"/>"
            "<pageMargins left=\"0.25\" right=\"0.5\" top=\"1\" bottom=\"2\" header=\"0\" footer=\"0.75\"/>"
            "<pageSetup orientation=\"portrait\"/>"
            "<headerFooter differentOddEven=\"1\"><oddHeader>&amp;LTop &amp; Tail</oddHeader>"
            "<evenFooter>&lt;even&gt;</evenFooter></headerFooter>"
            "<rowBreaks count=\"3\" manualBreakCount=\"3\"><brk id=\"5\" max=\"16383\" man=\"1\"/>"
            "<brk id=\"5\" max=\"16383\" man=\"1\"/><brk id=\"3\" max=\"16383\" man=\"1\"/></rowBreaks>");

  struct Case {
    void (*set)(model::PrintSettings&);
    std::string_view element;
  } cases[] = {
      {[](model::PrintSettings& q) { q.hf_align_with_margins = false; },
       "<headerFooter alignWithMargins=\"0\"></headerFooter>"},
      {[](model::PrintSettings& q) { q.hf_scale_with_doc = false; }, "<headerFooter scaleWithDoc=\"0\"></headerFooter>"},
      {[](model::PrintSettings& q) { q.different_first = true; q.first_header = "F"; q.footer = "&P"; },
       "<headerFooter differentFirst=\"1\"><oddFooter>&amp;P</oddFooter><firstHeader>F</firstHeader></headerFooter>"},
      {[](model::PrintSettings& q) { q.gridlines = true; q.col_breaks = {2}; },
       "<colBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"2\" max=\"1048575\" man=\"1\"/></colBreaks>"},
  };
  for (const auto& c : cases) {
    model::PrintSettings q;
    c.set(q);
    EXPECT_NE(print_part(q).find(c.element), std::string::npos) << print_part(q);
  }
}
