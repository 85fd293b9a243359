#include "vorlane/xlsx/format_probes.hpp"

#include <zip.h>

#include <memory>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/part_names.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::string_view kOdsMimetype = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::uint64_t kContentTypesLimit = std::uint64_t{1} << 20;

struct ArchiveCloser {
  void operator()(zip_t* z) const noexcept { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const noexcept { zip_fclose(f); }
};

// The content type of a part: its Override by part name, else the Default of
// its extension (ASCII case ignored).
std::optional<std::string_view> content_type_of(const XmlElement& types, std::string_view part) {
  const std::string key = part_name_key(part);
  for (const auto& e : types.children)
    if (e.name == "Override")
      if (auto name = xml_attr(e, "PartName"); name && part_name_key(*name) == key) return xml_attr(e, "ContentType");
  auto dot = part.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view ext = part.substr(dot + 1);
  for (const auto& e : types.children)
    if (e.name == "Default")
      if (auto x = xml_attr(e, "Extension"); x && core::utf8::eq_ignore_ascii_case(*x, ext))
        return xml_attr(e, "ContentType");
  return std::nullopt;
}

}  // namespace

bool is_ods_package(std::string_view bytes) {
  if (bytes.empty()) return false;
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  zip_error_fini(&err);
  if (!src) return false;
  std::unique_ptr<zip_t, ArchiveCloser> za(zip_open_from_source(src, ZIP_RDONLY, nullptr));
  if (!za) {
    zip_source_free(src);
    return false;
  }
  const zip_int64_t entries = zip_get_num_entries(za.get(), 0);
  if (entries < 0 || static_cast<std::uint64_t>(entries) > kMaxPackageEntries) return false;
  const zip_int64_t index = zip_name_locate(za.get(), "mimetype", 0);
  if (index < 0) return false;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      st.size != kOdsMimetype.size())
    return false;
  std::unique_ptr<zip_file_t, FileCloser> f(zip_fopen_index(za.get(), static_cast<zip_uint64_t>(index), 0));
  if (!f) return false;
  char buf[kOdsMimetype.size() + 1];
  std::size_t got = 0;
  while (got < sizeof buf) {
    zip_int64_t n = zip_fread(f.get(), buf + got, sizeof buf - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return std::string_view(buf, got) == kOdsMimetype;
}

bool is_xlsb_package(std::string_view bytes) {
  auto pkg = open_package(bytes);
  if (!pkg) return false;
  auto types_bytes = read_package_part(*pkg, "[Content_Types].xml", kContentTypesLimit);
  if (!types_bytes || !*types_bytes) return false;
  auto types = parse_xml_tree(**types_bytes);
  if (!types) return false;
  auto rels = read_part_relationships(*pkg, "");
  if (!rels) return false;
  const Relationship* office = nullptr;
  for (const auto& r : *rels) {
    if (r.type != "officeDocument") continue;
    if (office) return false;
    office = &r;
  }
  if (!office || office->external) return false;
  auto type = content_type_of(*types, office->target);
  return type && (*type == "application/vnd.ms-excel.sheet.binary.macroEnabled.main" ||
                  *type == "application/vnd.ms-excel.main");
}

// Compound files are told apart by their directory, which the compound-file
// reader walks; until that reader is part of the build they answer no.
bool has_encrypted_package(std::string_view) { return false; }
bool has_workbook_stream(std::string_view) { return false; }

}  // namespace vorlane::xlsx
