#include "vorlane/xlsx/element_lists.hpp"

#include <algorithm>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/write_fragments.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::size_t kMaxMappedBags = 100'000;

// An index written as an optional "+" and decimal digits, at most 4,294,967,295.
std::optional<std::uint32_t> index_text(std::string_view s) {
  auto v = core::numtext::parse_u64(core::utf8::trim(s));
  if (!v || *v > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

const XmlElement* bag_id_with_key(const XmlElement& bag, std::string_view key) {
  for (const auto& c : bag.children)
    if (c.name == "bagId" && xml_attr(c, "k") == key) return &c;
  return nullptr;
}

// The bag that a `bagId` names, when it exists and has the given type.
const XmlElement* linked_bag(const XmlElement* bag_id, std::span<const XmlElement* const> bags,
                             std::string_view type) {
  if (!bag_id) return nullptr;
  auto index = index_text(bag_id->text);
  if (!index || *index >= bags.size() || !bags[*index]) return nullptr;
  const XmlElement* bag = bags[*index];
  return xml_attr(*bag, "type") == type ? bag : nullptr;
}

std::vector<std::uint32_t> break_ids(const XmlElement& breaks, std::uint32_t max_id) {
  std::vector<std::uint32_t> out;
  for (const auto& c : breaks.children)
    if (c.name == "brk")
      if (auto id = xml_attr_u32(c, "id"); id && *id >= 1 && *id <= max_id) out.push_back(*id);
  return out;
}

std::vector<std::string> item_names(std::span<const XmlElement* const> items,
                                    std::span<const std::string> shared_texts, bool collapsed) {
  std::vector<std::string> out;
  for (const XmlElement* item : items) {
    if (collapsed ? xml_attr_bool(*item, "sd") != false : xml_attr_bool(*item, "h") == true) continue;
    auto x = xml_attr_u32(*item, "x");
    if (!x || *x >= shared_texts.size()) continue;
    out.push_back(shared_texts[*x]);
  }
  return out;
}

}  // namespace

std::vector<const XmlElement*> collect_children_named(const XmlElement& e, std::string_view name) {
  std::vector<const XmlElement*> out;
  for (const auto& c : e.children)
    if (c.name == name) out.push_back(&c);
  return out;
}

std::vector<const XmlElement*> collect_children_named_capped(const XmlElement& e, std::string_view name,
                                                             std::size_t cap) {
  std::vector<const XmlElement*> out;
  for (const auto& c : e.children) {
    if (out.size() >= cap) break;
    if (c.name == name) out.push_back(&c);
  }
  return out;
}

std::vector<std::string_view> collect_child_attr(const XmlElement& e, std::string_view name,
                                                 std::string_view attr) {
  std::vector<std::string_view> out;
  for (const auto& c : e.children)
    if (c.name == name)
      if (auto v = xml_attr(c, attr)) out.push_back(*v);
  return out;
}

std::vector<std::string_view> collect_child_texts(const XmlElement& e, std::string_view name) {
  std::vector<std::string_view> out;
  for (const auto& c : e.children)
    if (c.name == name) out.push_back(c.text);
  return out;
}

std::vector<core::RangeRef> parse_range_list(std::string_view text) {
  std::vector<core::RangeRef> out;
  std::size_t pos = 0, piece = 0;
  auto take = [&](std::size_t end) {
    if (end > piece)
      if (auto r = core::parse_range_a1(text.substr(piece, end - piece))) out.push_back(*r);
  };
  while (pos < text.size()) {
    const std::size_t at = pos;
    const char32_t c = core::utf8::decode(text, pos);
    if (core::utf8::is_white_space(c)) {
      take(at);
      piece = pos;
    }
  }
  take(text.size());
  return out;
}

std::vector<const XmlElement*> flatten_alternate_content(const XmlElement& anchor) {
  std::vector<const XmlElement*> out;
  for (const auto& c : anchor.children) {
    if (c.name != "AlternateContent") {
      out.push_back(&c);
      continue;
    }
    const XmlElement* chosen = nullptr;
    if (const XmlElement* choice = xml_child(c, "Choice"); choice && xml_child(*choice, "graphicFrame"))
      chosen = choice;
    else
      chosen = xml_child(c, "Fallback");
    if (!chosen) continue;
    for (const auto& g : chosen->children) out.push_back(&g);
  }
  return out;
}

std::vector<std::string> literal_point_texts(const XmlElement& literal, std::string_view literal_name) {
  std::vector<std::string> out;
  for (const auto& pt : literal.children) {
    if (pt.name != "pt") continue;
    const XmlElement* v = xml_child(pt, "v");
    if (!v) continue;
    if (literal_name == "numLit") {
      out.emplace_back(core::utf8::trim(v->text));
      continue;
    }
    std::string quoted = "\"";
    for (char ch : v->text) {
      if (ch == '"') quoted.push_back('"');
      quoted.push_back(ch);
    }
    quoted.push_back('"');
    out.push_back(std::move(quoted));
  }
  return out;
}

std::vector<std::string> paragraph_texts(const XmlElement& e) {
  std::vector<std::string> out;
  for (const auto& p : e.children) {
    if (p.name != "p") continue;
    std::string text;
    for (const auto& r : p.children)
      if (r.name == "r")
        if (const XmlElement* t = xml_child(r, "t")) text.append(t->text);
    out.push_back(std::move(text));
  }
  return out;
}

std::vector<bool> mapped_bag_checkbox_flags(std::span<const XmlElement* const> bag_ids,
                                            std::span<const XmlElement* const> bags) {
  std::vector<bool> out;
  const std::size_t n = std::min(bag_ids.size(), kMaxMappedBags);
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const XmlElement* complement = linked_bag(bag_ids[i], bags, "XFComplement");
    const XmlElement* controls =
        complement ? linked_bag(bag_id_with_key(*complement, "XFControls"), bags, "XFControls") : nullptr;
    const XmlElement* checkbox =
        controls ? linked_bag(bag_id_with_key(*controls, "CellControl"), bags, "Checkbox") : nullptr;
    out.push_back(checkbox != nullptr);
  }
  return out;
}

std::vector<std::uint32_t> read_row_break_ids(const XmlElement& breaks) { return break_ids(breaks, core::kMaxRow); }
std::vector<std::uint32_t> read_col_break_ids(const XmlElement& breaks) { return break_ids(breaks, core::kMaxCol); }

std::vector<std::uint32_t> breaks_to_write(std::span<const std::uint32_t> ids) {
  std::vector<std::uint32_t> out;
  for (auto id : ids)
    if (id != 0) out.push_back(id);
  return out;
}

std::vector<const core::RangeRef*> merges_to_write(std::span<const core::RangeRef> merges) {
  std::vector<const core::RangeRef*> out;
  for (const auto& m : merges)
    if (m.start != m.end) out.push_back(&m);
  return out;
}

std::vector<TableToWrite> tables_to_write(std::span<const model::Table> tables) {
  std::vector<TableToWrite> out;
  for (const auto& t : tables) {
    const std::uint64_t rows = t.range.rows();
    const std::uint64_t header = t.header_row ? 1 : 0, totals = t.totals_row ? 1 : 0;
    if (rows > header + totals || (t.header_row && rows > totals)) out.push_back({&t, table_column_names(t)});
  }
  return out;
}

std::vector<std::string> visible_item_names(std::span<const XmlElement* const> items,
                                            std::span<const std::string> shared_texts) {
  return item_names(items, shared_texts, false);
}

std::vector<std::string> collapsed_item_names(std::span<const XmlElement* const> items,
                                              std::span<const std::string> shared_texts) {
  return item_names(items, shared_texts, true);
}

std::vector<const XmlElement*> data_items(const XmlElement& items) {
  std::vector<const XmlElement*> out;
  for (const auto& c : items.children)
    if (c.name == "item")
      if (auto t = xml_attr(c, "t"); !t || *t == "data") out.push_back(&c);
  return out;
}

std::vector<std::int64_t> field_positions(const XmlElement& fields) {
  std::vector<std::int64_t> out;
  for (const auto& c : fields.children)
    if (auto x = xml_attr_i64(c, "x")) out.push_back(*x);
  return out;
}

std::vector<Relationship> internal_relationships(std::span<const Relationship> rels) {
  std::vector<Relationship> out;
  for (const auto& r : rels)
    if (!r.external) out.push_back(r);
  return out;
}

std::vector<Relationship> relationships_not_kept(std::span<const Relationship> rels,
                                                 const std::set<std::string, std::less<>>& kept_ids) {
  std::vector<Relationship> out;
  for (const auto& r : rels)
    if (!kept_ids.contains(r.id)) out.push_back(r);
  return out;
}

std::vector<const Relationship*> relationships_of_type(std::span<const Relationship> rels,
                                                       std::string_view short_type) {
  std::vector<const Relationship*> out;
  for (const auto& r : rels)
    if (r.type == short_type) out.push_back(&r);
  return out;
}

std::vector<std::string_view> external_reference_ids(const XmlElement& external_references) {
  return collect_child_attr(external_references, "externalReference", "id");
}

std::vector<std::uint32_t> cfb_header_fat_sectors(std::string_view bytes, std::size_t start, std::size_t count) {
  std::vector<std::uint32_t> out;
  for (std::size_t k = start; k < start + count; ++k) {
    const std::size_t at = 76 + 4 * k;
    if (at + 4 > bytes.size()) continue;
    const auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    const std::uint32_t v = b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    if (v < 0xFFFFFFFAu) out.push_back(v);
  }
  return out;
}

}  // namespace vorlane::xlsx
