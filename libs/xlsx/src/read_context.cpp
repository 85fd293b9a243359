#include "vorlane/xlsx/read_context.hpp"

#include <fmt/format.h>

namespace vorlane::xlsx {

XlsxResult<std::optional<XmlElement>> part_or_warn_missing(XlsxReadContext& ctx, std::string_view part) {
  auto skipped = [&](const XlsxError& e) -> XlsxResult<std::optional<XmlElement>> {
    if (e.kind == XlsxErrorKind::TooLarge) return std::unexpected(e);
    push_warning_string(ctx.warnings, fmt::format("skipped {}: {}", part, e.text()));
    return std::optional<XmlElement>{};
  };
  auto bytes = read_package_part(*ctx.package, part);
  if (!bytes) return skipped(bytes.error());
  if (!*bytes) {
    push_warning_string(ctx.warnings, fmt::format("missing part {}", part));
    return std::optional<XmlElement>{};
  }
  auto tree = parse_xml_tree(**bytes);
  if (!tree) return skipped(tree.error());
  return std::optional<XmlElement>(std::move(*tree));
}

const Relationship* find_relationship_by_type(const std::vector<Relationship>& rels, std::string_view short_type) {
  for (const Relationship& r : rels)
    if (r.type == short_type) return &r;
  return nullptr;
}

const Relationship* find_relationship_by_id(const std::vector<Relationship>& rels, std::string_view id) {
  for (const Relationship& r : rels)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace vorlane::xlsx
