#pragma once
// The state one XLSX read shares between its part readers, and the two
// operations every part reader uses: finding a relationship, and reading a part
// with the warnings a missing or damaged part gives.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/value.hpp"
#include "vorlane/model/objects.hpp"
#include "vorlane/model/style.hpp"
#include "vorlane/xlsx/import_warnings.hpp"
#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/style_read.hpp"

namespace vorlane::xlsx {

struct XlsxReadContext {
  ImportWarnings warnings;
  std::vector<core::SharedText> shared_strings;   // in part order; cells share these texts
  std::vector<model::StyleId> style_ids;          // per `cellXfs` index
  std::vector<model::Style> dxfs;                 // differential formats, per `dxfId`
  IndexedPalette palette = default_indexed_palette();
  NumberFormatMap number_formats;                 // the styles part's own codes
  model::StyleTable styles = model::style_table_default();
  std::vector<model::CellPictureRc> cell_pictures;  // per value-metadata index - 1; an empty handle: no picture
  Package* package = nullptr;
  std::map<std::string, std::string> persons;     // person id -> display name
  bool date1904 = false;
  std::uint32_t object_counter = 1;

  // Takes the counter's value as an id; the counter stops at the largest id.
  std::uint32_t take_object_id() noexcept {
    const std::uint32_t id = object_counter;
    if (object_counter != 0xFFFFFFFFu) ++object_counter;
    return id;
  }
};

// The part parsed as XML. A missing part warns "missing part {}", a damaged one
// "skipped {}: {}", and both give none; only a too-large failure is returned.
XlsxResult<std::optional<XmlElement>> part_or_warn_missing(XlsxReadContext& ctx, std::string_view part);

const Relationship* find_relationship_by_type(const std::vector<Relationship>& rels, std::string_view short_type);
const Relationship* find_relationship_by_id(const std::vector<Relationship>& rels, std::string_view id);

}  // namespace vorlane::xlsx
