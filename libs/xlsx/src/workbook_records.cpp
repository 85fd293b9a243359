#include "workbook_records.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/worksheet_read.hpp"

namespace vorlane::xlsx {

namespace utf8 = core::utf8;

std::string child_text(const XmlElement& e, std::string_view name) {
  const XmlElement* c = xml_child(e, name);
  return c ? c->text : std::string();
}

std::optional<core::RangeRef> parse_print_area(std::string_view text) {
  text = text.substr(0, text.find(','));  // only the first range of several
  text = utf8::trim(text);
  if (auto bang = text.rfind('!'); bang != std::string_view::npos) text.remove_prefix(bang + 1);
  std::string plain;
  for (char c : text)
    if (c != '$') plain.push_back(c);
  return core::parse_range_a1(plain);
}

std::pair<std::optional<LinePair>, std::optional<LinePair>> parse_print_titles(std::string_view text) {
  std::optional<LinePair> rows, cols;
  auto is_row_number = [](std::string_view s) {
    if (s.starts_with('+')) s.remove_prefix(1);
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  auto is_letters = [](std::string_view s) {
    return !s.empty() && s.size() <= 3 && std::all_of(s.begin(), s.end(), [](char c) { return utf8::is_ascii_alpha(c); });
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view piece = utf8::trim(text.substr(start, comma - start));
    start = comma + 1;
    if (auto bang = piece.rfind('!'); bang != std::string_view::npos) piece.remove_prefix(bang + 1);
    std::string plain;
    for (char c : piece)
      if (c != '$') plain.push_back(c);
    const std::size_t colon = plain.find(':');
    if (colon == std::string::npos) continue;
    const std::string_view a = std::string_view(plain).substr(0, colon), b = std::string_view(plain).substr(colon + 1);
    if (is_row_number(a) && is_row_number(b)) {
      auto first = core::numtext::parse_u64(a), last = core::numtext::parse_u64(b);
      if (first && last && *first >= 1 && *first <= *last && *last <= core::kRowCount)
        rows = LinePair{std::uint32_t(*first - 1), std::uint32_t(*last - 1)};
    } else if (is_letters(a) && is_letters(b)) {
      auto first = core::parse_column_letters(a), last = core::parse_column_letters(b);
      if (first && last && *first <= *last) cols = LinePair{*first, *last};
    }
  }
  return {rows, cols};
}

void replace_chart_name_ref(const ChartNames& names, std::string& reference) {
  for (const auto& [name, formula] : names)
    if (utf8::eq_ignore_ascii_case(name, reference)) {
      reference = formula;
      return;
    }
}

namespace detail {

XlsxResult<void> read_shared_strings(XlsxReadContext& ctx, const std::vector<Relationship>& rels) {
  const Relationship* rel = find_relationship_by_type(rels, "sharedStrings");
  if (!rel) return {};
  auto bytes = read_package_part(*ctx.package, rel->target, kMaxPartBytes);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  if (!*bytes) {
    push_warning_string(ctx.warnings, fmt::format("missing part {}", rel->target));
    return {};
  }
  static constexpr std::array<std::string_view, 1> kStreamed = {"si"};
  auto parsed = parse_xml_tree(**bytes, kStreamed, [&](XmlElement si) -> XlsxResult<void> {
    ctx.shared_strings.emplace_back(string_item_text(si));
    return {};
  });
  if (!parsed)
    push_warning_string(ctx.warnings, fmt::format("shared strings are damaged ({}); kept {} strings",
                                                  parsed.error().text(), ctx.shared_strings.size()));
  return {};
}

void read_persons(XlsxReadContext& ctx, const std::vector<Relationship>& rels) {
  const Relationship* rel = find_relationship_by_type(rels, "person");
  if (!rel) return;
  auto root = read_part_xml(*ctx.package, rel->target);
  if (!root || !*root) return;  // persons are optional: any problem leaves the map empty
  for (const XmlElement& p : (*root)->children) {
    if (p.name != "person") continue;
    auto id = xml_attr(p, "id");
    auto name = xml_attr(p, "displayName");
    if (id && name) ctx.persons.insert_or_assign(std::string(*id), std::string(*name));
  }
}

std::uint64_t read_workbook_settings(XlsxReadContext& ctx, const XmlElement& root, model::Workbook& wb) {
  if (const XmlElement* pr = xml_child(root, "workbookPr"); pr && xml_attr_bool(*pr, "date1904") == true) {
    wb.date_system = model::DateSystem::D1904;
    ctx.date1904 = true;
  }
  if (const XmlElement* calc = xml_child(root, "calcPr")) {
    model::CalcSettings& c = wb.calc;
    const std::string_view mode = xml_attr(*calc, "calcMode").value_or("");
    c.mode = mode == "autoNoTable" ? model::CalcMode::AutomaticExceptTables
             : mode == "manual"    ? model::CalcMode::Manual
                                   : model::CalcMode::Automatic;
    c.iterative = xml_attr_bool(*calc, "iterate") == true;
    if (auto n = xml_attr_u32(*calc, "iterateCount")) c.max_iterations = std::clamp<std::uint32_t>(*n, 1, 0x7FFF);
    if (auto d = xml_attr_f64(*calc, "iterateDelta")) c.max_change = std::fabs(*d);
    c.precision_as_displayed = xml_attr_bool(*calc, "fullPrecision") == false;
  }
  if (const XmlElement* prot = xml_child(root, "workbookProtection")) {
    wb.protected_structure = xml_attr_bool(*prot, "lockStructure") == true;
    wb.structure_password =
        wb.protected_structure ? read_password_hash_attrs(*prot, "workbook") : std::optional<core::PasswordHash>{};
  }
  if (const XmlElement* view = xml_child_path(root, {"bookViews", "workbookView"}))
    return xml_attr_u32(*view, "activeTab").value_or(0);
  return 0;
}

ChartNames read_defined_names(const XmlElement& root, const std::vector<std::optional<std::size_t>>& sheet_map,
                              model::Workbook& wb) {
  ChartNames chart_names;
  const XmlElement* names = xml_child(root, "definedNames");
  if (!names) return chart_names;
  for (const XmlElement& d : names->children) {
    if (d.name != "definedName") continue;
    auto name = xml_attr(d, "name");
    if (!name) continue;
    std::optional<std::size_t> scope;
    if (xml_attr(d, "localSheetId")) {
      auto id = xml_attr_u32(d, "localSheetId");
      if (!id || *id >= sheet_map.size() || !sheet_map[*id]) continue;
      scope = sheet_map[*id];
    }
    const std::string_view text = utf8::trim(d.text);
    const std::string lower = utf8::ascii_lowercase(*name);
    if (lower == "_xlnm._filterdatabase") continue;
    if (lower == "_xlnm.print_area" || lower == "_xlnm.print_titles") {
      if (!scope) continue;
      model::Sheet& sheet = model::sheet_make_mut(wb.sheets[*scope]);
      if (lower == "_xlnm.print_area") {
        sheet.print.print_area = parse_print_area(text);
      } else {
        auto [rows, cols] = parse_print_titles(text);
        sheet.print.title_rows = rows;
        sheet.print.title_cols = cols;
      }
      continue;
    }
    if (lower.starts_with("_xlchart.")) {
      chart_names.emplace_back(lower, formula_text_from_xlsx(text));
      continue;
    }
    model::DefinedName dn;
    dn.name = *name;
    if (scope) dn.scope = *scope;
    dn.formula = formula_text_from_xlsx(text);
    dn.comment = xml_attr(d, "comment").value_or("");
    dn.hidden = xml_attr_bool(d, "hidden") == true;
    wb.names.push_back(std::move(dn));
  }
  return chart_names;
}

void read_doc_props(XlsxReadContext& ctx, const std::vector<Relationship>& root_rels, model::Workbook& wb) {
  // Properties are a courtesy: a missing or damaged part changes nothing and says nothing.
  auto read = [&](std::string_view type) -> std::optional<XmlElement> {
    const Relationship* rel = find_relationship_by_type(root_rels, type);
    if (!rel) return std::nullopt;
    auto root = read_part_xml(*ctx.package, rel->target);
    if (!root || !*root) return std::nullopt;
    return std::move(**root);
  };
  if (auto core_props = read("core-properties")) {
    wb.props.title = child_text(*core_props, "title");
    wb.props.subject = child_text(*core_props, "subject");
    wb.props.author = child_text(*core_props, "creator");
    wb.props.keywords = child_text(*core_props, "keywords");
    wb.props.description = child_text(*core_props, "description");
  }
  if (auto app = read("extended-properties")) wb.props.company = child_text(*app, "Company");
}

XlsxResult<void> read_vba_project(XlsxReadContext& ctx, const std::vector<Relationship>& rels, model::Workbook& wb) {
  const Relationship* rel = find_relationship_by_type(rels, "vbaProject");
  if (!rel) return {};
  auto bytes = read_package_part(*ctx.package, rel->target, kMaxPartBytes);
  if (!bytes) {
    if (bytes.error().kind == XlsxErrorKind::TooLarge) return std::unexpected(std::move(bytes.error()));
    push_warning_string(ctx.warnings,
                        fmt::format("macros (VBA project) could not be read and were dropped: {}", bytes.error().text()));
    return {};
  }
  if (!*bytes) {
    push_warning(ctx.warnings, "macros (VBA project) reference a missing part and were dropped");
    return {};
  }
  const std::string& b = **bytes;
  wb.vba_project = std::vector<std::uint8_t>(b.begin(), b.end());
  push_warning(ctx.warnings, "macros (VBA project) were kept but not executed");
  return {};
}

}  // namespace detail

}  // namespace vorlane::xlsx
