#pragma once
// Reading of single markup tokens by hand, for the places where the XML reader
// gives up on a damaged part: start tags, references and attribute values.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx::detail {

constexpr bool is_markup_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct StartTag {
  XmlElement element;
  bool empty = false;  // written as an empty-element tag
  std::size_t end = 0; // offset just past the tag
};

struct TagFault {
  std::string what;
  std::size_t at = 0;
};

// Reads the start tag at in[s] == '<'. Malformed attributes are left out.
std::expected<StartTag, TagFault> read_start_tag(std::string_view in, std::size_t s);

// A reference at in[s] == '&': its length (1 for a lone "&"), and the character
// it stands for when it is one of the five predefined entities or a character
// reference to a code point from 1 to 10FFFF outside the surrogates.
struct Reference {
  std::size_t length = 1;
  std::optional<char32_t> resolved;
};
Reference read_reference(std::string_view in, std::size_t s) noexcept;

// Attribute-value normalisation; a value that is not UTF-8 or holds a reference
// that cannot be resolved is kept as written (invalid bytes as U+FFFD).
std::string decode_attribute_value(std::string_view raw);

}  // namespace vorlane::xlsx::detail
