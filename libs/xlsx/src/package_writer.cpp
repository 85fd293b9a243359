#include "vorlane/xlsx/package_writer.hpp"

#include <fmt/format.h>

#include "text_decode.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/xml_write.hpp"
#include "vorlane/xlsx/zip_writer.hpp"

namespace vorlane::xlsx {

namespace {

std::string add(std::vector<Relationship>& rels, std::string type, std::string_view target, bool external) {
  std::string id = fmt::format("rId{}", rels.size() + 1);
  rels.push_back(Relationship{id, std::move(type), std::string(target), external});
  return id;
}

}  // namespace

std::string relationship_type_uri(std::string_view short_type) {
  if (short_type == "vbaProject") return "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
  if (short_type == "core-properties")
    return "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
  return fmt::format("http://schemas.openxmlformats.org/officeDocument/2006/relationships/{}", short_type);
}

std::string rels_add(std::vector<Relationship>& rels, std::string_view type_uri, std::string_view target) {
  return add(rels, std::string(type_uri), target, false);
}

std::string rels_add_short_type(std::vector<Relationship>& rels, std::string_view short_type,
                                std::string_view target) {
  return add(rels, relationship_type_uri(short_type), target, false);
}

std::string rels_add_external_short_type(std::vector<Relationship>& rels, std::string_view short_type,
                                         std::string_view target) {
  return add(rels, fmt::format("http://schemas.openxmlformats.org/officeDocument/2006/relationships/{}", short_type),
             target, true);
}

std::string rels_add_external(std::vector<Relationship>& rels, std::string_view type_uri, std::string_view target,
                              bool external) {
  // Kept types come from another file: stored escaped, written as stored.
  return add(rels, xml_escape_attr(type_uri), target, external);
}

std::string relationships_xml(const std::vector<Relationship>& rels) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const auto& r : rels) {
    out.append("<Relationship Id=\"").append(r.id);
    out.append("\" Type=\"").append(r.type);
    out.append("\" Target=\"");
    append_xml_escaped_attr(out, r.target);
    out.push_back('"');
    if (r.external) out.append(" TargetMode=\"External\"");
    out.append("/>");
  }
  out.append("</Relationships>");
  return out;
}

void package_add_part(PackageWriter& w, std::string path, std::optional<std::string_view> content_type,
                      std::string_view bytes) {
  package_add_compressed_part(w, deflate_part(std::move(path), bytes), content_type);
}

void package_add_compressed_part(PackageWriter& w, PackagePart part, std::optional<std::string_view> content_type) {
  if (content_type) w.overrides.emplace_back("/" + part.path, std::string(*content_type));
  w.parts.push_back(std::move(part));
}

void package_add_default(PackageWriter& w, std::string_view extension, std::string_view content_type) {
  w.defaults.try_emplace(std::string(extension), content_type);
}

XlsxPackageKind package_kind_from_path(std::string_view path) {
  auto sep = path.find_last_of("/\\");
  std::string_view file = sep == std::string_view::npos ? path : path.substr(sep + 1);
  auto dot = file.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return XlsxPackageKind::Workbook;
  std::string_view ext = file.substr(dot + 1);
  if (detail::check_utf8(ext)) return XlsxPackageKind::Workbook;
  std::string lower = core::utf8::ascii_lowercase(ext);
  if (lower == "xlsm") return XlsxPackageKind::MacroEnabledWorkbook;
  if (lower == "xltx") return XlsxPackageKind::Template;
  if (lower == "xltm") return XlsxPackageKind::MacroEnabledTemplate;
  return XlsxPackageKind::Workbook;
}

std::uint32_t shared_string_index(PackageWriter& w, std::string_view text) {
  ++w.shared_string_uses;
  if (auto it = w.shared_string_lookup.find(text); it != w.shared_string_lookup.end()) return it->second;
  const auto index = static_cast<std::uint32_t>(w.shared_strings.size());
  const std::string& stored = w.shared_strings.emplace_back(text);
  w.shared_string_lookup.emplace(stored, index);
  return index;
}

}  // namespace vorlane::xlsx
