// Sheet protection, editable ranges and the password-hash attributes they share
// with workbook protection.
#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/element_lists.hpp"
#include "vorlane/xlsx/worksheet_read.hpp"
#include "vorlane/xlsx/text_helpers.hpp"
#include "vorlane/xlsx/write_fragments.hpp"

namespace vorlane::xlsx {

namespace {

// Four hexadecimal digits at most in value; "+" allowed in front.
std::optional<std::uint16_t> parse_legacy_hash(std::string_view s) noexcept {
  const auto v = parse_hex_u32(core::utf8::trim(s));
  if (!v || *v > 0xFFFF) return std::nullopt;
  return std::uint16_t(*v);
}

// The permission flags are written as "protected" attributes: "0" allows the action.
bool allowed(const XmlElement& e, std::string_view name) { return xml_attr_bool(e, name) == false; }

}  // namespace

std::optional<core::PasswordHash> read_password_hash_attrs(const XmlElement& e, std::string_view prefix) {
  const auto algorithm = xml_attr(e, prefixed_attr_name(prefix, "algorithmName"));
  const auto hash = xml_attr(e, prefixed_attr_name(prefix, "hashValue"));
  if (!algorithm && !hash) {
    auto legacy = xml_attr(e, prefixed_attr_name(prefix, "password"));
    if (!legacy) return std::nullopt;
    if (auto v = parse_legacy_hash(*legacy)) return core::LegacyPasswordHash{*v};
    // A password attribute that does not read still marks the object as protected by one.
    return core::IteratedPasswordHash{};
  }
  core::IteratedPasswordHash h;
  h.algorithm = algorithm.value_or("");
  h.hash = hash.value_or("");
  h.salt = xml_attr(e, prefixed_attr_name(prefix, "saltValue")).value_or("");
  h.spin_count = xml_attr_u32(e, prefixed_attr_name(prefix, "spinCount")).value_or(0);
  return h;
}

std::optional<model::SheetProtection> read_sheet_protection(const XmlElement& e) {
  if (xml_attr_bool(e, "sheet") != true) return std::nullopt;
  model::SheetProtection p;
  p.password_hash = read_password_hash_attrs(e, {});
  p.select_locked = xml_attr_bool(e, "selectLockedCells") != true;
  p.select_unlocked = xml_attr_bool(e, "selectUnlockedCells") != true;
  p.format_cells = allowed(e, "formatCells");
  p.format_columns = allowed(e, "formatColumns");
  p.format_rows = allowed(e, "formatRows");
  p.insert_columns = allowed(e, "insertColumns");
  p.insert_rows = allowed(e, "insertRows");
  p.delete_columns = allowed(e, "deleteColumns");
  p.delete_rows = allowed(e, "deleteRows");
  p.sort = allowed(e, "sort");
  p.autofilter = allowed(e, "autoFilter");
  return p;
}

std::vector<model::EditRange> read_protected_ranges(const XmlElement& e) {
  std::vector<model::EditRange> out;
  for (const XmlElement& pr : e.children) {
    if (pr.name != "protectedRange") continue;
    model::EditRange r;
    r.ranges = parse_range_list(xml_attr(pr, "sqref").value_or(""));
    if (r.ranges.empty()) continue;
    r.password = read_password_hash_attrs(pr, {});
    r.title = xml_attr(pr, "name").value_or("");
    if (auto sd = xml_attr(pr, "securityDescriptor")) r.security_descriptor = std::string(*sd);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace vorlane::xlsx
