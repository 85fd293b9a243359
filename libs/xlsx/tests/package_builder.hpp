#pragma once
// Small XLSX packages for tests: a workbook part with its relationships and
// whatever worksheet, styles or other parts a test adds.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zip_builder.hpp"

namespace vorlane::xlsx::xtest {

inline constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A worksheet part around the given inner elements (sheetData and the rest).
inline std::string worksheet_xml(std::string_view inner) {
  return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{}" xmlns:r="{}">{}</worksheet>)",
                     kMainNs, kRelNs, inner);
}

struct Rel {
  std::string id;
  std::string type;  // short type, e.g. "worksheet"
  std::string target;
  bool external = false;
};

inline std::string rels_xml(const std::vector<Rel>& rels) {
  std::string out =
      R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (const Rel& r : rels) {
    std::string type = r.type == "core-properties"
                           ? "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"
                       : r.type == "vbaProject" ? "http://schemas.microsoft.com/office/2006/relationships/vbaProject"
                                                : fmt::format("{}/{}", kRelNs, r.type);
    out += fmt::format(R"(<Relationship Id="{}" Type="{}" Target="{}"{}/>)", r.id, type, r.target,
                       r.external ? R"( TargetMode="External")" : "");
  }
  return out + "</Relationships>";
}

// Builds a package part by part. The workbook part gets its sheets from
// add_sheet; the root relationships point at it unless a test replaces them.
class PackageBuilder {
 public:
  // Adds a worksheet entry with its part; returns its relationship id.
  std::string add_sheet(std::string_view name, std::string_view inner, std::string_view extra_attrs = {}) {
    const std::size_t n = sheets_.size() + 1;
    std::string id = fmt::format("rIdS{}", n);
    std::string target = fmt::format("worksheets/sheet{}.xml", n);
    sheet_entries_ += fmt::format(R"(<sheet name="{}" sheetId="{}" r:id="{}"{}{}/>)", name, n, id,
                                  extra_attrs.empty() ? "" : " ", extra_attrs);
    wb_rels_.push_back({id, "worksheet", target});
    parts_.emplace_back("xl/" + target, worksheet_xml(inner));
    sheets_.push_back(std::string(name));
    return id;
  }
  // A sheet entry of another kind (chartsheet, dialogsheet); its part is not needed.
  void add_other_sheet(std::string_view name, std::string_view type) {
    const std::size_t n = sheets_.size() + 1;
    std::string id = fmt::format("rIdS{}", n);
    sheet_entries_ += fmt::format(R"(<sheet name="{}" sheetId="{}" r:id="{}"/>)", name, n, id);
    wb_rels_.push_back({id, std::string(type), fmt::format("{}s/sheet{}.xml", type, n)});
    sheets_.push_back(std::string(name));
  }
  void add_raw_sheet_entry(std::string_view xml) { sheet_entries_ += xml; }
  // Adds a part and a workbook relationship to it.
  void add_workbook_part(std::string_view type, std::string_view path, std::string content) {
    wb_rels_.push_back({fmt::format("rIdX{}", wb_rels_.size() + 1), std::string(type),
                        std::string(path.substr(3))});  // path below "xl/"
    parts_.emplace_back(std::string(path), std::move(content));
  }
  void add_relationship_only(std::string_view id, std::string_view type, std::string_view target) {
    wb_rels_.push_back({std::string(id), std::string(type), std::string(target)});
  }
  void add_part(std::string_view path, std::string content) { parts_.emplace_back(std::string(path), std::move(content)); }
  void add_root_rel(Rel r) { root_rels_.push_back(std::move(r)); }
  // Elements placed in workbook.xml before and after `sheets`.
  void set_workbook_extra(std::string before, std::string after = {}) {
    wb_before_ = std::move(before);
    wb_after_ = std::move(after);
  }
  void set_shared_strings(std::string_view inner) {
    add_workbook_part("sharedStrings", "xl/sharedStrings.xml",
                      fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="{}">{}</sst>)", kMainNs, inner));
  }
  void set_styles(std::string_view inner) {
    add_workbook_part("styles", "xl/styles.xml",
                      fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="{}">{}</styleSheet>)",
                                  kMainNs, inner));
  }
  void omit_workbook_rels_to_root() { root_rels_override_ = true; }

  std::string build() const {
    ZipBuilder z;
    z.add("[Content_Types].xml",
          R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/></Types>)");
    std::vector<Rel> root = root_rels_;
    if (!root_rels_override_) root.insert(root.begin(), Rel{"rIdW", "officeDocument", "xl/workbook.xml"});
    z.add("_rels/.rels", rels_xml(root));
    z.add("xl/workbook.xml",
          fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="{}" xmlns:r="{}">{}<sheets>{}</sheets>{}</workbook>)",
                      kMainNs, kRelNs, wb_before_, sheet_entries_, wb_after_));
    z.add("xl/_rels/workbook.xml.rels", rels_xml(wb_rels_));
    for (const auto& [path, content] : parts_) z.add(path, content);
    return z.finish();
  }

 private:
  std::vector<std::string> sheets_;
  std::string sheet_entries_;
  std::vector<Rel> wb_rels_;
  std::vector<Rel> root_rels_;
  std::vector<std::pair<std::string, std::string>> parts_;
  std::string wb_before_, wb_after_;
  bool root_rels_override_ = false;
};

}  // namespace vorlane::xlsx::xtest
