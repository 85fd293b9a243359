#include "vorlane/xlsx/cell_pictures.hpp"

#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/cell_metadata.hpp"
#include "vorlane/xlsx/part_names.hpp"
#include "vorlane/xlsx/xml_tree.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kRelRichValue = "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValue";
constexpr std::string_view kRelRichValueStructure =
    "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValueStructure";
constexpr std::string_view kRelRichValueRel =
    "http://schemas.microsoft.com/office/2022/10/relationships/richValueRel";
constexpr std::string_view kMetadataType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml";

std::uint32_t be32(std::string_view b, std::size_t at) noexcept {
  return std::uint32_t(static_cast<unsigned char>(b[at])) << 24 | std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 16 |
         std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 8 | std::uint32_t(static_cast<unsigned char>(b[at + 3]));
}
std::uint32_t be16(std::string_view b, std::size_t at) noexcept {
  return std::uint32_t(static_cast<unsigned char>(b[at])) << 8 | std::uint32_t(static_cast<unsigned char>(b[at + 1]));
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> jpeg_size(std::string_view b) noexcept {
  std::size_t i = 2;
  while (i < b.size()) {
    if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
    while (i < b.size() && static_cast<unsigned char>(b[i]) == 0xFF) ++i;
    if (i >= b.size()) return std::nullopt;
    const auto marker = static_cast<unsigned char>(b[i]);
    ++i;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
    if (i + 2 > b.size()) return std::nullopt;
    const std::uint32_t len = be16(b, i);
    if (len < 2 || i + len > b.size()) return std::nullopt;
    const bool frame = (marker >= 0xC0 && marker <= 0xC3) || (marker >= 0xC5 && marker <= 0xC7) ||
                       (marker >= 0xC9 && marker <= 0xCB) || (marker >= 0xCD && marker <= 0xCF);
    if (frame && len >= 8) return std::pair{be16(b, i + 5), be16(b, i + 3)};
    i += len;
  }
  return std::nullopt;
}

// ------------------------------------------------------------------ reading

struct Reader {
  Package& pkg;
  ImportWarnings& warnings;
};

// The target of the one relationship of that short type, or none (with a warning
// when the relationships are unusable).
std::optional<std::string> find_picture_relationship(Reader& r, const std::vector<Relationship>& rels,
                                                     std::string_view type) {
  std::optional<std::string> found;
  for (const auto& rel : rels) {
    if (rel.type != type) continue;
    if (rel.external) {
      push_warning_string(r.warnings,
                          fmt::format("external {} relationship is unsupported; cell pictures may be missing", type));
      return std::nullopt;
    }
    if (!found) {
      found = rel.target;
    } else if (part_name_key(*found) != part_name_key(rel.target)) {
      push_warning_string(r.warnings,
                          fmt::format("conflicting {} relationships; cell pictures may be missing", type));
      return std::nullopt;
    }
  }
  return found;
}

XlsxResult<std::optional<XmlElement>> read_cell_picture_part(Reader& r, std::string_view name,
                                                             std::string_view root) {
  auto bytes = read_package_part(r.pkg, name, kMaxCellPicturePartBytes);
  if (!bytes) {
    if (bytes.error().kind == XlsxErrorKind::TooLarge) return xlsx_fail(std::move(bytes.error()));
    push_warning_string(r.warnings, fmt::format("missing or damaged cell-picture part {}: {}", name,
                                                bytes.error().text()));
    return std::optional<XmlElement>{};
  }
  if (!*bytes) {
    push_warning_string(r.warnings, fmt::format("missing or damaged cell-picture part {}: ", name));
    return std::optional<XmlElement>{};
  }
  auto tree = parse_xml_tree(**bytes);
  if (!tree || tree->name != root) {
    push_warning_string(r.warnings, fmt::format("invalid cell-picture part {}", name));
    return std::optional<XmlElement>{};
  }
  return std::optional<XmlElement>(std::move(*tree));
}

XlsxResult<std::vector<const XmlElement*>> collect_records(Reader& r, const XmlElement& e, std::string_view child) {
  std::vector<const XmlElement*> out;
  for (const auto& c : e.children) {
    if (c.name != child) continue;
    if (out.size() >= kMaxCellPictureRecords)
      return xlsx_fail(XlsxError::too_large("too many cell-picture metadata records"));
    out.push_back(&c);
  }
  if (xml_attr(e, "count")) {
    auto count = xml_attr_u32(e, "count");
    if (!count || *count != out.size())
      push_warning_string(r.warnings, fmt::format("cell-picture {} count does not match its records", e.name));
  }
  return out;
}

// An unsigned decimal with at most one leading "+".
std::optional<std::uint64_t> parse_unsigned_text(std::string_view s) noexcept {
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t d = std::uint64_t(c - '0');
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

// The value paired with the key of that name, when exactly one key has it and its type matches.
std::optional<std::string_view> rich_value_key_text(const std::vector<const XmlElement*>& keys,
                                                    const std::vector<const XmlElement*>& values,
                                                    std::string_view name, std::string_view type) {
  const std::size_t n = std::min(keys.size(), values.size());
  std::optional<std::size_t> at;
  for (std::size_t i = 0; i < n; ++i) {
    if (xml_attr(*keys[i], "n") != name) continue;
    if (at) return std::nullopt;
    at = i;
  }
  if (!at || xml_attr(*keys[*at], "t") != type) return std::nullopt;
  return std::string_view(values[*at]->text);
}

// The records as one contiguous list.
std::vector<XmlElement> copies(const std::vector<const XmlElement*>& records) {
  std::vector<XmlElement> out;
  out.reserve(records.size());
  for (const XmlElement* e : records) out.push_back(*e);
  return out;
}

std::vector<const XmlElement*> children_named(const XmlElement& e, std::string_view name) {
  std::vector<const XmlElement*> out;
  for (const auto& c : e.children)
    if (c.name == name) out.push_back(&c);
  return out;
}

constexpr std::string_view kUnsupportedRichValue =
    "some rich values are unsupported or malformed; their scalar fallbacks were retained (cell pictures may be "
    "missing)";

struct PictureResolver {
  Reader& r;
  const std::vector<const XmlElement*>& rels;
  const std::vector<const XmlElement*>& structures;
  const std::vector<Relationship>& image_rels;
  std::uint64_t total = 0;
  std::map<std::pair<std::string, std::string>, model::CellPictureRc> cache;

  model::CellPictureRc resolve(const XmlElement& rv) {
    auto s = xml_attr_u32(rv, "s");
    if (!s || *s >= structures.size()) return {};
    const XmlElement& structure = *structures[*s];
    if (xml_attr(structure, "t") != "_localImage") return {};
    const auto keys = children_named(structure, "k");
    const auto values = children_named(rv, "v");
    if (keys.size() != values.size()) return {};
    auto id_text = rich_value_key_text(keys, values, "_rvRel:LocalImageIdentifier", "i");
    if (!id_text) return {};
    auto rel_index = parse_unsigned_text(core::utf8::trim(*id_text));
    if (!rel_index || *rel_index >= rels.size()) return {};
    const std::string_view rel_id = xml_attr(*rels[*rel_index], "id").value_or("");
    const Relationship* image = nullptr;
    std::size_t matches = 0;
    for (const auto& rel : image_rels)
      if (rel.id == rel_id) {
        ++matches;
        image = &rel;
      }
    if (matches != 1 || image->type != "image" || image->external) {
      push_warning(r.warnings,
                   "a cell picture has an external or invalid image relationship; kept its scalar fallback");
      return {};
    }
    const std::string alt(rich_value_key_text(keys, values, "Text", "s").value_or(""));
    auto key = std::pair{part_name_key(image->target), alt};
    if (auto hit = cache.find(key); hit != cache.end()) return hit->second;

    auto bytes = read_package_part(r.pkg, image->target, kMaxCellPicturePartBytes);
    if (!bytes || !*bytes) {
      push_warning_string(r.warnings,
                          fmt::format("missing, damaged or oversized cell picture {}: {}; kept its scalar fallback",
                                      image->target, bytes ? std::string() : bytes.error().text()));
      return {};
    }
    auto sniffed = sniff_cell_picture(**bytes);
    if (!sniffed) {
      push_warning(r.warnings,
                   "a cell picture is not a supported PNG/JPEG or exceeds 8192 pixels per side / 16 million pixels; "
                   "kept its scalar fallback");
      return {};
    }
    if (total + (*bytes)->size() > kMaxCellPictureTotalBytes) {
      push_warning(r.warnings,
                   "cell pictures exceed the 128 MiB workbook limit; remaining pictures kept their scalar fallbacks");
      return {};
    }
    total += (*bytes)->size();
    model::CellPicture pic;
    pic.mime = std::string(sniffed->mime);
    pic.alt = alt;
    pic.data.assign((*bytes)->begin(), (*bytes)->end());
    auto shared = core::make_rc<model::CellPicture>(std::move(pic));
    cache.emplace(std::move(key), shared);
    return shared;
  }
};

// ------------------------------------------------------------------ writing

constexpr std::string_view kMetadataTypeAttrs =
    " minSupportedVersion=\"120000\" copy=\"1\" pasteAll=\"1\" pasteValues=\"1\" merge=\"1\" splitFirst=\"1\" "
    "rowColShift=\"1\" clearFormats=\"1\" clearComments=\"1\" assign=\"1\"";

}  // namespace

std::optional<SniffedPicture> sniff_cell_picture(std::string_view b) noexcept {
  static constexpr unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                           0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};
  SniffedPicture out;
  if (b.size() > 32 && std::equal(std::begin(kPng), std::end(kPng), b.begin(),
                                  [](unsigned char x, char y) { return x == static_cast<unsigned char>(y); })) {
    out = {"image/png", "png", be32(b, 16), be32(b, 20)};
  } else if (b.size() > 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
    auto size = jpeg_size(b);
    if (!size) return std::nullopt;
    out = {"image/jpeg", "jpeg", size->first, size->second};
  } else {
    return std::nullopt;
  }
  if (out.width < 1 || out.width > kMaxCellPictureSide || out.height < 1 || out.height > kMaxCellPictureSide)
    return std::nullopt;
  if (std::uint64_t(out.width) * out.height > kMaxCellPictureArea) return std::nullopt;
  return out;
}

XlsxResult<std::vector<model::CellPictureRc>> read_cell_pictures(Package& pkg, ImportWarnings& warnings,
                                                                 const std::vector<Relationship>& workbook_rels) {
  Reader r{pkg, warnings};
  std::vector<model::CellPictureRc> none;

  auto metadata_name = find_picture_relationship(r, workbook_rels, "sheetMetadata");
  if (!metadata_name) return none;
  auto metadata = read_cell_picture_part(r, *metadata_name, "metadata");
  if (!metadata) return xlsx_fail(std::move(metadata.error()));
  if (!*metadata) return none;
  const XmlElement& root = **metadata;

  const XmlElement* types = xml_child(root, "metadataTypes");
  if (!types) return none;
  auto type_records = collect_records(r, *types, "metadataType");
  if (!type_records) return xlsx_fail(std::move(type_records.error()));
  std::optional<std::size_t> rich_type;
  for (std::size_t i = 0; i < type_records->size(); ++i) {
    if (xml_attr(*(*type_records)[i], "name") != "XLRICHVALUE") continue;
    if (rich_type) {
      push_warning(warnings, "duplicate XLRICHVALUE metadata types; cell pictures were not loaded");
      return none;
    }
    rich_type = i + 1;
  }
  if (!rich_type) return none;

  std::vector<Relationship> pool = workbook_rels;
  auto metadata_rels = read_part_relationships(pkg, *metadata_name);
  if (!metadata_rels) return xlsx_fail(std::move(metadata_rels.error()));
  pool.insert(pool.end(), metadata_rels->begin(), metadata_rels->end());
  auto rv_name = find_picture_relationship(r, pool, "rdRichValue");
  if (!rv_name) {
    push_warning(warnings, "missing rich-value data relationship; cell pictures were not loaded");
    return none;
  }
  auto rv_rels = read_part_relationships(pkg, *rv_name);
  if (!rv_rels) return xlsx_fail(std::move(rv_rels.error()));
  pool.insert(pool.end(), rv_rels->begin(), rv_rels->end());
  auto structure_name = find_picture_relationship(r, pool, "rdRichValueStructure");
  auto rel_name = find_picture_relationship(r, pool, "richValueRel");
  if (!structure_name || !rel_name) {
    push_warning(warnings, "missing rich-value structure or image relationships; cell pictures were not loaded");
    return none;
  }

  auto rv_data = read_cell_picture_part(r, *rv_name, "rvData");
  if (!rv_data) return xlsx_fail(std::move(rv_data.error()));
  if (!*rv_data) return none;
  auto structures_part = read_cell_picture_part(r, *structure_name, "rvStructures");
  if (!structures_part) return xlsx_fail(std::move(structures_part.error()));
  if (!*structures_part) return none;
  auto rels_part = read_cell_picture_part(r, *rel_name, "richValueRels");
  if (!rels_part) return xlsx_fail(std::move(rels_part.error()));
  if (!*rels_part) return none;
  auto image_rels = read_part_relationships(pkg, *rel_name);
  if (!image_rels) return xlsx_fail(std::move(image_rels.error()));

  auto rel_records = collect_records(r, **rels_part, "rel");
  if (!rel_records) return xlsx_fail(std::move(rel_records.error()));
  auto structures = collect_records(r, **structures_part, "s");
  if (!structures) return xlsx_fail(std::move(structures.error()));
  auto values = collect_records(r, **rv_data, "rv");
  if (!values) return xlsx_fail(std::move(values.error()));

  PictureResolver resolver{r, *rel_records, *structures, *image_rels, 0, {}};
  std::vector<model::CellPictureRc> pictures;
  pictures.reserve(values->size());
  for (const XmlElement* rv : *values) {
    pictures.push_back(resolver.resolve(*rv));
    if (!pictures.back()) push_warning(warnings, kUnsupportedRichValue);
  }

  const XmlElement* future = nullptr;
  for (const auto& c : root.children)
    if (c.name == "futureMetadata" && xml_attr(c, "name") == "XLRICHVALUE") {
      future = &c;
      break;
    }
  if (!future) {
    push_warning(warnings, "missing XLRICHVALUE future metadata; cell pictures were not loaded");
    return none;
  }
  auto future_records = collect_records(r, *future, "bk");
  if (!future_records) return xlsx_fail(std::move(future_records.error()));
  const auto future_index = rich_value_indexes_of_future_metadata(copies(*future_records));

  const XmlElement* value_metadata = xml_child(root, "valueMetadata");
  if (!value_metadata) return none;
  auto blocks = collect_records(r, *value_metadata, "bk");
  if (!blocks) return xlsx_fail(std::move(blocks.error()));
  return pictures_of_value_metadata(copies(*blocks), std::uint32_t(*rich_type), future_index, pictures);
}

XlsxResult<void> write_cell_pictures(PackageWriter& w, std::vector<Relationship>& workbook_rels) {
  std::vector<model::CellPictureRc> list = std::move(w.cell_pictures);
  w.cell_pictures.clear();
  if (list.size() > kMaxCellPictureRecords) return xlsx_fail(XlsxError::too_large("too many cell pictures"));

  std::vector<Relationship> image_rels;
  std::string rels_text, values_text;
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const model::CellPicture& pic = *list[i];
    const std::string_view bytes(reinterpret_cast<const char*>(pic.data.data()), pic.data.size());
    if (bytes.size() > kMaxCellPicturePartBytes || total + bytes.size() > kMaxCellPictureTotalBytes)
      return xlsx_fail(XlsxError::too_large("cell pictures exceed the 16 MiB image or 128 MiB workbook limit"));
    auto sniffed = sniff_cell_picture(bytes);
    if (!sniffed)
      return xlsx_fail(XlsxError::invalid(
          "cell pictures must be PNG/JPEG with at most 8192 pixels per side and 16 million pixels"));
    total += bytes.size();
    const std::string file = fmt::format("cellImage{}.{}", i + 1, sniffed->extension);
    package_add_default(w, sniffed->extension, sniffed->mime);
    package_add_part(w, "xl/media/" + file, std::nullopt, bytes);
    const std::string id = rels_add_short_type(image_rels, "image", "../media/" + file);
    rels_text += fmt::format("<rel r:id=\"{}\"/>", id);
    values_text += fmt::format("<rv s=\"0\"><v>{}</v><v>5</v><v>{}</v></rv>", i, xml_escape_text(pic.alt));
  }

  std::string rv_data(kDeclaration);
  rv_data += fmt::format(
      "<rvData xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2017/richdata\" count=\"{}\">{}</rvData>",
      list.size(), values_text);
  std::string rel_part(kDeclaration);
  rel_part +=
      "<richValueRels xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2022/richvaluerel\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  rel_part += rels_text;
  rel_part += "</richValueRels>";
  std::string structures(kDeclaration);
  structures +=
      "<rvStructures xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2017/richdata\" count=\"1\">"
      "<s t=\"_localImage\"><k n=\"_rvRel:LocalImageIdentifier\" t=\"i\"/><k n=\"CalcOrigin\" t=\"i\"/>"
      "<k n=\"Text\" t=\"s\"/></s></rvStructures>";

  package_add_part(w, "xl/richData/rdrichvalue.xml", "application/vnd.ms-excel.rdRichValue+xml", rv_data);
  rels_add(workbook_rels, kRelRichValue, "richData/rdrichvalue.xml");
  package_add_part(w, "xl/richData/rdrichvaluestructure.xml", "application/vnd.ms-excel.rdRichValueStructure+xml",
                   structures);
  rels_add(workbook_rels, kRelRichValueStructure, "richData/rdrichvaluestructure.xml");
  package_add_part(w, "xl/richData/richValueRel.xml", "application/vnd.ms-excel.richvaluerel+xml", rel_part);
  rels_add(workbook_rels, kRelRichValueRel, "richData/richValueRel.xml");
  package_add_part(w, "xl/richData/_rels/richValueRel.xml.rels", std::nullopt, relationships_xml(image_rels));

  const bool dynamic = w.dynamic_array_metadata_used;
  const int rich_type = dynamic ? 2 : 1;
  std::string meta(kDeclaration);
  meta +=
      "<metadata xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:rv=\"http://schemas.microsoft.com/office/spreadsheetml/2017/richdata\" "
      "xmlns:xda=\"http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray\">";
  meta += fmt::format("<metadataTypes count=\"{}\">", rich_type);
  if (dynamic) meta += fmt::format("<metadataType name=\"XLDAPR\"{} coerce=\"1\" cellMeta=\"1\"/>", kMetadataTypeAttrs);
  meta += fmt::format("<metadataType name=\"XLRICHVALUE\"{} cellMeta=\"0\"/></metadataTypes>", kMetadataTypeAttrs);
  if (dynamic)
    meta +=
        "<futureMetadata name=\"XLDAPR\" count=\"1\"><bk><extLst><ext uri=\"{BDBB8CDC-FA1E-496E-A857-3C3F30C029C3}\">"
        "<xda:dynamicArrayProperties fDynamic=\"1\" fCollapsed=\"0\"/></ext></extLst></bk></futureMetadata>";
  meta += fmt::format("<futureMetadata name=\"XLRICHVALUE\" count=\"{}\">", list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    meta += fmt::format("<bk><extLst><ext uri=\"{}\"><rv:rvb i=\"{}\"/></ext></extLst></bk>", kRichValueExtUri, i);
  meta += "</futureMetadata>";
  if (dynamic) meta += "<cellMetadata count=\"1\"><bk><rc t=\"1\" v=\"0\"/></bk></cellMetadata>";
  meta += fmt::format("<valueMetadata count=\"{}\">", list.size());
  for (std::size_t i = 0; i < list.size(); ++i) meta += fmt::format("<bk><rc t=\"{}\" v=\"{}\"/></bk>", rich_type, i);
  meta += "</valueMetadata></metadata>";
  package_add_part(w, "xl/metadata.xml", kMetadataType, meta);
  rels_add_short_type(workbook_rels, "sheetMetadata", "metadata.xml");
  w.cell_picture_ids.clear();
  return {};
}

}  // namespace vorlane::xlsx
