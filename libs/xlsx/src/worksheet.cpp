// One worksheet part: rows streamed to the row reader while the part is parsed,
// then the remaining elements dispatched by name.
#include <fmt/format.h>

#include <array>

#include "vorlane/xlsx/cond_formats.hpp"
#include "vorlane/xlsx/data_validations.hpp"
#include "vorlane/xlsx/sheet_extensions.hpp"
#include "vorlane/xlsx/sheet_filter_protection.hpp"
#include "vorlane/xlsx/sheet_objects_read.hpp"
#include "vorlane/xlsx/worksheet_read.hpp"

namespace vorlane::xlsx {

namespace {

// Elements that name side parts (tables, comments, drawings) must never cost
// the sheet its cells: a side part that cannot be read becomes a "skipped {}: {}"
// warning, and only a too-large failure ends the read.
XlsxResult<void> dispatch(XlsxReadContext& ctx, const std::vector<Relationship>& rels, const XmlElement& root,
                          model::Sheet& sheet) {
  std::optional<bool> fit_to_page;  // set once sheetPr was met
  // Columns and links are applied together after the walk, so that repeated
  // elements cannot multiply the work; nothing else depends on them.
  std::vector<const XmlElement*> cols, links;
  X14Pairing x14;  // conditional formats whose extension entry comes later
  for (const XmlElement& e : root.children) {
    const std::string_view n = e.name;
    if (n == "sheetPr") {
      read_sheet_pr_tab_color(e, ctx, sheet);
      const XmlElement* pr = xml_child(e, "pageSetUpPr");
      fit_to_page = pr && xml_attr_bool(*pr, "fitToPage") == true;
    } else if (n == "sheetViews") {
      read_sheet_views(e, sheet);
    } else if (n == "sheetFormatPr") {
      read_sheet_format(e, sheet);
    } else if (n == "cols") {
      cols.push_back(&e);
    } else if (n == "mergeCells") {
      read_merge_cells(e, sheet);
    } else if (n == "hyperlinks") {
      links.push_back(&e);
    } else if (n == "pageMargins") {
      read_page_margins(e, sheet);
    } else if (n == "printOptions") {
      read_print_options(e, sheet);
    } else if (n == "pageSetup") {
      read_page_setup(e, sheet, fit_to_page, root);
    } else if (n == "headerFooter") {
      read_header_footer(e, sheet);
    } else if (n == "rowBreaks" || n == "colBreaks") {
      read_breaks(e, n == "rowBreaks", sheet);
    } else if (n == "sheetProtection") {
      if (auto p = read_sheet_protection(e)) sheet.protection = std::move(*p);
    } else if (n == "protectedRanges") {
      for (model::EditRange& r : read_protected_ranges(e)) sheet.edit_ranges.push_back(std::move(r));
    } else if (n == "tableParts") {
      if (auto r = read_table_parts(e, rels, ctx, sheet); !r) return r;
    } else if (n == "drawing") {
      if (auto r = read_drawing_reference(e, rels, ctx, sheet); !r) return r;
    } else if (n == "conditionalFormatting") {
      read_conditional_formatting(e, ctx.dxfs, ctx.palette, ctx.warnings, sheet.cond_formats, x14);
    } else if (n == "dataValidations") {
      read_data_validations(e, sheet.validations);
    } else if (n == "autoFilter") {
      if (auto f = read_sheet_autofilter(e, ctx.dxfs, ctx.warnings)) sheet.autofilter = std::move(*f);
    } else if (n == "extLst") {
      read_sheet_extensions(e, ctx, sheet, x14);
    }
  }
  read_cols(cols, ctx, sheet);
  read_hyperlinks(links, rels, ctx, sheet);
  return {};
}

}  // namespace

XlsxResult<model::Sheet> read_worksheet(XlsxReadContext& ctx, std::string_view part, std::string_view name) {
  auto bytes = read_package_part(*ctx.package, part, kMaxPartBytes);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  if (!*bytes) return xlsx_fail(XlsxError::invalid(fmt::format("missing part {}", part)));
  auto rels = read_part_relationships(*ctx.package, part);
  if (!rels) return std::unexpected(std::move(rels.error()));

  model::Sheet sheet = model::sheet_new(std::string(name));
  RowReadState state;
  // The default row height must be known before the first row: sheetFormatPr is
  // streamed too, its height applied at once and the element kept for the
  // dispatch below. It stands before sheetData in any well-formed part.
  std::vector<XmlElement> formats;
  static constexpr std::array<std::string_view, 2> kStreamed = {"row", "sheetFormatPr"};
  auto parsed = parse_xml_tree(**bytes, kStreamed, [&](XmlElement e) -> XlsxResult<void> {
    if (e.name == "row") {
      read_sheet_row(ctx, sheet, state, e);
    } else {
      if (auto h = xml_attr_f64(e, "defaultRowHeight"); h && *h > 0) sheet.default_row_height = row_height_pixels(*h);
      formats.push_back(std::move(e));
    }
    return {};
  });
  XmlElement root;
  if (parsed) {
    root = std::move(*parsed);
  } else {
    push_warning_string(ctx.warnings, fmt::format("sheet \"{}\" is damaged ({}); kept {} rows", sheet.name,
                                                  parsed.error().text(), state.rows_seen));
    formats.clear();
  }
  if (state.dropped > 0)
    push_warning_string(ctx.warnings,
                        fmt::format("sheet \"{}\": {} cells or rows outside the 1,048,576 × 16,384 grid were dropped",
                                    sheet.name, state.dropped));
  bytes->reset();

  for (const XmlElement& f : formats) read_sheet_format(f, sheet);
  if (auto r = dispatch(ctx, *rels, root, sheet); !r) return std::unexpected(std::move(r.error()));
  if (auto r = read_sheet_comments(*rels, ctx, sheet); !r) return std::unexpected(std::move(r.error()));
  return sheet;
}

}  // namespace vorlane::xlsx
