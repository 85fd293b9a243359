// Worksheet elements for the tab colour, views, default sizes, columns, merged
// cells and hyperlinks.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "vorlane/xlsx/worksheet_read.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::uint32_t kMaxLinkedCells = 10'000;

bool bool_attr_or(const XmlElement& e, std::string_view name, bool fallback) {
  return xml_attr_bool(e, name).value_or(fallback);
}

const XmlElement* pick_selection(const XmlElement& view, const XmlElement* pane) {
  const XmlElement* last = nullptr;
  for (const XmlElement& c : view.children)
    if (c.name == "selection") last = &c;
  const std::optional<std::string_view> active = pane ? xml_attr(*pane, "activePane") : std::nullopt;
  for (const XmlElement& c : view.children) {
    if (c.name != "selection") continue;
    const auto p = xml_attr(c, "pane");
    if (active ? p == active : !p) return &c;
  }
  return last;
}

}  // namespace

float col_width_pixels(double chars) noexcept {
  return float(std::trunc(((std::min(chars, 255.0) * 256 + 18) / 256) * 7));
}

void read_sheet_pr_tab_color(const XmlElement& sheet_pr, const XlsxReadContext& ctx, model::Sheet& sheet) {
  if (const XmlElement* tab = xml_child(sheet_pr, "tabColor")) sheet.tab_color = read_color(*tab, ctx.palette);
}

void read_sheet_views(const XmlElement& sheet_views, model::Sheet& sheet) {
  const XmlElement* view = xml_child(sheet_views, "sheetView");
  if (!view) return;
  sheet.show_gridlines = bool_attr_or(*view, "showGridLines", true);
  sheet.show_headings = bool_attr_or(*view, "showRowColHeaders", true);
  sheet.show_zeros = bool_attr_or(*view, "showZeros", true);
  sheet.show_formulas = bool_attr_or(*view, "showFormulas", false);
  sheet.right_to_left = bool_attr_or(*view, "rightToLeft", false);
  const std::string_view mode = xml_attr(*view, "view").value_or("");
  sheet.view = mode == "pageLayout"         ? model::SheetViewMode::PageLayout
               : mode == "pageBreakPreview" ? model::SheetViewMode::PageBreakPreview
                                            : model::SheetViewMode::Normal;
  if (auto zoom = xml_attr_u32(*view, "zoomScale")) sheet.zoom = std::uint16_t(std::clamp<std::uint32_t>(*zoom, 10, 400));
  if (auto tl = xml_attr(*view, "topLeftCell"))
    if (auto cell = core::parse_cell_a1(*tl)) sheet.view_top_left = *cell;

  const XmlElement* pane = xml_child(*view, "pane");
  if (pane) {
    const std::string_view state = xml_attr(*pane, "state").value_or("");
    if (state == "frozen" || state == "frozenSplit") {
      auto split = [&](std::string_view name, double cap) {
        const double v = xml_attr_f64(*pane, name).value_or(0);
        return std::uint32_t(std::trunc(std::clamp(v, 0.0, cap)));
      };
      const std::uint32_t cols = split("xSplit", core::kMaxCol), rows = split("ySplit", core::kMaxRow);
      if (cols != 0 || rows != 0) {
        sheet.freeze = std::pair{rows, cols};
        if (auto tl = xml_attr(*pane, "topLeftCell"))
          if (auto cell = core::parse_cell_a1(*tl)) sheet.view_top_left = *cell;
      }
    }
  }
  if (const XmlElement* sel = pick_selection(*view, pane))
    if (auto ac = xml_attr(*sel, "activeCell"))
      if (auto cell = core::parse_cell_a1(*ac)) sheet.view_active = *cell;
}

void read_sheet_format(const XmlElement& f, model::Sheet& sheet) {
  if (auto h = xml_attr_f64(f, "defaultRowHeight"); h && *h > 0) sheet.default_row_height = row_height_pixels(*h);
  if (auto w = xml_attr_f64(f, "defaultColWidth")) {
    if (*w > 0)
      if (const float px = col_width_pixels(*w); px > 0) sheet.default_col_width = px;
    return;
  }
  if (auto b = xml_attr_f64(f, "baseColWidth")) {
    const double base = std::clamp(*b, 0.0, 255.0);
    sheet.default_col_width = float(8 * std::ceil((base * 7 + 5) / 8));
  }
}

void read_cols(std::span<const XmlElement* const> cols_elements, const XlsxReadContext& ctx, model::Sheet& sheet) {
  struct Record {
    std::uint32_t first, last;  // 0-based, inclusive
    model::LineInfo info;
  };
  std::vector<Record> records;
  for (const XmlElement* cols : cols_elements)
    for (const XmlElement& c : cols->children) {
      if (c.name != "col") continue;
      auto lo = xml_attr_u32(c, "min"), hi = xml_attr_u32(c, "max");
      if (!lo || !hi || *lo < 1 || *lo > core::kColCount || *hi < *lo) continue;
      model::LineInfo info;
      if (auto w = xml_attr_f64(c, "width")) {
        const float px = *w > 0 ? col_width_pixels(*w) : 0.0f;
        if (xml_attr_bool(c, "customWidth") == true || px != sheet.default_col_width) info.size = px;
      }
      info.hidden = xml_attr_bool(c, "hidden") == true;
      info.collapsed = xml_attr_bool(c, "collapsed") == true;
      if (auto level = xml_attr_u32(c, "outlineLevel")) info.outline = std::uint8_t(std::min<std::uint32_t>(*level, 7));
      if (auto s = xml_attr_u32(c, "style"); s && *s < ctx.style_ids.size() && ctx.style_ids[*s] != 0)
        info.style = ctx.style_ids[*s];
      const bool sized = info.size && *info.size != sheet.default_col_width;
      if (!(info.hidden || info.outline > 0 || info.collapsed || info.style || sized)) continue;
      records.push_back({*lo - 1, std::min(*hi, core::kColCount) - 1, info});
    }
  if (records.empty()) return;
  // The last record covering a column wins: walk backwards and skip columns
  // already written, finding the next free one through path-halved links.
  std::vector<std::uint32_t> next_free(core::kColCount + 1);
  for (std::uint32_t i = 0; i <= core::kColCount; ++i) next_free[i] = i;
  auto find = [&](std::uint32_t c) {
    while (next_free[c] != c) c = next_free[c] = next_free[next_free[c]];
    return c;
  };
  for (auto r = records.rbegin(); r != records.rend(); ++r)
    for (std::uint32_t col = find(r->first); col <= r->last; col = find(col)) {
      sheet.cols[col] = r->info;
      next_free[col] = col + 1;
    }
}

void read_cols(const XmlElement& cols, const XlsxReadContext& ctx, model::Sheet& sheet) {
  const XmlElement* one[] = {&cols};
  read_cols(one, ctx, sheet);
}

void read_merge_cells(const XmlElement& merge_cells, model::Sheet& sheet) {
  for (const XmlElement& m : merge_cells.children) {
    if (m.name != "mergeCell") continue;
    auto ref = xml_attr(m, "ref");
    if (!ref) continue;
    auto range = core::parse_range_a1(*ref);
    if (range && range->start != range->end) sheet.merges.push_back(*range);
  }
}

void read_hyperlinks(std::span<const XmlElement* const> elements, const std::vector<Relationship>& rels,
                     XlsxReadContext& ctx, model::Sheet& sheet) {
  std::uint32_t linked = 0;
  for (const XmlElement* hyperlinks : elements)
    for (const XmlElement& h : hyperlinks->children) {
      if (h.name != "hyperlink") continue;
      auto ref = xml_attr(h, "ref");
      auto range = ref ? core::parse_range_a1(*ref) : std::nullopt;
      if (!range) continue;
      std::string target;
      if (auto id = xml_attr(h, "id"))
        if (const Relationship* r = find_relationship_by_id(rels, *id)) target = r->target;
      const bool external = !target.empty();
      if (auto loc = xml_attr(h, "location"); loc && !loc->empty()) {
        if (!target.empty()) {
          target = fmt::format("{}#{}", target, *loc);
        } else {
          std::string_view l = *loc;
          while (l.starts_with('#')) l.remove_prefix(1);
          target = l;
        }
      }
      if (target.empty()) continue;
      model::Hyperlink link{target, std::nullopt, external};
      if (auto tip = xml_attr(h, "tooltip")) link.tooltip = std::string(*tip);
      for (std::uint32_t r = range->start.row; r <= range->end.row; ++r)
        for (std::uint32_t c = range->start.col; c <= range->end.col; ++c) {
          if (linked == kMaxLinkedCells) {
            push_warning_string(ctx.warnings, fmt::format("sheet \"{}\": hyperlinks past the first {} cells were dropped",
                                                          sheet.name, kMaxLinkedCells));
            return;
          }
          ++linked;
          sheet.hyperlinks[core::CellRef{r, c}] = link;
        }
    }
}

void read_hyperlinks(const XmlElement& hyperlinks, const std::vector<Relationship>& rels, XlsxReadContext& ctx,
                     model::Sheet& sheet) {
  const XmlElement* one[] = {&hyperlinks};
  read_hyperlinks(one, rels, ctx, sheet);
}

}  // namespace vorlane::xlsx
