#include <fmt/format.h>

#include <set>
#include <utility>

#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/xlsx/write_fragments.hpp"
#include "vorlane/xlsx/xlsx_writer.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/sheet_filter_protection.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

std::string absolute_range_text(const core::RangeRef& r) {
  const bool all_rows = r.start.row == 0 && r.end.row == core::kMaxRow;
  const bool all_cols = r.start.col == 0 && r.end.col == core::kMaxCol;
  if (all_rows && !all_cols)
    return fmt::format("${}:${}", core::column_letters(r.start.col), core::column_letters(r.end.col));
  if (all_cols && !all_rows) return fmt::format("${}:${}", std::uint64_t(r.start.row) + 1, std::uint64_t(r.end.row) + 1);
  if (r.start == r.end && !(all_rows && all_cols))
    return fmt::format("${}${}", core::column_letters(r.start.col), std::uint64_t(r.start.row) + 1);
  return fmt::format("${}${}:${}${}", core::column_letters(r.start.col), std::uint64_t(r.start.row) + 1,
                     core::column_letters(r.end.col), std::uint64_t(r.end.row) + 1);
}

std::size_t effective_active_sheet(const model::Workbook& wb) noexcept {
  const auto& sheets = wb.sheets;
  if (wb.active_sheet < sheets.size() && sheets[wb.active_sheet]->visibility == model::SheetVisibility::Visible)
    return std::size_t(wb.active_sheet);
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (sheets[i]->visibility == model::SheetVisibility::Visible) return i;
  return 0;
}

std::string defined_names_text(const model::Workbook& wb, std::span<const std::string> chart_ex_formulas) {
  std::string out;
  const std::size_t sheet_count = wb.sheets.size();
  std::set<std::pair<std::string, std::optional<std::uint64_t>>> seen;
  for (const model::DefinedName& dn : wb.names) {
    if (dn.name.empty()) continue;
    if (dn.scope && *dn.scope >= sheet_count) continue;
    if (!seen.emplace(core::utf8::ascii_lowercase(dn.name), dn.scope).second) continue;
    out += "<definedName name=\"";
    append_xml_escaped_attr(out, dn.name);
    out += '"';
    if (dn.scope) out += fmt::format(" localSheetId=\"{}\"", *dn.scope);
    if (dn.hidden) out += " hidden=\"1\"";
    if (!dn.comment.empty()) {
      out += " comment=\"";
      append_xml_escaped_attr(out, dn.comment);
      out += '"';
    }
    out += '>';
    append_xml_escaped_text(out, formula_text_for_xlsx(dn.formula));
    out += "</definedName>";
  }
  for (std::size_t n = 0; n < chart_ex_formulas.size(); ++n) {
    out += fmt::format("<definedName name=\"_xlchart.v1.{}\" hidden=\"1\">", n);
    append_xml_escaped_text(out, formula_text_for_xlsx(chart_ex_formulas[n]));
    out += "</definedName>";
  }
  for (std::size_t k = 0; k < sheet_count; ++k) {
    const model::Sheet& sheet = *wb.sheets[k];
    const model::PrintSettings& p = sheet.print;
    const std::string quoted = formula::quote_sheet_name(sheet.name);
    if (p.print_area) {
      out += fmt::format("<definedName name=\"_xlnm.Print_Area\" localSheetId=\"{}\">", k);
      append_xml_escaped_text(out, quoted);
      out += '!';
      out += absolute_range_text(*p.print_area);
      out += "</definedName>";
    }
    if (p.title_cols || p.title_rows) {
      std::string refs;
      if (p.title_cols) {
        const auto [a, b] = std::minmax(p.title_cols->first, p.title_cols->second);
        refs += quoted + "!" + absolute_range_text({{0, a}, {core::kMaxRow, b}});
      }
      if (p.title_rows) {
        const auto [a, b] = std::minmax(p.title_rows->first, p.title_rows->second);
        if (!refs.empty()) refs += ',';
        refs += quoted + "!" + absolute_range_text({{a, 0}, {b, core::kMaxCol}});
      }
      out += fmt::format("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"{}\">", k);
      append_xml_escaped_text(out, refs);
      out += "</definedName>";
    }
    if (sheet_autofilter_is_written(sheet)) {
      out += fmt::format("<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"{}\" hidden=\"1\">", k);
      append_xml_escaped_text(out, quoted);
      out += '!';
      out += absolute_range_text(sheet.autofilter->range);
      out += "</definedName>";
    }
  }
  return out;
}

std::string workbook_part_xml(const model::Workbook& wb, std::string_view sheets, std::size_t active_tab,
                              std::string_view defined_names, bool full_calc_on_load) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  out += wb.date1904() ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>";
  if (wb.protected_structure) {
    out += "<workbookProtection";
    if (wb.structure_password) out += write_password_hash_attrs(*wb.structure_password, "workbook");
    out += " lockStructure=\"1\"/>";
  }
  out += fmt::format("<bookViews><workbookView activeTab=\"{}\"/></bookViews><sheets>", active_tab);
  out += sheets;
  out += "</sheets>";
  if (!defined_names.empty()) {
    out += "<definedNames>";
    out += defined_names;
    out += "</definedNames>";
  }
  const model::CalcSettings& c = wb.calc;
  out += "<calcPr calcId=\"191029\"";
  if (c.mode == model::CalcMode::AutomaticExceptTables) out += " calcMode=\"autoNoTable\"";
  if (c.mode == model::CalcMode::Manual) out += " calcMode=\"manual\"";
  if (c.iterative) out += " iterate=\"1\"";
  if (c.iterative || c.max_iterations != 100) out += fmt::format(" iterateCount=\"{}\"", c.max_iterations);
  if (c.iterative || !(c.max_change == 0.001)) out += fmt::format(" iterateDelta=\"{}\"", xml_number_text(c.max_change));
  if (c.precision_as_displayed) out += " fullPrecision=\"0\"";
  if (full_calc_on_load) out += " fullCalcOnLoad=\"1\"";
  out += "/></workbook>";
  return out;
}

}  // namespace vorlane::xlsx
