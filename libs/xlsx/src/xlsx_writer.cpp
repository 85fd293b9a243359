#include "vorlane/xlsx/xlsx_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/cell_pictures.hpp"
#include "vorlane/xlsx/styles_write.hpp"
#include "vorlane/xlsx/worksheet_writer.hpp"
#include "vorlane/xlsx/theme.hpp"
#include "vorlane/xlsx/xml_write.hpp"
#include "vorlane/xlsx/zip_writer.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::string_view kWorksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr std::string_view kWorkbookTypes[] = {
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
    "application/vnd.ms-excel.sheet.macroEnabled.main+xml",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml",
    "application/vnd.ms-excel.template.macroEnabled.main+xml",
};

bool macro_enabled(XlsxPackageKind kind) { return (static_cast<int>(kind) & 1) != 0; }

std::string sheet_name_message(std::string_view name, std::string_view reason) {
  return fmt::format("sheet name \"{}\" {}; rename the sheet before saving as XLSX", name, reason);
}

// The first 31 characters of a name.
std::string_view first_31(std::string_view name) {
  return name.substr(0, core::utf8::offset_of_code_point(name, 31));
}

}  // namespace

XlsxResult<void> check_workbook_for_xlsx(const model::Workbook& wb) {
  if (wb.sheets.empty()) return xlsx_fail(XlsxError::invalid("a workbook needs at least one sheet"));
  for (const auto& sheet : wb.sheets)
    for (const auto& [pos, pic] : sheet->cell_pictures)
      if (const model::Cell* c = model::cell_store_get(sheet->cells, pos.row, pos.col); c && c->formula)
        return xlsx_fail(XlsxError::invalid("a static cell picture cannot also contain a formula"));

  std::unordered_set<std::string> taken;
  for (const auto& sheet : wb.sheets) {
    const std::string& name = sheet->name;
    std::string_view reason;
    if (name.empty())
      reason = "is blank";
    else if (core::utf8::count_code_points(name) > 31)
      reason = "is longer than 31 characters";
    else if (name.find_first_of(":\\/?*[]") != std::string::npos)
      reason = "contains one of : \\ / ? * [ ]";
    else if (!taken.insert(core::utf8::ascii_lowercase(name)).second)
      reason = "is used by another sheet";
    if (!reason.empty()) return xlsx_fail(XlsxError::invalid(sheet_name_message(name, reason)));
  }
  return {};
}

XlsxResult<std::string> write_xlsx(const model::Workbook& wb, XlsxPackageKind kind) {
  if (auto ok = check_workbook_for_xlsx(wb); !ok) return xlsx_fail(std::move(ok.error()));

  PackageWriter w;
  package_add_default(w, "rels", "application/vnd.openxmlformats-package.relationships+xml");
  package_add_default(w, "xml", "application/xml");

  const std::size_t active = effective_active_sheet(wb);
  const bool all_hidden = std::none_of(wb.sheets.begin(), wb.sheets.end(), [](const model::SheetRc& s) {
    return s->visibility == model::SheetVisibility::Visible;
  });

  std::vector<Relationship> workbook_rels;
  std::string sheets_text;
  std::uint64_t sheet_id = 1;
  for (std::size_t k = 0; k < wb.sheets.size(); ++k) {
    const model::Sheet& sheet = *wb.sheets[k];
    const std::string path = fmt::format("xl/worksheets/sheet{}.xml", k + 1);
    PartDeflater part(path);
    const std::vector<Relationship> rels = write_worksheet_to(wb, k, k == active, w, part);
    package_add_compressed_part(w, part.finish(), kWorksheetType);
    if (!rels.empty())
      package_add_part(w, fmt::format("xl/worksheets/_rels/sheet{}.xml.rels", k + 1), std::nullopt,
                       relationships_xml(rels));
    const std::string rid = rels_add_short_type(workbook_rels, "worksheet", fmt::format("worksheets/sheet{}.xml", k + 1));

    std::string_view state;
    if (sheet.visibility != model::SheetVisibility::Visible && !(all_hidden && k == active))
      state = sheet.visibility == model::SheetVisibility::Hidden ? " state=\"hidden\"" : " state=\"veryHidden\"";
    sheets_text += "<sheet name=\"";
    append_xml_escaped_attr(sheets_text, first_31(sheet.name));
    sheets_text += fmt::format("\" sheetId=\"{}\"{} r:id=\"{}\"/>", sheet_id++, state, rid);
  }

  const std::string names = defined_names_text(wb, w.chart_ex_formulas);
  const std::string workbook_xml = workbook_part_xml(wb, sheets_text, active, names, w.full_calc_on_load);

  const StylesPart styles = write_styles(wb, w.dxfs, {});
  package_add_part(w, "xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml",
                   styles.xml);
  rels_add_short_type(workbook_rels, "styles", "styles.xml");

  const bool checkbox = std::any_of(wb.styles.styles.begin(), wb.styles.styles.end(),
                                    [](const model::Style& s) { return s.num_fmt.view() == kCheckboxFormat; });
  if (checkbox) {
    package_add_part(w, "xl/featurePropertyBag/featurePropertyBag.xml",
                     "application/vnd.ms-excel.featurepropertybag+xml", feature_property_bag_xml());
    rels_add(workbook_rels, "http://schemas.microsoft.com/office/2022/11/relationships/FeaturePropertyBag",
             "featurePropertyBag/featurePropertyBag.xml");
  }

  package_add_part(w, "xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml",
                   write_theme(wb.theme));
  rels_add_short_type(workbook_rels, "theme", "theme/theme1.xml");

  package_add_part(w, "xl/sharedStrings.xml",
                   "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml",
                   shared_strings_xml(w));
  rels_add_short_type(workbook_rels, "sharedStrings", "sharedStrings.xml");
  // The table is written; its texts are not needed any more.
  w.shared_string_lookup = {};
  w.shared_strings = {};

  if (!w.cell_pictures.empty()) {
    if (auto ok = write_cell_pictures(w, workbook_rels); !ok) return xlsx_fail(std::move(ok.error()));
  } else if (w.dynamic_array_metadata_used) {
    package_add_part(w, "xl/metadata.xml",
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml",
                     dynamic_array_metadata_xml());
    rels_add_short_type(workbook_rels, "sheetMetadata", "metadata.xml");
  }

  if (!w.persons.empty()) {
    package_add_part(w, "xl/persons/person.xml", "application/vnd.ms-excel.person+xml", persons_xml(w.persons));
    rels_add(workbook_rels, "http://schemas.microsoft.com/office/2017/10/relationships/person", "persons/person.xml");
  }

  package_add_part(w, "xl/workbook.xml", kWorkbookTypes[static_cast<int>(kind)], workbook_xml);

  if (macro_enabled(kind) && wb.vba_project) {
    rels_add_short_type(workbook_rels, "vbaProject", "vbaProject.bin");
    const auto& vba = *wb.vba_project;
    package_add_part(w, "xl/vbaProject.bin", "application/vnd.ms-office.vbaProject",
                     std::string_view(reinterpret_cast<const char*>(vba.data()), vba.size()));
  }

  package_add_part(w, "xl/_rels/workbook.xml.rels", std::nullopt, relationships_xml(workbook_rels));
  package_add_part(w, "docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml",
                   core_properties_xml(wb.props));
  package_add_part(w, "docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml",
                   app_properties_xml(wb.props));

  std::vector<Relationship> root_rels;
  rels_add_short_type(root_rels, "officeDocument", "xl/workbook.xml");
  rels_add_short_type(root_rels, "core-properties", "docProps/core.xml");
  rels_add_short_type(root_rels, "extended-properties", "docProps/app.xml");
  package_add_part(w, "_rels/.rels", std::nullopt, relationships_xml(root_rels));

  std::vector<PackagePart> entries;
  entries.reserve(w.parts.size() + 1);
  entries.push_back(deflate_part("[Content_Types].xml", content_types_xml(w)));
  std::stable_sort(w.parts.begin(), w.parts.end(), [](const PackagePart& a, const PackagePart& b) {
    return part_write_order_less(a.path, b.path);
  });
  for (auto& p : w.parts) entries.push_back(std::move(p));
  w.parts.clear();
  return write_zip_archive(entries);
}

}  // namespace vorlane::xlsx
