#include "vorlane/xlsx/worksheet_writer.hpp"

#include <algorithm>
#include <cmath>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/cond_formats.hpp"
#include "vorlane/xlsx/data_validations.hpp"
#include "vorlane/xlsx/sheet_extensions.hpp"
#include "vorlane/xlsx/sheet_filter_protection.hpp"
#include "vorlane/xlsx/sheet_objects_write.hpp"
#include "vorlane/xlsx/style_elements_write.hpp"
#include "vorlane/xlsx/xml_write.hpp"
#include "worksheet_parts.hpp"

namespace vorlane::xlsx {

namespace detail {

void append_uint(std::string& out, std::uint64_t v) {
  char buf[20];
  char* p = buf + sizeof buf;
  do {
    *--p = char('0' + v % 10);
    v /= 10;
  } while (v);
  out.append(p, std::size_t(buf + sizeof buf - p));
}

void append_cell_ref(std::string& out, std::uint32_t row, std::uint32_t col) {
  char letters[8];
  char* p = letters + sizeof letters;
  std::uint64_t c = std::uint64_t(col) + 1;
  while (c) {
    --c;
    *--p = char('A' + c % 26);
    c /= 26;
  }
  out.append(p, std::size_t(letters + sizeof letters - p));
  append_uint(out, std::uint64_t(row) + 1);
}

}  // namespace detail

namespace {

using detail::append_cell_ref;
using detail::append_uint;

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

double round_half_away(double x) { return std::round(x); }

void append_number(std::string& out, double x) { append_xml_number_text(out, x); }

void write_sheet_pr(const model::Sheet& sheet, std::string& t) {
  if (!sheet.tab_color && !sheet.print.fit_to) return;
  t += "<sheetPr>";
  if (sheet.tab_color) {
    t += "<tabColor ";
    append_color_attrs(t, *sheet.tab_color);
    t += "/>";
  }
  if (sheet.print.fit_to) t += "<pageSetUpPr fitToPage=\"1\"/>";
  t += "</sheetPr>";
}

void write_dimension(const model::Sheet& sheet, const detail::CellPlan& plan, std::string& t) {
  std::optional<core::RangeRef> bounds = model::cell_store_bounds(sheet.cells);
  auto widen = [&bounds](core::CellRef p) {
    if (!bounds) {
      bounds = core::RangeRef::cell(p);
      return;
    }
    bounds->start.row = std::min(bounds->start.row, p.row);
    bounds->start.col = std::min(bounds->start.col, p.col);
    bounds->end.row = std::max(bounds->end.row, p.row);
    bounds->end.col = std::max(bounds->end.col, p.col);
  };
  for (const auto& [p, v] : plan.spill_extras) widen(p);
  for (const auto& [p, v] : plan.header_names) widen(p);
  t += "<dimension ref=\"";
  t += bounds ? core::write_range_a1(*bounds) : std::string("A1");
  t += "\"/>";
}

void write_sheet_views(const model::Sheet& sheet, bool selected, std::string& t) {
  t += "<sheetViews><sheetView";
  if (selected) t += " tabSelected=\"1\"";
  if (!sheet.show_gridlines) t += " showGridLines=\"0\"";
  if (!sheet.show_headings) t += " showRowColHeaders=\"0\"";
  if (sheet.show_formulas) t += " showFormulas=\"1\"";
  if (!sheet.show_zeros) t += " showZeros=\"0\"";
  if (sheet.right_to_left) t += " rightToLeft=\"1\"";
  if (sheet.view != model::SheetViewMode::Normal) {
    t += " view=\"";
    t += model::sheet_view_mode_text(sheet.view);
    t += '"';
  }
  if (sheet.zoom != 100 && sheet.zoom >= 10 && sheet.zoom <= 400) {
    t += " zoomScale=\"";
    append_uint(t, sheet.zoom);
    t += "\" zoomScaleNormal=\"";
    append_uint(t, sheet.zoom);
    t += '"';
  }
  if (sheet.view_top_left != core::CellRef{} && !sheet.freeze) {
    t += " topLeftCell=\"";
    append_cell_ref(t, sheet.view_top_left.row, sheet.view_top_left.col);
    t += '"';
  }
  t += " workbookViewId=\"0\">";

  const std::uint32_t rows = sheet.freeze ? sheet.freeze->first : 0;
  const std::uint32_t cols = sheet.freeze ? sheet.freeze->second : 0;
  const auto& active = sheet.view_active;
  if (rows > 0 || cols > 0) {
    const char* pane = rows > 0 && cols > 0 ? "bottomRight" : rows > 0 ? "bottomLeft" : "topRight";
    t += "<pane";
    if (cols > 0) {
      t += " xSplit=\"";
      append_uint(t, cols);
      t += '"';
    }
    if (rows > 0) {
      t += " ySplit=\"";
      append_uint(t, rows);
      t += '"';
    }
    t += " topLeftCell=\"";
    append_cell_ref(t, std::min(std::max(rows, sheet.view_top_left.row), core::kMaxRow),
                    std::min(std::max(cols, sheet.view_top_left.col), core::kMaxCol));
    t += "\" activePane=\"";
    t += pane;
    t += "\" state=\"frozen\"/><selection pane=\"";
    t += pane;
    t += "\" activeCell=\"";
  } else {
    t += "<selection activeCell=\"";
  }
  append_cell_ref(t, active.row, active.col);
  t += "\" sqref=\"";
  append_cell_ref(t, active.row, active.col);
  t += "\"/></sheetView></sheetViews>";
}

void write_sheet_format(const model::Sheet& sheet, std::string& t) {
  t += "<sheetFormatPr";
  if (std::fabs(double(sheet.default_col_width) - 64) > 0.01) {
    t += " defaultColWidth=\"";
    append_number(t, column_width_chars(sheet.default_col_width));
    t += '"';
  }
  t += " defaultRowHeight=\"";
  append_number(t, row_height_points(sheet.default_row_height));
  t += '"';
  if (std::fabs(double(sheet.default_row_height) - 20) > 0.01) t += " customHeight=\"1\"";
  if (auto level = model::max_outline_level(sheet.rows)) {
    t += " outlineLevelRow=\"";
    append_uint(t, level);
    t += '"';
  }
  if (auto level = model::max_outline_level(sheet.cols)) {
    t += " outlineLevelCol=\"";
    append_uint(t, level);
    t += '"';
  }
  t += "/>";
}

bool same_record(const model::LineInfo& a, const ColSpan& b) {
  return a.size == b.size && a.style == b.style && a.hidden == b.hidden && a.collapsed == b.collapsed &&
         a.custom == b.custom && a.outline == b.outline;
}

void write_cols(const model::Sheet& sheet, std::size_t style_count, std::string& t) {
  if (sheet.cols.empty()) return;
  t += "<cols>";
  std::optional<ColSpan> span;
  for (const auto& [col, info] : sheet.cols) {
    if (col > core::kMaxCol) break;
    if (span && col == span->last + 1 && same_record(info, *span)) {
      span->last = col;
      continue;
    }
    if (span) write_col_element(sheet, style_count, t, *span);
    span = ColSpan{col, col, info.size, info.style, info.hidden, info.collapsed, info.custom, info.outline};
  }
  if (span) write_col_element(sheet, style_count, t, *span);
  t += "</cols>";
}

void write_merges(const model::Sheet& sheet, std::string& t) {
  std::size_t count = 0;
  for (const auto& m : sheet.merges)
    if (m.start != m.end) ++count;
  if (count == 0) return;
  t += "<mergeCells count=\"";
  append_uint(t, count);
  t += "\">";
  for (const auto& m : sheet.merges) {
    if (m.start == m.end) continue;
    t += "<mergeCell ref=\"";
    t += core::write_range_a1(m);
    t += "\"/>";
  }
  t += "</mergeCells>";
}

bool is_external_target(std::string_view t) {
  return t.find("://") != std::string_view::npos || core::utf8::starts_with_ignore_ascii_case(t, "mailto:") ||
         core::utf8::starts_with_ignore_ascii_case(t, "file:") || t.starts_with("\\\\");
}

void write_hyperlinks(const model::Sheet& sheet, std::vector<Relationship>& rels, std::string& t) {
  bool any = false;
  for (const auto& [cell, link] : sheet.hyperlinks) {
    const std::string_view target = core::utf8::trim(link.target);
    if (target.empty()) continue;
    if (!any) t += "<hyperlinks>";
    any = true;
    t += "<hyperlink ref=\"";
    append_cell_ref(t, cell.row, cell.col);
    t += '"';
    if (link.external || is_external_target(target)) {
      std::string_view address = target;
      std::optional<std::string_view> location;
      if (const auto hash = target.find('#'); hash != std::string_view::npos && hash != 0) {
        address = target.substr(0, hash);
        location = target.substr(hash + 1);
      }
      t += " r:id=\"";
      t += rels_add_external_short_type(rels, "hyperlink", address);
      t += '"';
      if (location) {
        t += " location=\"";
        append_xml_escaped_attr(t, *location);
        t += '"';
      }
    } else {
      std::string_view place = target;
      while (place.starts_with('#')) place.remove_prefix(1);
      t += " location=\"";
      append_xml_escaped_attr(t, place);
      t += "\" display=\"";
      append_xml_escaped_attr(t, place);
      t += '"';
    }
    if (link.tooltip) {
      t += " tooltip=\"";
      append_xml_escaped_attr(t, *link.tooltip);
      t += '"';
    }
    t += "/>";
  }
  if (any) t += "</hyperlinks>";
}

std::vector<Relationship> write_sheet(const model::Workbook& wb, std::size_t index, bool selected, PackageWriter& w,
                                      detail::PartOut& out) {
  std::vector<Relationship> rels;
  if (index >= wb.sheets.size()) return rels;
  const model::Sheet& sheet = *wb.sheets[index];
  const std::size_t style_count = wb.styles.styles.size();
  detail::CellPlan plan = detail::plan_cells(sheet);
  const PreparedTables tables = prepare_table_parts(sheet);
  for (const auto& [cell, name] : tables.header_cells) plan.header_names.insert_or_assign(cell, name);

  std::string& t = out.text();
  t += kDeclaration;
  t += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  write_sheet_pr(sheet, t);
  write_dimension(sheet, plan, t);
  write_sheet_views(sheet, selected, t);
  write_sheet_format(sheet, t);
  write_cols(sheet, style_count, t);
  detail::write_sheet_data(wb, index, plan, w, out);
  std::string& tail = out.text();
  write_sheet_protection_and_filter(tail, sheet, w.dxfs);
  write_merges(sheet, tail);
  write_conditional_formattings(tail, sheet, w.dxfs);
  write_data_validations(tail, sheet.validations);
  write_hyperlinks(sheet, rels, tail);
  detail::write_print_settings(sheet.print, tail);
  if (auto drawing = write_drawing_parts(wb, index, w, rels)) tail += *drawing;
  tail += write_comment_parts(sheet, index, w, rels);
  tail += write_table_parts(tables, w, rels);
  write_sheet_extensions(tail, sheet);
  tail += "</worksheet>";
  return rels;
}

}  // namespace

double column_width_chars(double pixels) {
  const double q = std::min(round_half_away(std::max(pixels, 0.0)), 1790.0);
  const double n = q > 12 ? std::trunc((q - 5) / 7 * 100 + 0.5) / 100 : q / 12;
  double w = std::trunc((n * 7 + 5) / 7 * 256) / 256;
  float back = 0;
  if (w != 0 && std::isfinite(w)) back = float(std::trunc(((std::min(w, 255.0) * 256 + 18) / 256) * 7));
  if (double(back) != q) w = std::max(0.0, std::ceil(q * 256 / 7 - 18)) / 256;
  return w;
}

double row_height_points(double pixels) { return round_half_away(std::max(pixels, 0.0) * 0.75 * 100) / 100; }

void write_col_element(const model::Sheet& sheet, std::size_t style_count, std::string& out, const ColSpan& span) {
  out += "<col min=\"";
  append_uint(out, std::uint64_t(span.first) + 1);
  out += "\" max=\"";
  append_uint(out, std::uint64_t(span.last) + 1);
  out += "\" width=\"";
  append_number(out, column_width_chars(span.size ? *span.size : sheet.default_col_width));
  out += '"';
  if (span.style) {
    out += " style=\"";
    append_uint(out, *span.style < style_count ? *span.style : 0);
    out += '"';
  }
  if (span.hidden) out += " hidden=\"1\"";
  if (span.size) out += " customWidth=\"1\"";
  if (span.outline > 0) {
    out += " outlineLevel=\"";
    append_uint(out, std::min<std::uint8_t>(span.outline, 7));
    out += '"';
  }
  if (span.collapsed) out += " collapsed=\"1\"";
  out += "/>";
}

WorksheetOutput write_worksheet(const model::Workbook& wb, std::size_t index, bool selected, PackageWriter& w) {
  detail::PartOut out;
  WorksheetOutput result;
  result.rels = write_sheet(wb, index, selected, w, out);
  result.xml = std::move(out.text());
  return result;
}

std::vector<Relationship> write_worksheet_to(const model::Workbook& wb, std::size_t index, bool selected,
                                             PackageWriter& w, PartDeflater& sink) {
  detail::PartOut out(&sink);
  auto rels = write_sheet(wb, index, selected, w, out);
  out.flush();
  return rels;
}

}  // namespace vorlane::xlsx
