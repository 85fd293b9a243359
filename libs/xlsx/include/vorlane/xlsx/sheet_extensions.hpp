#pragma once
// The worksheet's extension list (`extLst`): the Excel 2010 forms of
// conditional formats, data validations and sparklines.
#include <string>

#include "vorlane/model/sheet.hpp"
#include "vorlane/xlsx/cond_formats.hpp"
#include "vorlane/xlsx/read_context.hpp"

namespace vorlane::xlsx {

// Reads what the model holds of each `ext`; `pairing` comes from the sheet's
// conditional formats read before.
void read_sheet_extensions(const XmlElement& ext_lst, XlsxReadContext& ctx, model::Sheet& sheet,
                           const X14Pairing& pairing);

// The `extLst` element, when the sheet has solid data bars or sparklines.
void write_sheet_extensions(std::string& out, const model::Sheet& sheet);

}  // namespace vorlane::xlsx
