// What the styles writer produces, read back by the styles reader: each case
// gives the style written and the style that comes back where the two differ.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vorlane/xlsx/style_read.hpp"
#include "vorlane/xlsx/styles_write.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::BorderStyle;
using model::Color;
using model::PatternType;

namespace {

struct Case {
  const char* what;
  model::Style written;
  std::optional<model::Style> read;  // none: reads back unchanged
};

template <class F>
model::Style styled(F&& change) {
  model::Style s = model::default_style();
  change(s);
  return s;
}

StylesRead write_then_read(const model::Workbook& wb, const DxfList& dxfs = {},
                           std::vector<bool> checkbox_flags = {}) {
  const StylesPart part = write_styles(wb, dxfs, {});
  auto tree = parse_xml_tree(part.xml);
  EXPECT_TRUE(tree) << part.xml;
  if (!tree) return {};
  std::unique_ptr<bool[]> flags(new bool[checkbox_flags.size() + 1]);
  for (std::size_t i = 0; i < checkbox_flags.size(); ++i) flags[i] = checkbox_flags[i];
  return read_styles(*tree, std::span<const bool>(flags.get(), checkbox_flags.size()));
}

// Each case as a cell format of its own, read back through the whole part.
void expect_cell_formats(const std::vector<Case>& cases, std::vector<bool> checkbox_flags = {}) {
  model::Workbook wb = model::workbook_new();
  wb.styles.styles.resize(1);
  for (const Case& c : cases) wb.styles.styles.push_back(c.written);
  model::style_table_rebuild_index(wb.styles);
  const StylesRead back = write_then_read(wb, {}, std::move(checkbox_flags));
  ASSERT_EQ(back.cell_formats.size(), cases.size() + 1);
  EXPECT_EQ(back.cell_formats[0], model::default_style());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(back.cell_formats[i + 1], cases[i].read.value_or(cases[i].written)) << cases[i].what;
}

}  // namespace

TEST(StylesRoundTrip, Colours) {
  auto font_colour = [](Color c) { return styled([&](model::Style& s) { s.font.color = c; }); };
  auto fill_colours = [](Color fg, Color bg) {
    return styled([&](model::Style& s) { s.fill = {PatternType::DarkGrid, fg, bg}; });
  };
  auto border_colour = [](Color c) { return styled([&](model::Style& s) { s.borders.top = {BorderStyle::Thin, c}; }); };
  expect_cell_formats({
      {"rgb", font_colour(Color::from_rgb(0x1F4E79)), {}},
      {"rgb with leading zeros", font_colour(Color::from_rgb(0x0000FF)), {}},
      {"black", font_colour(Color::from_rgb(0)), {}},
      {"theme", font_colour(Color::from_theme(4)), {}},
      {"theme with a darkening tint", font_colour(Color::from_theme(5, -250)), {}},
      {"theme with a lightening tint", font_colour(Color::from_theme(1, 500)), {}},
      {"theme with a three-digit tint", font_colour(Color::from_theme(9, 123)), {}},
      {"full tints", font_colour(Color::from_theme(11, -1000)), {}},
      // The dark text colour of the theme is how files spell the automatic font colour.
      {"theme 1 without tint", font_colour(Color::from_theme(1)), font_colour(Color::automatic())},
      {"fill colours", fill_colours(Color::from_theme(0, 400), Color::from_rgb(0xABCDEF)), {}},
      {"automatic fill colours", fill_colours(Color::automatic(), Color::automatic()), {}},
      {"automatic border colour", border_colour(Color::automatic()), {}},
      {"border colour", border_colour(Color::from_theme(3, -500)), {}},
  });
}

TEST(StylesRoundTrip, Fonts) {
  auto font = [](auto change) { return styled([&](model::Style& s) { change(s.font); }); };
  expect_cell_formats({
      {"bold", font([](model::Font& f) { f.bold = true; }), {}},
      {"italic and struck", font([](model::Font& f) { f.italic = f.strike = true; }), {}},
      {"single underline", font([](model::Font& f) { f.underline = model::Underline::Single; }), {}},
      {"double underline", font([](model::Font& f) { f.underline = model::Underline::Double; }), {}},
      {"single accounting", font([](model::Font& f) { f.underline = model::Underline::SingleAccounting; }), {}},
      {"double accounting", font([](model::Font& f) { f.underline = model::Underline::DoubleAccounting; }), {}},
      {"superscript", font([](model::Font& f) { f.vert = model::VertAlign::Superscript; }), {}},
      {"subscript", font([](model::Font& f) { f.vert = model::VertAlign::Subscript; }), {}},
      {"name and half size", font([](model::Font& f) { f.name = "Times \"New\" & <Roman>", f.size = 10.5f; }), {}},
      {"size single precision cannot hold", font([](model::Font& f) { f.size = 10.1f; }), {}},
      {"size above the limit", font([](model::Font& f) { f.size = 500; }),
       font([](model::Font& f) { f.size = 409; })},
      {"size below the limit", font([](model::Font& f) { f.size = 0.5f; }), font([](model::Font& f) { f.size = 1; })},
      {"everything", font([](model::Font& f) {
         f = {"Aptos", 18, true, true, model::Underline::Double, true, Color::from_rgb(0xC00000),
              model::VertAlign::Subscript};
       }),
       {}},
  });
}

TEST(StylesRoundTrip, FillsAndBorders) {
  auto fill = [](model::Fill f) { return styled([&](model::Style& s) { s.fill = f; }); };
  auto borders = [](auto change) { return styled([&](model::Style& s) { change(s.borders); }); };
  expect_cell_formats({
      {"gray125", fill({PatternType::Gray125, {}, {}}), {}},
      {"gray125 with colours", fill({PatternType::Gray125, Color::from_rgb(1), Color::from_rgb(2)}), {}},
      {"solid", fill({PatternType::Solid, Color::from_rgb(0xFFFF00), {}}), {}},
      {"solid with a background", fill({PatternType::Solid, Color::from_rgb(0xFFFF00), Color::from_theme(2)}), {}},
      {"light trellis", fill({PatternType::LightTrellis, Color::from_theme(4), {}}), {}},
      {"no pattern keeps no colours", fill({PatternType::None, Color::from_rgb(0xFF0000), {}}), fill({})},
      {"every side", borders([](model::Borders& b) {
         b.left = {BorderStyle::Thin, Color::from_rgb(0xFF0000)};
         b.right = {BorderStyle::MediumDashDotDot, {}};
         b.top = {BorderStyle::Hair, Color::from_theme(1, 250)};
         b.bottom = {BorderStyle::SlantDashDot, {}};
       }),
       {}},
      {"down diagonal", borders([](model::Borders& b) { b.diag_down = {BorderStyle::Thick, {}}; }), {}},
      {"up diagonal", borders([](model::Borders& b) { b.diag_up = {BorderStyle::Dotted, Color::from_rgb(7)}; }), {}},
      {"equal diagonals", borders([](model::Borders& b) { b.diag_up = b.diag_down = {BorderStyle::Double, {}}; }),
       {}},
      // One diagonal line in the file: the down line stands for both.
      {"different diagonals", borders([](model::Borders& b) {
         b.diag_down = {BorderStyle::Medium, Color::from_rgb(0xFF)};
         b.diag_up = {BorderStyle::Dashed, Color::from_rgb(0xFF00)};
       }),
       borders([](model::Borders& b) { b.diag_down = b.diag_up = {BorderStyle::Medium, Color::from_rgb(0xFF)}; })},
      {"a colour without a line", borders([](model::Borders& b) { b.left.color = Color::from_rgb(0xFF0000); }),
       borders([](model::Borders&) {})},
  });
}

TEST(StylesRoundTrip, AlignmentAndProtection) {
  auto align = [](model::Alignment a) { return styled([&](model::Style& s) { s.align = a; }); };
  using model::HAlign;
  using model::VAlign;
  expect_cell_formats({
      {"centred across, top", align({HAlign::CenterAcross, VAlign::Top, false, false, 0, 0}), {}},
      {"every horizontal", align({HAlign::Distributed, VAlign::Bottom, false, false, 0, 0}), {}},
      {"fill, justify", align({HAlign::Fill, VAlign::Justify, false, false, 0, 0}), {}},
      {"wrap, shrink, indent", align({HAlign::Left, VAlign::Center, true, true, 4, 0}), {}},
      {"upward rotation", align({HAlign::General, VAlign::Bottom, false, false, 0, 90}), {}},
      {"downward rotation", align({HAlign::General, VAlign::Bottom, false, false, 0, -45}), {}},
      {"straight down", align({HAlign::General, VAlign::Bottom, false, false, 0, -90}), {}},
      {"stacked", align({HAlign::General, VAlign::Bottom, false, false, 0, 255}), {}},
      {"rotation that is no model value", align({HAlign::Right, VAlign::Bottom, false, false, 0, 100}),
       align({HAlign::Right, VAlign::Bottom, false, false, 0, 0})},
      {"indent past the limit", align({HAlign::Left, VAlign::Bottom, false, false, 251, 0}),
       align({HAlign::Left, VAlign::Bottom, false, false, 250, 0})},
      {"unlocked", styled([](model::Style& s) { s.protection = {false, false}; }), {}},
      {"hidden", styled([](model::Style& s) { s.protection = {true, true}; }), {}},
  });
}

TEST(StylesRoundTrip, NumberFormats) {
  auto code = [](std::string_view c) { return styled([&](model::Style& s) { s.num_fmt = core::SharedText(c); }); };
  expect_cell_formats(
      {
          {"built-in decimals", code("0.00"), {}},
          {"built-in date", code("m/d/yyyy"), {}},
          {"built-in text", code("@"), {}},
          {"currency code of a skipped id", code(R"("$"#,##0.00_);[Red]\("$"#,##0.00\))"), {}},
          {"custom", code("yyyy-mm-dd hh:mm"), {}},
          {"custom with markup characters", code(R"([Red]"<"0.0">";"&"@)"), {}},
          {"General in capitals", code("GENERAL"), {}},
          {"check box", code("checkbox"), {}},
      },
      {true});

  model::Workbook wb = model::workbook_new();
  for (const char* c : {"0.00", "0.000", R"("$"#,##0_);\("$"#,##0\))", "0.000", "@", "0.0"})
    model::style_table_intern(wb.styles, code(c));
  const StylesRead back = write_then_read(wb);
  EXPECT_EQ(back.number_formats,
            (NumberFormatMap{{164, "0.000"}, {165, R"("$"#,##0_);\("$"#,##0\))"}, {166, "0.0"}}));
}

TEST(StylesRoundTrip, CheckboxWithoutItsFlag) {
  model::Workbook wb = model::workbook_new();
  model::Style box = model::default_style();
  box.num_fmt = core::SharedText("checkbox");
  model::style_table_intern(wb.styles, box);
  // Without the feature-property flag the cell keeps the General format it was written with.
  EXPECT_EQ(write_then_read(wb, {}, {false}).cell_formats.at(1), model::default_style());
}

TEST(StylesRoundTrip, DifferentialFormats) {
  auto dxf = [](auto change) { return styled(change); };
  const std::vector<Case> cases = {
      {"bold red text", dxf([](model::Style& s) { s.font.bold = true, s.font.color = Color::from_rgb(0xFF0000); }),
       {}},
      {"every emphasis", dxf([](model::Style& s) {
         s.font.italic = s.font.strike = true;
         s.font.underline = model::Underline::DoubleAccounting;
         s.font.vert = model::VertAlign::Superscript;
         s.font.color = Color::from_theme(4, -250);
       }),
       {}},
      {"solid yellow", dxf([](model::Style& s) { s.fill = {PatternType::Solid, Color::from_rgb(0xFFFF00), {}}; }),
       {}},
      {"solid fill drops its background",
       dxf([](model::Style& s) { s.fill = {PatternType::Solid, Color::from_rgb(0xFF), Color::from_rgb(0xFF00)}; }),
       dxf([](model::Style& s) { s.fill = {PatternType::Solid, Color::from_rgb(0xFF), {}}; })},
      {"solid theme colour", dxf([](model::Style& s) { s.fill = {PatternType::Solid, Color::from_theme(5, 600), {}}; }),
       {}},
      {"pattern", dxf([](model::Style& s) { s.fill = {PatternType::DarkUp, Color::from_rgb(1), Color::from_rgb(2)}; }),
       {}},
      {"font name, size and protection are not carried", dxf([](model::Style& s) {
         s.font.name = "Arial";
         s.font.size = 20;
         s.protection = {false, true};
       }),
       model::default_style()},
      {"built-in format", dxf([](model::Style& s) { s.num_fmt = core::SharedText("0.00%"); }), {}},
      {"custom format", dxf([](model::Style& s) { s.num_fmt = core::SharedText("0.000"); }), {}},
      {"alignment", dxf([](model::Style& s) { s.align = {model::HAlign::Center, model::VAlign::Top, true, false, 1, -30}; }),
       {}},
      {"borders", dxf([](model::Style& s) {
         s.borders.bottom = {BorderStyle::Double, Color::from_rgb(0x123456)};
         s.borders.diag_up = {BorderStyle::Thin, {}};
       }),
       {}},
  };
  DxfList dxfs;
  for (const Case& c : cases) dxf_index(dxfs, c.written);
  ASSERT_EQ(dxfs.size(), cases.size());
  const StylesRead back = write_then_read(model::workbook_new(), dxfs);
  ASSERT_EQ(back.dxfs.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(back.dxfs[i], cases[i].read.value_or(cases[i].written)) << cases[i].what;
}

TEST(StylesRoundTrip, NamedCellStyles) {
  model::Workbook wb = model::workbook_new();
  const model::Style heading =
      styled([](model::Style& s) { s.font = {"Cambria", 15, true, false, {}, false, Color::from_theme(3), {}}; });
  const model::Style input = styled([](model::Style& s) {
    s.fill = {PatternType::Solid, Color::from_rgb(0xFFCC99), {}};
    s.protection.locked = false;
    s.num_fmt = core::SharedText("0.00");
  });
  wb.cell_styles = {{"Heading <1>", heading}, {"Normal", input}, {"Input", input}};
  const StylesRead back = write_then_read(wb);
  ASSERT_EQ(back.cell_styles.size(), 2u);
  EXPECT_EQ(back.cell_styles[0].first, "Heading <1>");
  EXPECT_EQ(back.cell_styles[0].second, heading);
  EXPECT_EQ(back.cell_styles[1].first, "Input");
  EXPECT_EQ(back.cell_styles[1].second, input);
}
