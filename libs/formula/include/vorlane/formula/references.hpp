#pragma once
// Reading the parts of references that do not need the parser's state: row
// numbers of whole-row references and structured references, with the
// escaping of table column names in both directions.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/formula/expr.hpp"

namespace vorlane::formula {

struct RowNumber {
  std::uint32_t row = 0;  // 0-based
  bool absolute = false;
  friend bool operator==(const RowNumber&, const RowNumber&) = default;
};

// "$3" -> row 2, absolute. Any number of leading "$", then one optional "+",
// then digits naming a row from 1 to 1,048,576.
std::optional<RowNumber> parse_row_number(std::string_view text) noexcept;

// Reads the text between the outer brackets of a structured reference written
// after `table` (empty when no table name was written). The error is the
// message only; the parser decides the position.
std::expected<StructRef, std::string> parse_struct_ref(std::string_view table, std::string_view text);

// "#All", "#Data", "#Headers", "#Totals", "#This Row", after trimming, ignoring ASCII case.
std::optional<TableItem> table_item_from_text(std::string_view text) noexcept;

// Column names escape "'", "[", "]" and "#" with an apostrophe before them.
std::expected<std::string, std::string> unescape_struct_column(std::string_view text);
std::string escape_struct_column(std::string_view name);

// A copy of text with every occurrence of `byte` replaced by `pair`.
std::string replace_char_with_pair(std::string_view text, char byte, std::string_view pair);

}  // namespace vorlane::formula
