#include "vorlane/engine/table_styles.hpp"

#include <limits>

#include "vorlane/core/numtext.hpp"
#include "vorlane/model/sheet.hpp"

namespace vorlane::engine {

using model::Color;

std::pair<TableStyleFamily, std::uint32_t> parse_table_style_name(std::string_view name) noexcept {
  constexpr std::string_view kPrefix = "TableStyle";
  if (name.size() > 9 && name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
  TableStyleFamily family;
  if (name.starts_with("Light")) {
    family = TableStyleFamily::Light;
    name.remove_prefix(5);
  } else if (name.starts_with("Medium")) {
    family = TableStyleFamily::Medium;
    name.remove_prefix(6);
  } else if (name.starts_with("Dark")) {
    family = TableStyleFamily::Dark;
    name.remove_prefix(4);
  } else {
    return {TableStyleFamily::Medium, 2};
  }
  std::uint32_t number = 2;
  if (auto n = core::numtext::parse_u64(name); n && *n <= std::numeric_limits<std::uint32_t>::max())
    number = *n == 0 ? 1 : std::uint32_t(*n);
  return {family, number};
}

TableStylePalette table_style_palette(std::string_view name) noexcept {
  const auto [family, n] = parse_table_style_name(name);
  const std::uint32_t d = (n - 1) % 7;
  const auto accent = std::uint8_t(d + 3);
  // d = 0 is the neutral variant, drawn with theme colour 1 (dark 1).
  const std::uint8_t tone = d == 0 ? 1 : accent;
  TableStylePalette p;
  switch (family) {
    case TableStyleFamily::Light:
      p.header_font = n <= 7 ? Color::from_theme(tone, -250) : Color::automatic();
      p.band_fill = d == 0 ? Color::from_theme(0, -33) : Color::from_theme(accent, 800);
      p.border = Color::from_theme(tone, 0);
      p.total_border = Color::from_theme(tone, 0);
      break;
    case TableStyleFamily::Medium:
      p.header_font = Color::from_theme(0, 0);
      p.header_fill = Color::from_theme(tone, 0);
      p.band_fill = d == 0 ? Color::from_theme(0, -33) : Color::from_theme(accent, 800);
      if (n >= 8) p.border = Color::from_theme(tone, 400);
      p.total_border = Color::from_theme(tone, 0);
      break;
    case TableStyleFamily::Dark:
      p.header_font = Color::from_theme(0, 0);
      p.header_fill = Color::from_theme(1, 0);
      p.band_fill = Color::from_theme(tone, -250);
      p.body_fill = Color::from_theme(tone, 0);
      p.total_border = Color::from_theme(0, 0);
      break;
  }
  return p;
}

namespace {
void solid(model::Style& s, const Color& c) {
  s.fill.pattern = model::PatternType::Solid;
  s.fill.fg = c;
  s.fill.bg = Color::automatic();
}
}  // namespace

model::Style table_cell_style(const model::Workbook& wb, std::size_t sheet_index, const model::Table& table,
                              std::uint32_t row, std::uint32_t col) {
  model::Style s = sheet_index < wb.sheets.size()
                       ? model::style_by_id(wb.styles, model::sheet_cell_style(*wb.sheets[sheet_index], row, col))
                       : model::default_style();
  const TableStylePalette colours = table_style_palette(table.style);
  const core::RangeRef& r = table.range;
  const bool header = table.header_row && row == r.start.row;
  const bool own_fill = s.fill.pattern != model::PatternType::None;
  const bool auto_font = s.font.color.is_auto();

  if (header) {
    if (!own_fill && colours.header_fill) solid(s, *colours.header_fill);
    if (auto_font && colours.header_font) s.font.color = *colours.header_font;
    s.font.bold = s.font.bold || colours.header_bold;
    if (colours.border) s.borders.bottom = {model::BorderStyle::Thin, *colours.border};
  } else if (table.totals_row && row == r.end.row) {
    s.font.bold = true;
    if (colours.total_border) s.borders.top = {model::BorderStyle::Double, *colours.total_border};
  } else {
    const std::int64_t first_data = std::int64_t(r.start.row) + (table.header_row ? 1 : 0);
    const std::int64_t i = std::max<std::int64_t>(0, std::int64_t(row) - first_data);
    const std::int64_t j = std::int64_t(col) - std::int64_t(r.start.col);
    if (!own_fill) {
      std::optional<Color> fill;
      if (table.banded_rows && i % 2 == 0)
        fill = colours.band_fill;
      else if (table.banded_cols)
        fill = j % 2 == 0 ? colours.band_fill : colours.body_fill;
      else
        fill = colours.body_fill;
      if (fill) solid(s, *fill);
    }
    if (colours.border && table.style.find("Light") != std::string::npos && row == r.end.row)
      s.borders.bottom = {model::BorderStyle::Thin, *colours.border};
  }
  if ((table.first_col && col == r.start.col) || (table.last_col && col == r.end.col)) s.font.bold = true;
  // Dark styles put light text on their dark body; only the full style name asks for it.
  if (table.style.size() >= 14 && table.style.starts_with("TableStyleDark") && !header && auto_font)
    s.font.color = Color::from_theme(0, 0);
  return s;
}

}  // namespace vorlane::engine
