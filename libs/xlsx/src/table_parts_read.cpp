// Table parts of a worksheet: one table per `tablePart`, in document order.
#include <array>
#include <utility>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/sheet_filter_protection.hpp"
#include "vorlane/xlsx/sheet_objects_read.hpp"

namespace vorlane::xlsx {

namespace {

using TF = model::TotalsFunction;

constexpr std::array<std::pair<TF, std::string_view>, 9> kTotalsNames{{
    {TF::Average, "average"},
    {TF::Count, "count"},
    {TF::CountNums, "countNums"},
    {TF::Max, "max"},
    {TF::Min, "min"},
    {TF::Sum, "sum"},
    {TF::StdDev, "stdDev"},
    {TF::Var, "var"},
    {TF::Custom, "custom"},
}};

std::optional<std::string> child_formula(const XmlElement& e, std::string_view name) {
  const XmlElement* f = xml_child(e, name);
  if (!f) return std::nullopt;
  return formula_text_from_xlsx(core::utf8::trim(f->text));
}

std::optional<model::TableXmlColumn> read_xml_column_pr(const XmlElement& column) {
  const XmlElement* pr = xml_child(column, "xmlColumnPr");
  if (!pr) return std::nullopt;
  const auto map_id = xml_attr_u32(*pr, "mapId");
  const auto xpath = xml_attr(*pr, "xpath");
  if (!map_id || !xpath) return std::nullopt;
  return model::TableXmlColumn{*map_id, std::string(*xpath), std::string(xml_attr(*pr, "xmlDataType").value_or("string")),
                               xml_attr_bool(*pr, "denormalized").value_or(false)};
}

std::optional<model::Table> read_table_root(const XmlElement& root) {
  const auto ref = xml_attr(root, "ref");
  const auto range = ref ? core::parse_range_a1(*ref) : std::nullopt;
  if (!range) return std::nullopt;

  model::Table t;
  t.range = *range;
  if (auto n = xml_attr(root, "displayName"))
    t.name = *n;
  else if (auto plain = xml_attr(root, "name"))
    t.name = *plain;
  else
    t.name = "Table";
  // A header-row count that is not a number still means a header row.
  t.header_row = xml_attr_u32(root, "headerRowCount") != 0u;
  t.totals_row = xml_attr_u32(root, "totalsRowCount").value_or(0) != 0;
  if (const XmlElement* cols = xml_child(root, "tableColumns"))
    for (const XmlElement& c : cols->children)
      if (c.name == "tableColumn") t.columns.push_back(read_table_column(c));
  if (const XmlElement* info = xml_child(root, "tableStyleInfo")) {
    t.style = xml_attr(*info, "name").value_or("");
    t.banded_rows = xml_attr_bool(*info, "showRowStripes").value_or(false);
    t.banded_cols = xml_attr_bool(*info, "showColumnStripes").value_or(false);
    t.first_col = xml_attr_bool(*info, "showFirstColumn").value_or(false);
    t.last_col = xml_attr_bool(*info, "showLastColumn").value_or(false);
  }
  if (xml_attr(root, "tableType") == "xml") {
    t.table_type = "xml";
    t.connection_id = xml_attr_u32(root, "connectionId");
  }
  return t;
}

// The criteria of a table's own filter; its range always follows the table's.
std::vector<model::FilterColumn> read_table_filter(const XmlElement& filter, XlsxReadContext& ctx) {
  auto read = read_sheet_autofilter(filter, ctx.dxfs, ctx.warnings);
  return read ? std::move(read->criteria) : std::vector<model::FilterColumn>{};
}

}  // namespace

std::string_view totals_function_name(model::TotalsFunction f) noexcept {
  for (const auto& [fn, name] : kTotalsNames)
    if (fn == f) return name;
  return {};
}

std::optional<model::TotalsFunction> totals_function_from_name(std::string_view name) noexcept {
  for (const auto& [fn, n] : kTotalsNames)
    if (n == name) return fn;
  return std::nullopt;
}

model::TableColumn read_table_column(const XmlElement& column) {
  model::TableColumn c;
  if (auto n = xml_attr(column, "name")) c.name = ooxml_unescape_xstring(*n);
  if (auto f = xml_attr(column, "totalsRowFunction")) c.totals = totals_function_from_name(*f).value_or(TF::None);
  if (c.totals == TF::Custom)
    c.totals_label = child_formula(column, "totalsRowFormula");
  else if (auto label = xml_attr(column, "totalsRowLabel"))
    c.totals_label = std::string(*label);
  c.formula = child_formula(column, "calculatedColumnFormula");
  if (auto u = xml_attr(column, "uniqueName")) c.unique_name = std::string(*u);
  c.xml = read_xml_column_pr(column);
  return c;
}

XlsxResult<void> read_table_parts(const XmlElement& table_parts, const std::vector<Relationship>& rels,
                                  XlsxReadContext& ctx, model::Sheet& sheet) {
  for (const XmlElement& part : table_parts.children) {
    if (part.name != "tablePart") continue;
    const auto id = xml_attr(part, "id");
    const Relationship* rel = id ? find_relationship_by_id(rels, *id) : nullptr;
    if (!rel) continue;
    auto tree = part_or_warn_missing(ctx, rel->target);
    if (!tree) return std::unexpected(std::move(tree.error()));
    if (!*tree) continue;
    auto table = read_table_root(**tree);
    if (!table) continue;
    if (const XmlElement* filter = xml_child(**tree, "autoFilter")) {
      table->filter_button = true;
      table->filter = read_table_filter(*filter, ctx);
    }
    table->id = ctx.take_object_id();
    sheet.tables.push_back(std::move(*table));
  }
  return {};
}

}  // namespace vorlane::xlsx
