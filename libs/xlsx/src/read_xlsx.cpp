// The XLSX read entry: the order in which a package's parts are read, the sheet
// list, and which failures end the read and which become warnings.
#include "vorlane/xlsx/read_xlsx.hpp"

#include <fmt/format.h>

#include "vorlane/core/utf8.hpp"
#include "vorlane/model/lambda_names.hpp"
#include "vorlane/model/sheet_names.hpp"
#include "vorlane/xlsx/cell_pictures.hpp"
#include "vorlane/xlsx/element_lists.hpp"
#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/read_context.hpp"
#include "vorlane/xlsx/style_ids.hpp"
#include "vorlane/xlsx/style_read.hpp"
#include "vorlane/xlsx/theme.hpp"
#include "vorlane/xlsx/worksheet_read.hpp"
#include "workbook_records.hpp"

namespace vorlane::xlsx {

namespace utf8 = core::utf8;

std::string unique_sheet_name(std::string_view name, std::span<const model::SheetRc> sheets, std::size_t entry) {
  std::string base = model::sanitize_sheet_name(name, 31);
  if (utf8::trim(base).empty()) base = fmt::format("Sheet{}", entry + 1);
  auto taken = [&](std::string_view candidate) {
    for (const model::SheetRc& s : sheets)
      if (utf8::eq_ignore_ascii_case(s->name, candidate)) return true;
    return false;
  };
  if (!taken(base)) return base;
  const std::string_view stem = std::string_view(base).substr(0, utf8::offset_of_code_point(base, 25));
  for (std::uint64_t n = 2;; ++n) {
    std::string candidate = fmt::format("{} ({})", stem, n);
    if (!taken(candidate)) return candidate;
  }
}

namespace {

model::SheetVisibility visibility_of(const XmlElement& entry) {
  const std::string_view state = xml_attr(entry, "state").value_or("");
  if (state == "hidden") return model::SheetVisibility::Hidden;
  if (state == "veryHidden") return model::SheetVisibility::VeryHidden;
  return model::SheetVisibility::Visible;
}

// The workbook part's element tree, per the root relationships.
XlsxResult<XmlElement> read_workbook_part(Package& pkg, const std::vector<Relationship>& root_rels,
                                          std::string& part_name) {
  constexpr std::string_view kDefault = "xl/workbook.xml";
  const Relationship* office = find_relationship_by_type(root_rels, "officeDocument");
  part_name = office ? office->target : std::string(kDefault);
  auto tree = read_part_xml(pkg, part_name);
  if (!tree) return std::unexpected(std::move(tree.error()));
  if (*tree) return std::move(**tree);
  if (!package_has_part(pkg, kDefault) || part_name == kDefault) {
    if (package_has_part(pkg, "content.xml"))
      return xlsx_fail(XlsxError::invalid("this is an OpenDocument file, not XLSX"));
    return xlsx_fail(XlsxError::invalid("no workbook part"));
  }
  part_name = kDefault;
  tree = read_part_xml(pkg, part_name);
  if (!tree) return std::unexpected(std::move(tree.error()));
  if (!*tree) return xlsx_fail(XlsxError::invalid("no workbook part"));
  return std::move(**tree);
}

XlsxResult<void> read_styles_into(XlsxReadContext& ctx, const std::vector<Relationship>& rels,
                                  std::span<const bool> checkbox_flags, model::Workbook& wb) {
  const Relationship* rel = find_relationship_by_type(rels, "styles");
  if (!rel) {
    push_warning(ctx.warnings, "no styles part");
    return {};
  }
  auto root = part_or_warn_missing(ctx, rel->target);
  if (!root) return std::unexpected(std::move(root.error()));
  if (!*root) return {};
  StylesRead styles = read_styles(**root, checkbox_flags);
  if (styles.cell_formats.empty()) return {};
  model::Style base = default_cell_style();
  base.font = styles.cell_formats.front().font;
  ctx.styles = model::style_table_with_base(std::move(base));
  // Cell format 0 is what cells without a style show: it stays style 0.
  ctx.style_ids = style_ids_for_cell_formats(std::move(styles.cell_formats), ctx.styles);
  ctx.dxfs = std::move(styles.dxfs);
  ctx.palette = std::move(styles.palette);
  ctx.number_formats = std::move(styles.number_formats);
  wb.cell_styles = std::move(styles.cell_styles);
  return {};
}

// The sheet entries of workbook.xml; gives the sheet index map.
XlsxResult<std::vector<std::optional<std::size_t>>> read_sheets(XlsxReadContext& ctx, const XmlElement& root,
                                                                const std::vector<Relationship>& rels,
                                                                model::Workbook& wb) {
  std::vector<std::optional<std::size_t>> map;
  const XmlElement* sheets = xml_child(root, "sheets");
  if (!sheets) return map;
  for (const XmlElement& entry : sheets->children) {
    if (entry.name != "sheet") continue;
    const std::size_t i = map.size();
    map.emplace_back();
    const std::string_view attr_name = xml_attr(entry, "name").value_or("");
    const auto id = xml_attr(entry, "id");
    const Relationship* rel = id ? find_relationship_by_id(rels, *id) : nullptr;
    if (!rel) {
      push_warning_string(ctx.warnings, fmt::format("sheet \"{}\" has no part; skipped", attr_name));
      continue;
    }
    if (rel->type == "chartsheet") continue;  // reported with the parts kept for saving
    if (rel->type != "worksheet") {
      push_warning_string(ctx.warnings, fmt::format("sheet \"{}\" is a {} and was skipped", attr_name, rel->type));
      continue;
    }
    const std::string name = unique_sheet_name(attr_name, wb.sheets, i);
    auto read = read_worksheet(ctx, rel->target, name);
    model::Sheet sheet;
    if (read) {
      sheet = std::move(*read);
    } else {
      if (read.error().kind == XlsxErrorKind::TooLarge) return std::unexpected(std::move(read.error()));
      push_warning_string(ctx.warnings, fmt::format("sheet \"{}\" could not be read: {}", name, read.error().text()));
      sheet = model::sheet_new(name);
    }
    sheet.visibility = visibility_of(entry);
    map[i] = wb.sheets.size();
    wb.sheets.push_back(core::make_rc<model::Sheet>(std::move(sheet)));
  }
  return map;
}

}  // namespace

XlsxResult<XlsxRead> read_xlsx(std::string_view bytes) {
  auto pkg = open_package(bytes);
  if (!pkg) return std::unexpected(std::move(pkg.error()));
  XlsxReadContext ctx;
  ctx.package = &*pkg;

  auto root_rels = read_part_relationships(*pkg, "");
  if (!root_rels) return std::unexpected(std::move(root_rels.error()));
  std::string wb_part;
  auto root = read_workbook_part(*pkg, *root_rels, wb_part);
  if (!root) return std::unexpected(std::move(root.error()));
  if (root->name != "workbook")
    return xlsx_fail(XlsxError::invalid(fmt::format("unexpected root element <{}> in workbook part", root->name)));
  auto rels = read_part_relationships(*pkg, wb_part);
  if (!rels) return std::unexpected(std::move(rels.error()));

  if (auto pictures = read_cell_pictures(*pkg, ctx.warnings, *rels)) {
    ctx.cell_pictures = std::move(*pictures);
  } else {
    // Cells keep the values stored beside their pictures.
    push_warning_string(ctx.warnings, fmt::format("cell-picture data could not be read ({}); scalar fallbacks were retained",
                                                  pictures.error().text()));
  }

  model::Workbook wb = model::workbook_new();
  wb.sheets.clear();

  std::vector<bool> checkbox_flags;
  if (const Relationship* bags = find_relationship_by_type(*rels, "FeaturePropertyBag")) {
    auto tree = part_or_warn_missing(ctx, bags->target);
    if (!tree) return std::unexpected(std::move(tree.error()));
    if (*tree) checkbox_flags = read_feature_property_bags(**tree);
  }
  // std::vector<bool> has no contiguous storage; the styles reader takes a span.
  const std::unique_ptr<bool[]> flags(new bool[checkbox_flags.size() + 1]);
  std::copy(checkbox_flags.begin(), checkbox_flags.end(), flags.get());
  if (auto r = read_styles_into(ctx, *rels, {flags.get(), checkbox_flags.size()}, wb); !r)
    return std::unexpected(std::move(r.error()));

  if (const Relationship* theme = find_relationship_by_type(*rels, "theme")) {
    auto tree = part_or_warn_missing(ctx, theme->target);
    if (!tree) return std::unexpected(std::move(tree.error()));
    if (*tree) wb.theme = read_theme(**tree);
  }
  if (auto r = detail::read_shared_strings(ctx, *rels); !r) return std::unexpected(std::move(r.error()));
  detail::read_persons(ctx, *rels);
  const std::uint64_t active_tab = detail::read_workbook_settings(ctx, *root, wb);

  auto sheet_map = read_sheets(ctx, *root, *rels, wb);
  if (!sheet_map) return std::unexpected(std::move(sheet_map.error()));
  if (wb.sheets.empty()) {
    push_warning(ctx.warnings, "the workbook has no worksheets; added an empty sheet");
    wb.sheets.push_back(core::make_rc<model::Sheet>(model::sheet_new("Sheet1")));
  }
  wb.active_sheet = 0;
  if (active_tab < sheet_map->size())
    if (auto at = (*sheet_map)[std::size_t(active_tab)]) wb.active_sheet = *at;

  // Chart names stand in for series references of charts, which are read with the drawings.
  const ChartNames chart_names = detail::read_defined_names(*root, *sheet_map, wb);
  (void)chart_names;
  detail::read_doc_props(ctx, *root_rels, wb);
  if (auto r = detail::read_vba_project(ctx, *rels, wb); !r) return std::unexpected(std::move(r.error()));

  wb.styles = std::move(ctx.styles);
  model::respell_lambda_calls_in_workbook(wb);
  return XlsxRead{std::move(wb), std::move(ctx.warnings)};
}

}  // namespace vorlane::xlsx
