#pragma once
// The shared steps of writing a package: relationship lists and their XML,
// parts and content types, the package variant chosen by file name, and the
// shared-string table.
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

#include "vorlane/xlsx/package.hpp"

namespace vorlane::xlsx {

// The state of one save that every part writer adds to. Move-only: the lookup
// refers to the texts of the table.
struct PackageWriter {
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };

  std::vector<std::pair<std::string, std::string>> parts;      // (path without leading "/", bytes)
  std::vector<std::pair<std::string, std::string>> overrides;  // ("/" + path, content type)
  std::map<std::string, std::string> defaults;                 // extension -> content type
  std::deque<std::string> shared_strings;                      // distinct texts, in order of first use
  std::unordered_map<std::string_view, std::uint32_t, TextHash, std::equal_to<>> shared_string_lookup;
  std::uint64_t shared_string_uses = 0;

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

void package_add_part(PackageWriter& w, std::string path, std::optional<std::string_view> content_type,
                      std::string bytes);
// Registers a Default content type; the first registration of an extension is kept.
void package_add_default(PackageWriter& w, std::string_view extension, std::string_view content_type);

XlsxPackageKind package_kind_from_path(std::string_view path);

// The index of the text in the shared-string table, adding it on first use.
std::uint32_t shared_string_index(PackageWriter& w, std::string_view text);

}  // namespace vorlane::xlsx
