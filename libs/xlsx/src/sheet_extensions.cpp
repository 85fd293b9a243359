// The worksheet's extension list, both directions.
#include "vorlane/xlsx/sheet_extensions.hpp"

#include "vorlane/xlsx/data_validations.hpp"
#include "vorlane/xlsx/sparklines.hpp"

namespace vorlane::xlsx {

void read_sheet_extensions(const XmlElement& ext_lst, XlsxReadContext& ctx, model::Sheet& sheet,
                           const X14Pairing& pairing) {
  for (const XmlElement& ext : ext_lst.children) {
    if (ext.name != "ext") continue;
    for (const XmlElement& e : ext.children) {
      if (e.name == "conditionalFormattings")
        merge_x14_conditional_formats(e, pairing, sheet.cond_formats, ctx.warnings);
      else if (e.name == "dataValidations")
        read_data_validations(e, sheet.validations);
      else if (e.name == "sparklineGroups")
        read_sparkline_groups(e, ctx.palette, sheet.sparklines);
    }
  }
}

void write_sheet_extensions(std::string& out, const model::Sheet& sheet) {
  if (!has_x14_conditional_formats(sheet) && sheet.sparklines.empty()) return;
  out += "<extLst>";
  write_x14_conditional_formats(out, sheet);
  write_sparkline_groups(out, sheet);
  out += "</extLst>";
}

}  // namespace vorlane::xlsx
