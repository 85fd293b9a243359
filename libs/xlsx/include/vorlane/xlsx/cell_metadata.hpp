#pragma once
// From the cell-metadata part to the pictures that cells show: each future-
// metadata block names a rich value, and each value-metadata block points at
// one of those blocks.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorlane/model/objects.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

// The `uri` of the extension that carries a rich-value block reference.
inline constexpr std::string_view kRichValueExtUri = "{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}";

// The rich-value index of each `bk` of the "XLRICHVALUE" future metadata, in
// order; none where a block names no rich value.
std::vector<std::optional<std::uint32_t>> rich_value_indexes_of_future_metadata(std::span<const XmlElement> blocks);

// The picture of each `bk` of the value metadata, in order (shared, not
// copied); an empty handle where the block leads to no picture.
// `rich_value_type`: the 1-based position of the "XLRICHVALUE" metadata type.
// `pictures`: one slot per rich value, empty where no picture could be built.
std::vector<model::CellPictureRc> pictures_of_value_metadata(
    std::span<const XmlElement> blocks, std::uint32_t rich_value_type,
    std::span<const std::optional<std::uint32_t>> rich_value_indexes, std::span<const model::CellPictureRc> pictures);

}  // namespace vorlane::xlsx
