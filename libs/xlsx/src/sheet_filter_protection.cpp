// The sheet-level autoFilter read, and the protection, editable ranges and
// filter written after the cells.
#include "vorlane/xlsx/sheet_filter_protection.hpp"

#include <algorithm>
#include <cmath>

#include "vorlane/xlsx/auto_filter_write.hpp"
#include "vorlane/xlsx/write_fragments.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

model::FilterCondition read_condition(const XmlElement& c) {
  const std::string_view op = xml_attr(c, "operator").value_or("");
  std::string symbol = "=";
  if (op == "notEqual") symbol = "<>";
  else if (op == "greaterThan") symbol = ">";
  else if (op == "greaterThanOrEqual") symbol = ">=";
  else if (op == "lessThan") symbol = "<";
  else if (op == "lessThanOrEqual") symbol = "<=";
  return {std::move(symbol), std::string(xml_attr(c, "val").value_or(""))};
}

// The criterion of one `filterColumn`; none skips the column.
std::optional<model::FilterCriterion> read_criterion(const XmlElement& col, std::span<const model::Style> dxfs,
                                                     ImportWarnings& warnings) {
  if (const XmlElement* f = xml_child(col, "filters")) {
    model::FilterValues v;
    for (const XmlElement& c : f->children)
      if (c.name == "filter")
        if (auto val = xml_attr(c, "val")) v.values.emplace_back(*val);
    v.blanks = xml_attr_bool(*f, "blank").value_or(false);
    return model::FilterCriterion{std::move(v)};
  }
  if (const XmlElement* f = xml_child(col, "customFilters")) {
    std::vector<const XmlElement*> conditions;
    for (const XmlElement& c : f->children)
      if (c.name == "customFilter") conditions.push_back(&c);
    if (conditions.empty()) return std::nullopt;
    model::FilterCustom custom;
    custom.a = read_condition(*conditions[0]);
    if (conditions.size() >= 2) custom.b = read_condition(*conditions[1]);
    custom.and_ = xml_attr_bool(*f, "and").value_or(false);
    return model::FilterCriterion{std::move(custom)};
  }
  if (const XmlElement* f = xml_child(col, "top10")) {
    model::FilterTop10 top;
    if (auto v = xml_attr_f64(*f, "val")) top.count = std::uint32_t(std::trunc(std::clamp(*v, 0.0, 1e9)));
    top.percent = xml_attr_bool(*f, "percent").value_or(false);
    top.bottom = xml_attr_bool(*f, "top") == false;
    return model::FilterCriterion{top};
  }
  if (const XmlElement* f = xml_child(col, "dynamicFilter")) {
    const std::string_view type = xml_attr(*f, "type").value_or("");
    if (type == "aboveAverage") return model::FilterCriterion{model::FilterAboveAverage{true}};
    if (type == "belowAverage") return model::FilterCriterion{model::FilterAboveAverage{false}};
    push_warning(warnings, "date filters in AutoFilters are not supported");
    return std::nullopt;
  }
  if (const XmlElement* f = xml_child(col, "colorFilter")) {
    const auto id = xml_attr_u32(*f, "dxfId");
    if (!id || *id >= dxfs.size()) return std::nullopt;
    const model::Style& dxf = dxfs[*id];
    if (xml_attr_bool(*f, "cellColor") == false) return model::FilterCriterion{model::FilterFontColor{dxf.font.color}};
    return model::FilterCriterion{model::FilterFillColor{dxf.fill.fg}};
  }
  if (const XmlElement* f = xml_child(col, "iconFilter")) {
    const auto set = xml_attr(*f, "iconSet");
    if (!set) return std::nullopt;
    return model::FilterCriterion{model::FilterIcon{std::string(*set), xml_attr_u32(*f, "iconId")}};
  }
  return std::nullopt;
}

bool ranges_meet(const core::RangeRef& a, const core::RangeRef& b) noexcept {
  return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col && b.start.col <= a.end.col;
}

}  // namespace

std::optional<model::AutoFilter> read_sheet_autofilter(const XmlElement& e, std::span<const model::Style> dxfs,
                                                       ImportWarnings& warnings) {
  const auto ref = xml_attr(e, "ref");
  if (!ref) return std::nullopt;
  const auto range = core::parse_range_a1(*ref);
  if (!range) return std::nullopt;
  model::AutoFilter filter;
  filter.range = *range;
  for (const XmlElement& col : e.children) {
    if (col.name != "filterColumn") continue;
    const auto id = xml_attr_u32(col, "colId");
    if (!id) continue;
    if (auto criterion = read_criterion(col, dxfs, warnings))
      filter.criteria.push_back({*id, std::move(*criterion)});
  }
  return filter;
}

void write_sheet_protection(std::string& out, const model::Sheet& sheet) {
  if (!sheet.protection) return;
  const model::SheetProtection& p = *sheet.protection;
  // The sheet, its objects and its scenarios are protected together.
  out += "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"";
  const std::pair<bool, std::string_view> allowed[] = {
      {p.format_cells, "formatCells"},     {p.format_columns, "formatColumns"}, {p.format_rows, "formatRows"},
      {p.insert_columns, "insertColumns"}, {p.insert_rows, "insertRows"},       {p.delete_columns, "deleteColumns"},
      {p.delete_rows, "deleteRows"},       {p.sort, "sort"},                    {p.autofilter, "autoFilter"},
  };
  for (const auto& [on, name] : allowed) {
    if (!on) continue;
    out += ' ';
    out += name;
    out += "=\"0\"";
  }
  if (!p.select_locked) out += " selectLockedCells=\"1\"";
  if (!p.select_unlocked) out += " selectUnlockedCells=\"1\"";
  if (p.password_hash) out += write_password_hash_attrs(*p.password_hash, {});
  out += "/>";
}

void write_protected_ranges(std::string& out, const model::Sheet& sheet) {
  bool any = false;
  for (const model::EditRange& r : sheet.edit_ranges) {
    if (r.ranges.empty()) continue;
    if (!any) out += "<protectedRanges>";
    any = true;
    out += "<protectedRange name=\"";
    append_xml_escaped_attr(out, r.title);
    out += "\" sqref=\"";
    for (std::size_t i = 0; i < r.ranges.size(); ++i) {
      if (i > 0) out += ' ';
      out += core::write_range_a1(r.ranges[i]);
    }
    out += '"';
    if (r.password) out += write_password_hash_attrs(*r.password, {});
    if (r.security_descriptor) {
      out += " securityDescriptor=\"";
      append_xml_escaped_attr(out, *r.security_descriptor);
      out += '"';
    }
    out += "/>";
  }
  if (any) out += "</protectedRanges>";
}

bool sheet_autofilter_is_written(const model::Sheet& sheet) noexcept {
  if (!sheet.autofilter) return false;
  const core::RangeRef& range = sheet.autofilter->range;
  return std::none_of(sheet.tables.begin(), sheet.tables.end(),
                      [&](const model::Table& t) { return ranges_meet(range, t.range); });
}

void write_sheet_level_autofilter(std::string& out, const model::Sheet& sheet, DxfList& dxfs) {
  if (sheet_autofilter_is_written(sheet))
    out += write_auto_filter(sheet.autofilter->range, sheet.autofilter->criteria, dxfs);
}

}  // namespace vorlane::xlsx
