#pragma once
// Sparklines in the Excel 2010 extension of a worksheet part. Files group
// them; the model keeps each one with its group's settings, and each is
// written back as a group of its own.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vorlane/model/sheet.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

// Appends one record per placeable `sparkline` of each `sparklineGroup`.
void read_sparkline_groups(const XmlElement& groups, std::span<const std::uint32_t> palette,
                           std::vector<model::Sparkline>& out);

// The sparkline `ext` element, or nothing for a sheet without sparklines.
void write_sparkline_groups(std::string& out, const model::Sheet& sheet);

}  // namespace vorlane::xlsx
