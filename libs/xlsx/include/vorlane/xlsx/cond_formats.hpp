#pragma once
// Conditional formats in worksheet parts, both directions: the
// `conditionalFormatting` elements, and the Excel 2010 extension that carries
// the solid fill of data bars. Reading and writing share the name tables.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/model/objects.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/xlsx/import_warnings.hpp"
#include "vorlane/xlsx/styles_write.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

// ---------------------------------------------------------------- names

// "between", "greaterThan"...; shared with data validation.
std::string_view compare_op_name(model::CompareOp op) noexcept;
// An unknown or missing name reads as Between.
model::CompareOp parse_compare_op(std::optional<std::string_view> name) noexcept;
// The icon count of a set named like "4Arrows": 3 to 5.
std::size_t icon_set_size(std::string_view set) noexcept;
// The formula a time-period rule is evaluated with, for the reference cell `ref` ("B3").
std::string time_period_formula(std::string_view period, std::string_view ref);
// "{00000000-0000-0000-0000-000000000012}" for priority 12: pairs a data bar
// with its extension entry.
std::string data_bar_id(std::uint32_t priority);

// ---------------------------------------------------------------- reading

// Rules whose extension entry is still to come: (extension id, position in the
// sheet's list). One per sheet.
using X14Pairing = std::vector<std::pair<std::string, std::size_t>>;

model::CfValueKind read_cfvo(const XmlElement& cfvo);
// One threshold per `cfvo` child; the Excel 2010 form gives its value in an `f` child.
std::vector<model::CfValueKind> read_cfvo_list(const XmlElement& e);
// Thresholds paired with the `color` children of a colour scale, as many as the shorter list.
std::vector<model::CfColorStop> pair_threshold_colors(std::span<const model::CfValueKind> thresholds,
                                                      const XmlElement& color_scale,
                                                      std::span<const std::uint32_t> palette);

// Appends one record per readable `cfRule` of a `conditionalFormatting` element.
void read_conditional_formatting(const XmlElement& e, std::span<const model::Style> dxfs,
                                 std::span<const std::uint32_t> palette, ImportWarnings& warnings,
                                 std::vector<model::CondFormat>& out, X14Pairing& pairing);
// Applies the extension's `conditionalFormattings` to the rules read before:
// only the solid fill of data bars is taken; anything else warns once.
void merge_x14_conditional_formats(const XmlElement& formattings, const X14Pairing& pairing,
                                   std::vector<model::CondFormat>& list, ImportWarnings& warnings);

// ---------------------------------------------------------------- writing

// The priority each record is written with: its 1-based rank by stored
// priority, ties kept in list order. Records without ranges take a rank too.
std::vector<std::uint32_t> cond_format_output_priorities(std::span<const model::CondFormat> formats);
// One `cfRule`; formatting rules register their style in `dxfs`.
void write_conditional_format(std::string& out, const model::CondFormat& cf, std::uint32_t priority, DxfList& dxfs);
// One `formula` element holding the text in its stored form.
void write_rule_formula(std::string& out, std::string_view formula);
// The sheet's `conditionalFormatting` elements, in list order.
void write_conditional_formattings(std::string& out, const model::Sheet& sheet, DxfList& dxfs);
// The extension entry of the solid data bars, or nothing.
void write_x14_conditional_formats(std::string& out, const model::Sheet& sheet);
bool has_x14_conditional_formats(const model::Sheet& sheet) noexcept;

}  // namespace vorlane::xlsx
