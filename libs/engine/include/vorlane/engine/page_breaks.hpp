#pragma once
// Manual page-break lists read from command parameters. Entries that fail the
// rule are skipped without a message; reading stops once `limit` entries have
// been accepted. The caller sorts the result and removes duplicates.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vorlane/engine/json.hpp"

namespace vorlane::engine {

// How many breaks of each kind the page-setup command keeps.
inline constexpr std::size_t kPageBreakLimit = 1026;

// 0-based rows before which a page breaks. Entries: whole JSON numbers, or
// texts of decimal digits (optional leading "+", trimmed), naming rows
// 2 to 1,048,576; anything else, a list that is no array included, adds nothing.
std::vector<std::uint32_t> row_break_positions(const Json& list, std::size_t limit = kPageBreakLimit);

// 0-based columns before which a page breaks. Entries: whole JSON numbers
// naming columns 2 to 16,384, or column letters (trimmed, leading "$" dropped)
// from B to XFD.
std::vector<std::uint32_t> col_break_positions(const Json& list, std::size_t limit = kPageBreakLimit);

}  // namespace vorlane::engine
