#pragma once
// The lists that readers and writers keep building from elements and model
// records: children by name, one attribute or the text of each, children read
// into records, and the lists with rules of their own. Every builder walks its
// input once in order, leaves out what does not match or does not read, and
// never fails.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/model/table.hpp"
#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

// ------------------------------------------------------------- generic builders

std::vector<const XmlElement*> collect_children_named(const XmlElement& e, std::string_view name);
// The first `cap` children of that name; callers pass one more than they accept
// so that they can tell an over-long list.
std::vector<const XmlElement*> collect_children_named_capped(const XmlElement& e, std::string_view name,
                                                             std::size_t cap);
// The value of `attr` of each child named `name` that has it, as stored.
std::vector<std::string_view> collect_child_attr(const XmlElement& e, std::string_view name, std::string_view attr);
// The text of each child named `name`, as stored (empty texts kept).
std::vector<std::string_view> collect_child_texts(const XmlElement& e, std::string_view name);

// `reader` applied to each child named `name`; a reader that returns an
// optional leaves out the children it rejects.
template <class Reader>
auto map_children_named(const XmlElement& e, std::string_view name, Reader&& reader) {
  using R = std::invoke_result_t<Reader&, const XmlElement&>;
  if constexpr (requires(R r) {
                  r.has_value();
                  *r;
                }) {
    std::vector<std::remove_cvref_t<decltype(*std::declval<R>())>> out;
    for (const auto& c : e.children)
      if (c.name == name)
        if (auto v = reader(c)) out.push_back(std::move(*v));
    return out;
  } else {
    std::vector<R> out;
    for (const auto& c : e.children)
      if (c.name == name) out.push_back(reader(c));
    return out;
  }
}

// The ranges of an `sqref`-style text: pieces split at Unicode white space,
// each read as an A1 range; pieces that do not read are left out.
std::vector<core::RangeRef> parse_range_list(std::string_view text);

// ------------------------------------------------------------- drawings and charts

// The children of a drawing anchor with each AlternateContent replaced by the
// children of its first Choice (when that holds a graphicFrame) or else of its Fallback.
std::vector<const XmlElement*> flatten_alternate_content(const XmlElement& anchor);

// One text per `pt` with a `v` child of a `numLit` (trimmed) or `strLit`
// (a formula string literal: quoted, inner quotes doubled).
std::vector<std::string> literal_point_texts(const XmlElement& literal, std::string_view literal_name);

// One text per `p` child: the texts of the first `t` of each of its `r` runs.
std::vector<std::string> paragraph_texts(const XmlElement& e);

// ------------------------------------------------------------- feature property bags

// One check-box flag per `bagId` (at most 100,000): the bag it names is an
// XFComplement whose XFControls bag leads to a CellControl bag of type Checkbox.
std::vector<bool> mapped_bag_checkbox_flags(std::span<const XmlElement* const> bag_ids,
                                            std::span<const XmlElement* const> bags);

// ------------------------------------------------------------- print breaks

// `id` of each `brk` child, kept when 1 <= id <= 1,048,575 (rows) or 16,383 (columns).
std::vector<std::uint32_t> read_row_break_ids(const XmlElement& breaks);
std::vector<std::uint32_t> read_col_break_ids(const XmlElement& breaks);
// The ids other than 0, in stored order.
std::vector<std::uint32_t> breaks_to_write(std::span<const std::uint32_t> ids);

// Merged ranges that cover more than one cell.
std::vector<const core::RangeRef*> merges_to_write(std::span<const core::RangeRef> merges);

// Tables that have a row to write: more rows than their header and totals rows
// take, or a header row and more rows than the totals row; each with its column names.
struct TableToWrite {
  const model::Table* table;
  std::vector<std::string> column_names;
};
std::vector<TableToWrite> tables_to_write(std::span<const model::Table> tables);

// ------------------------------------------------------------- pivot tables

// Names of the items not hidden (`h` true), each `x` indexing the field's shared-item texts.
std::vector<std::string> visible_item_names(std::span<const XmlElement* const> items,
                                            std::span<const std::string> shared_texts);
// Names of the items whose `sd` reads false.
std::vector<std::string> collapsed_item_names(std::span<const XmlElement* const> items,
                                              std::span<const std::string> shared_texts);
// `item` children with no `t`, or with `t` "data".
std::vector<const XmlElement*> data_items(const XmlElement& items);
// `x` of every child that has a readable signed one (the data field is -2).
std::vector<std::int64_t> field_positions(const XmlElement& fields);

// ------------------------------------------------------------- relationships

std::vector<Relationship> internal_relationships(std::span<const Relationship> rels);
std::vector<Relationship> relationships_not_kept(std::span<const Relationship> rels,
                                                 const std::set<std::string, std::less<>>& kept_ids);
// Relationships whose short type is exactly `short_type`.
std::vector<const Relationship*> relationships_of_type(std::span<const Relationship> rels,
                                                       std::string_view short_type);
// The `id` (relationship id) of each `externalReference` child that has one.
std::vector<std::string_view> external_reference_ids(const XmlElement& external_references);

// ------------------------------------------------------------- compound files

// The header's DIFAT entries start .. start + count - 1 (entry k at byte 76 + 4k)
// that lie within the bytes, without the special values 0xFFFFFFFA and above.
std::vector<std::uint32_t> cfb_header_fat_sectors(std::string_view bytes, std::size_t start = 0,
                                                  std::size_t count = 109);

}  // namespace vorlane::xlsx
