// A sheet's tables as table parts, and the header cells their rows must show.
#include <fmt/format.h>

#include <set>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/auto_filter_write.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/sheet_objects_read.hpp"
#include "vorlane/xlsx/sheet_objects_write.hpp"
#include "vorlane/xlsx/write_fragments.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::string_view kTableContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml";

bool usable_first_char(std::string_view name) {
  std::size_t pos = 0;
  const char32_t cp = core::utf8::decode(name, pos);
  return cp == '_' || cp == '\\' || (cp < 0x80 ? core::utf8::is_ascii_alpha(char(cp)) : core::utf8::is_alphabetic(cp));
}

// The name made unique on its sheet by the first free number suffix.
std::string unique_on_sheet(std::string name, std::set<std::string, std::less<>>& taken) {
  if (taken.insert(core::utf8::ascii_lowercase(name)).second) return name;
  for (std::uint64_t k = 2;; ++k) {
    std::string candidate = fmt::format("{}{}", name, k);
    if (taken.insert(core::utf8::ascii_lowercase(candidate)).second) return candidate;
  }
}

void write_column(std::string& out, const model::Table& table, std::size_t i, const std::string& name) {
  const model::TableColumn* col = i < table.columns.size() ? &table.columns[i] : nullptr;
  out += fmt::format("<tableColumn id=\"{}\"", i + 1);
  if (col && col->unique_name) out += fmt::format(" uniqueName=\"{}\"", xml_escape_attr(*col->unique_name));
  out += fmt::format(" name=\"{}\"", xml_escape_attr(ooxml_escape_xstring(name)));
  if (col && table.totals_row) {
    if (col->totals == model::TotalsFunction::None) {
      if (col->totals_label) out += fmt::format(" totalsRowLabel=\"{}\"", xml_escape_attr(*col->totals_label));
    } else {
      out += fmt::format(" totalsRowFunction=\"{}\"", totals_function_name(col->totals));
    }
  }
  std::string children;
  if (col && col->formula && !col->formula->empty())
    children += fmt::format("<calculatedColumnFormula>{}</calculatedColumnFormula>",
                            xml_escape_text(formula_text_for_xlsx(*col->formula)));
  if (col && col->totals == model::TotalsFunction::Custom && table.totals_row && col->totals_label)
    children += fmt::format("<totalsRowFormula>{}</totalsRowFormula>",
                            xml_escape_text(formula_text_for_xlsx(*col->totals_label)));
  if (col && col->xml) {
    children += fmt::format("<xmlColumnPr mapId=\"{}\" xpath=\"{}\"", col->xml->map_id, xml_escape_attr(col->xml->xpath));
    if (col->xml->denormalized) children += " denormalized=\"1\"";
    children += fmt::format(" xmlDataType=\"{}\"/>", xml_escape_attr(col->xml->data_type));
  }
  if (children.empty()) {
    out += "/>";
  } else {
    out += '>';
    out += children;
    out += "</tableColumn>";
  }
}

std::string table_part_text(const TableToWrite& entry, std::uint32_t id, const std::string& name, DxfList& dxfs) {
  const model::Table& t = *entry.table;
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string escaped = xml_escape_attr(name);
  out += fmt::format(
      "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"{}\" name=\"{}\" "
      "displayName=\"{}\" ref=\"{}\"",
      id, escaped, escaped, core::write_range_a1(t.range));
  if (!t.header_row) out += " headerRowCount=\"0\"";
  out += t.totals_row ? " totalsRowCount=\"1\"" : " totalsRowShown=\"0\"";
  if (t.table_type) out += fmt::format(" tableType=\"{}\"", xml_escape_attr(*t.table_type));
  if (t.connection_id) out += fmt::format(" connectionId=\"{}\"", *t.connection_id);
  out += '>';
  if (t.header_row && t.filter_button) {
    core::RangeRef filtered = t.range;
    if (t.totals_row) filtered.end.row = std::max(filtered.start.row, filtered.end.row - 1);
    out += write_auto_filter(filtered, t.filter, dxfs);
  }
  out += fmt::format("<tableColumns count=\"{}\">", entry.column_names.size());
  for (std::size_t i = 0; i < entry.column_names.size(); ++i) write_column(out, t, i, entry.column_names[i]);
  out += "</tableColumns>";
  out += fmt::format(
      "<tableStyleInfo name=\"{}\" showFirstColumn=\"{:d}\" showLastColumn=\"{:d}\" showRowStripes=\"{:d}\" "
      "showColumnStripes=\"{:d}\"/></table>",
      xml_escape_attr(t.style.empty() ? std::string_view("TableStyleMedium2") : std::string_view(t.style)),
      t.first_col, t.last_col, t.banded_rows, t.banded_cols);
  return out;
}

}  // namespace

PreparedTables prepare_table_parts(const model::Sheet& sheet) {
  PreparedTables out;
  out.tables = tables_to_write(sheet.tables);
  for (const TableToWrite& t : out.tables) {
    if (!t.table->header_row) continue;
    const core::CellRef first = t.table->range.start;
    for (std::size_t i = 0; i < t.column_names.size(); ++i)
      out.header_cells.insert_or_assign(core::CellRef{first.row, std::uint32_t(first.col + i)}, t.column_names[i]);
  }
  return out;
}

std::string table_part_name(std::string_view name, std::uint32_t id) {
  std::string cleaned = clean_name_chars(name);
  if (cleaned.empty() || !usable_first_char(cleaned) || core::parse_cell_a1(cleaned))
    return fmt::format("Table{}", id);
  return cleaned;
}

std::string write_table_parts(const PreparedTables& prepared, PackageWriter& w, std::vector<Relationship>& rels) {
  if (prepared.tables.empty()) return {};
  std::set<std::string, std::less<>> taken;
  std::string parts = fmt::format("<tableParts count=\"{}\">", prepared.tables.size());
  for (const TableToWrite& entry : prepared.tables) {
    const std::uint32_t n = ++w.table_part_count;
    const std::uint32_t id = ++w.table_id_count;
    const std::string name = unique_on_sheet(table_part_name(entry.table->name, id), taken);
    package_add_part(w, fmt::format("xl/tables/table{}.xml", n), kTableContentType,
                     table_part_text(entry, id, name, w.dxfs));
    const std::string rel = rels_add_short_type(rels, "table", fmt::format("../tables/table{}.xml", n));
    parts += fmt::format("<tablePart r:id=\"{}\"/>", rel);
  }
  parts += "</tableParts>";
  return parts;
}

}  // namespace vorlane::xlsx
