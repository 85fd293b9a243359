#pragma once
// Readers that every command handler shares: typed values, the target sheet,
// cell and ranges, writable sheet access, the anchor mode, and a cell value as JSON.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"
#include "vorlane/model/drawing.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// Absent when the key is missing, the params are not an object, or the value
// has another kind than the reader accepts.
std::optional<bool> param_bool(const Json& params, std::string_view key);
// Any JSON number; a numeric text is absent.
std::optional<double> param_number(const Json& params, std::string_view key);
// Borrowed, untrimmed.
std::optional<std::string_view> param_str(const Json& params, std::string_view key);
// Only a non-negative integer (not 2.0, not 1e3); above 4294967295 saturates.
std::optional<std::uint32_t> param_u32(const Json& params, std::string_view key);

struct SheetPrefixSplit {
  std::optional<std::string> sheet;  // unquoted; may be empty ("!A1")
  std::string_view reference;
};
SheetPrefixSplit split_sheet_prefix(std::string_view text);

std::expected<std::uint64_t, CommandError> resolve_sheet_param(const Session& session, const Json& params);
std::expected<std::optional<core::CellRef>, CommandError> resolve_cell_param(const Session& session,
                                                                             const Json& params,
                                                                             std::string_view key,
                                                                             std::uint64_t sheet);
std::expected<std::optional<core::CellRef>, CommandError> resolve_cell_param_in_active(const Session& session,
                                                                                       const Json& params,
                                                                                       std::string_view key);
std::expected<std::vector<core::RangeRef>, CommandError> resolve_range_param(const Session& session,
                                                                             const Json& params);

// Writable access to a sheet of a working workbook, copied first when shared.
std::expected<std::reference_wrapper<model::Sheet>, CommandError> sheet_mut_or_error(model::Workbook& wb,
                                                                                     std::uint64_t sheet);

std::optional<model::AnchorMode> parse_anchor_mode(const Json& params);

Json value_to_json(const core::Value& v);

// The sheet whose name equals `name` ignoring ASCII case (same length, nothing trimmed).
std::optional<std::uint64_t> find_sheet_by_name(const model::Workbook& wb, std::string_view name) noexcept;

}  // namespace vorlane::engine
