#pragma once
// The XML element tree shared by the workbook readers: local names, decoded
// attribute values in document order, children in document order and one
// concatenated text per element. Large parts stream chosen elements to a
// handler as each one completes instead of keeping them in the tree.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/xlsx/error.hpp"

namespace vorlane::xlsx {

struct XmlAttribute {
  std::string name;   // local name ("r:id" is held as "id")
  std::string value;  // decoded, not trimmed
  friend bool operator==(const XmlAttribute&, const XmlAttribute&) = default;
};

struct XmlElement {
  std::string name;                     // local name
  std::vector<XmlAttribute> attributes; // document order, namespace declarations left out
  std::vector<XmlElement> children;     // document order, streamed elements left out
  std::string text;                     // all character data directly inside, never trimmed
  friend bool operator==(const XmlElement&, const XmlElement&) = default;
};

// Receives each completed streamed element; a failure ends parsing and is returned.
using XmlStreamHandler = std::function<XlsxResult<void>(XmlElement)>;

// Parses one part. Elements named in `streamed_names` (below the root) go to
// `on_streamed_element` instead of into the tree. Lenient towards damaged
// parts: a closing tag closes the innermost element whatever its name, a lone
// "&" and unknown references stay as text, and a part cut off between tags
// gives the tree read so far.
XlsxResult<XmlElement> parse_xml_tree(std::string_view bytes, std::span<const std::string_view> streamed_names = {},
                                      const XmlStreamHandler& on_streamed_element = {});

// The bytes to give the XML reader: the input itself after a UTF-8 byte-order
// mark, or UTF-16 (marked, or recognised by its zero bytes) converted to UTF-8
// into `storage`.
std::string_view decode_xml_input(std::string_view bytes, std::string& storage);

// Queries: references into the tree, never copies.
std::optional<std::string_view> xml_attr(const XmlElement& e, std::string_view name) noexcept;
const XmlElement* xml_child(const XmlElement& e, std::string_view name) noexcept;
const XmlElement* xml_child_path(const XmlElement& e, std::initializer_list<std::string_view> path) noexcept;

// Typed attribute readers: the first attribute of that name, trimmed; none when
// absent or unreadable.
std::optional<bool> xml_attr_bool(const XmlElement& e, std::string_view name) noexcept;
std::optional<std::uint32_t> xml_attr_u32(const XmlElement& e, std::string_view name) noexcept;
std::optional<std::int64_t> xml_attr_i64(const XmlElement& e, std::string_view name) noexcept;
std::optional<double> xml_attr_f64(const XmlElement& e, std::string_view name) noexcept;

// The OOXML boolean spellings: "1", "t", "true", "on" / "0", "f", "false", "off".
std::optional<bool> parse_ooxml_bool(std::string_view s) noexcept;

// Decodes the "_xHHHH_" escapes of OOXML string content.
std::string ooxml_unescape_xstring(std::string_view s);

// The plain text of a string item (`si`, `is`, a comment's `text`): its `t`
// children and the `t` children of its runs, unescaped.
std::string string_item_text(const XmlElement& item);

}  // namespace vorlane::xlsx
