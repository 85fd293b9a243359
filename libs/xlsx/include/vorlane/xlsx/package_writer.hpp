#pragma once
// The shared steps of writing a package: relationship lists and their XML,
// parts and content types, the package variant chosen by file name, and the
// shared-string table. Parts are compressed as they are added, so a save never
// holds the whole package both as text and as archive.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorlane/model/objects.hpp"
#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/styles_write.hpp"

namespace vorlane::xlsx {

// One part as it goes into the archive: its path (no leading "/") and its
// bytes already compressed as a raw Deflate stream.
struct PackagePart {
  std::string path;
  std::string deflated;
  std::uint64_t size = 0;  // bytes before compression
  std::uint32_t crc32 = 0;
};

// The state of one save that every part writer adds to. Move-only: the lookup
// refers to the texts of the table.
struct PackageWriter {
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };

  std::vector<PackagePart> parts;                              // in the order added
  std::vector<std::pair<std::string, std::string>> overrides;  // ("/" + path, content type)
  std::map<std::string, std::string> defaults;                 // extension -> content type
  std::deque<std::string> shared_strings;                      // distinct texts, in order of first use
  std::unordered_map<std::string_view, std::uint32_t, TextHash, std::equal_to<>> shared_string_lookup;
  std::uint64_t shared_string_uses = 0;
  // Formatting registered by conditional formats and colour filters; a record's
  // position is its dxfId. The styles part writes them after all sheets.
  DxfList dxfs;
  // Formulas of extended charts; entry n becomes the hidden name "_xlchart.v1.{n}".
  std::vector<std::string> chart_ex_formulas;
  // Authors of threaded comments; a person's number is its position.
  std::vector<std::string> persons;
  // Part numbers of one save, each raised before use so numbering starts at 1
  // and runs across the sheets in order.
  std::uint32_t drawing_count = 0;
  std::uint32_t image_count = 0;
  std::uint32_t chart_count = 0;
  std::uint32_t table_part_count = 0;
  std::uint32_t table_id_count = 0;
  std::uint32_t comment_part_count = 0;
  // Pictures shown in cells, in value-metadata order; the map gives the 1-based
  // index of each picture object (by identity, not by contents).
  std::vector<model::CellPictureRc> cell_pictures;
  std::unordered_map<const model::CellPicture*, std::uint32_t> cell_picture_ids;
  // A cell was written with the dynamic-array cell metadata (cm="1").
  bool dynamic_array_metadata_used = false;
  // A formula cell was written without a cached value: ask for a full recalculation on load.
  bool full_calc_on_load = false;

  PackageWriter() = default;
  PackageWriter(PackageWriter&&) = default;
  PackageWriter& operator=(PackageWriter&&) = default;
  PackageWriter(const PackageWriter&) = delete;
  PackageWriter& operator=(const PackageWriter&) = delete;
};

// The package variant written, chosen from the save path's extension.
enum class XlsxPackageKind : std::uint8_t { Workbook, MacroEnabledWorkbook, Template, MacroEnabledTemplate };

// Adds an internal relationship with a full type URI; returns its id ("rId" + position).
std::string rels_add(std::vector<Relationship>& rels, std::string_view type_uri, std::string_view target);
// Adds an internal relationship whose type URI is built from a short name.
std::string rels_add_short_type(std::vector<Relationship>& rels, std::string_view short_type,
                                std::string_view target);
// Adds an external relationship (hyperlinks) whose type URI is built from a short name.
std::string rels_add_external_short_type(std::vector<Relationship>& rels, std::string_view short_type,
                                         std::string_view target);
// Adds a relationship with the given flag, writing kept relationships back.
std::string rels_add_external(std::vector<Relationship>& rels, std::string_view type_uri, std::string_view target,
                              bool external);

// The full type URI of a short relationship type.
std::string relationship_type_uri(std::string_view short_type);

// The text of a `_rels` part for the list.
std::string relationships_xml(const std::vector<Relationship>& rels);

// Compresses the bytes and appends the part; with a content type also its override.
void package_add_part(PackageWriter& w, std::string path, std::optional<std::string_view> content_type,
                      std::string_view bytes);
// Appends a part compressed beforehand (see PartDeflater).
void package_add_compressed_part(PackageWriter& w, PackagePart part, std::optional<std::string_view> content_type);
// Registers a Default content type; the first registration of an extension is kept.
void package_add_default(PackageWriter& w, std::string_view extension, std::string_view content_type);

XlsxPackageKind package_kind_from_path(std::string_view path);

// The index of the text in the shared-string table, adding it on first use.
std::uint32_t shared_string_index(PackageWriter& w, std::string_view text);

}  // namespace vorlane::xlsx
