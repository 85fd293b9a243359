#include "vorlane/xlsx/cell_metadata.hpp"

#include "vorlane/core/utf8.hpp"

namespace vorlane::xlsx {

namespace {

std::optional<std::uint32_t> rich_value_index_of_block(const XmlElement& bk) {
  const XmlElement* ext_list = xml_child(bk, "extLst");
  if (!ext_list) return std::nullopt;
  for (const XmlElement& ext : ext_list->children) {
    if (ext.name != "ext") continue;
    auto uri = xml_attr(ext, "uri");
    if (!uri || !core::utf8::eq_ignore_ascii_case(*uri, kRichValueExtUri)) continue;
    // The first matching extension decides, even when it holds no reference.
    const XmlElement* rvb = xml_child(ext, "rvb");
    if (!rvb) return std::nullopt;
    return xml_attr_u32(*rvb, "i");
  }
  return std::nullopt;
}

model::CellPictureRc picture_of_block(const XmlElement& bk, std::uint32_t rich_value_type,
                                      std::span<const std::optional<std::uint32_t>> indexes,
                                      std::span<const model::CellPictureRc> pictures) {
  for (const XmlElement& rc : bk.children) {
    if (rc.name != "rc") continue;
    auto t = xml_attr_u32(rc, "t");
    if (!t || *t != rich_value_type) continue;
    // The first record of the rich-value type decides.
    auto v = xml_attr_u32(rc, "v");
    if (!v || *v >= indexes.size() || !indexes[*v]) return {};
    const std::uint32_t slot = *indexes[*v];
    if (slot >= pictures.size()) return {};
    return pictures[slot];
  }
  return {};
}

}  // namespace

std::vector<std::optional<std::uint32_t>> rich_value_indexes_of_future_metadata(std::span<const XmlElement> blocks) {
  std::vector<std::optional<std::uint32_t>> out;
  out.reserve(blocks.size());
  for (const XmlElement& bk : blocks) out.push_back(rich_value_index_of_block(bk));
  return out;
}

std::vector<model::CellPictureRc> pictures_of_value_metadata(
    std::span<const XmlElement> blocks, std::uint32_t rich_value_type,
    std::span<const std::optional<std::uint32_t>> rich_value_indexes, std::span<const model::CellPictureRc> pictures) {
  std::vector<model::CellPictureRc> out;
  out.reserve(blocks.size());
  for (const XmlElement& bk : blocks)
    out.push_back(picture_of_block(bk, rich_value_type, rich_value_indexes, pictures));
  return out;
}

}  // namespace vorlane::xlsx
