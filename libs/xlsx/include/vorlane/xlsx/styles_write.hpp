#pragma once
// The styles part as written: fonts, fills, borders and number formats
// numbered in order of first sight, one cell format per style of the
// workbook's style table (so a cell's style id is its `s` attribute), the
// named cell styles and the differential formats that the sheets registered.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorlane/model/style.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/first_seen.hpp"

namespace vorlane::xlsx {

struct FontHash {
  std::uint64_t operator()(const model::Font& f) const noexcept;
};
struct FillHash {
  std::uint64_t operator()(const model::Fill& f) const noexcept;
};
struct BordersHash {
  std::uint64_t operator()(const model::Borders& b) const noexcept;
};
struct StyleHash {
  std::uint64_t operator()(const model::Style& s) const noexcept { return model::style_hash(s); }
};

using FontTable = FirstSeenList<model::Font, FontHash>;
using FillTable = FirstSeenList<model::Fill, FillHash>;
using BorderTable = FirstSeenList<model::Borders, BordersHash>;

// The position of an equal entry, or of a copy appended at the end.
inline std::uint32_t font_index(FontTable& t, const model::Font& f) { return t.intern(f); }
inline std::uint32_t fill_index(FillTable& t, const model::Fill& f) { return t.intern(f); }
inline std::uint32_t border_index(BorderTable& t, const model::Borders& b) { return t.intern(b); }

// The custom number formats of one styles part: ids 164, 165, ... in order of
// first registration.
class NumberFormatRegistry {
 public:
  static constexpr std::uint32_t kFirstCustomId = 164;

  // (numFmtId, code) in registration order.
  const std::vector<std::pair<std::uint32_t, std::string>>& custom() const noexcept { return custom_; }
  // The id of a registered custom code; built-in codes are never registered.
  std::optional<std::uint32_t> find(std::string_view code) const;

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  friend std::uint32_t number_format_id(NumberFormatRegistry& r, std::string_view code);
  std::vector<std::pair<std::uint32_t, std::string>> custom_;
  std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> ids_;
};

// The numFmtId of a code: its built-in id (never 5-8), else its registered
// custom id, else a new custom id.
std::uint32_t number_format_id(NumberFormatRegistry& r, std::string_view code);

// The differential formats of one save, registered while the sheets are
// written; a record's position is its dxfId.
using DxfList = FirstSeenList<model::Style, StyleHash>;

// The dxfId of an equal record, or of a copy appended at the end.
inline std::uint32_t dxf_index(DxfList& list, const model::Style& s) { return list.intern(s); }

// One `dxf` element: what differs from the default style, protection never.
// Registers a non-General number format in `formats`.
void append_dxf(std::string& out, const model::Style& s, NumberFormatRegistry& formats);

// The number-format code that marks check-box cells.
inline constexpr std::string_view kCheckboxFormat = "checkbox";

struct StylesPart {
  std::string xml;                     // "xl/styles.xml"
  NumberFormatRegistry number_formats;  // what the pivot tables' number formats refer to
};

// The styles part for the workbook, its differential formats and the number
// formats that the pivot tables need besides the cells' own.
StylesPart write_styles(const model::Workbook& wb, const DxfList& dxfs, std::span<const std::string> extra_codes);

}  // namespace vorlane::xlsx
