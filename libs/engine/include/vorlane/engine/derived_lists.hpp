#pragma once
// Small lists derived from another by a fixed rule: the order in which bands of
// rows or columns are deleted, and the short forms of month and weekday names.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::engine {

// An inclusive band of line indices, first <= last.
using LineBand = std::pair<std::uint32_t, std::uint32_t>;

// From bands already normalised, sorted ascending and merged: (first, count)
// pairs, the highest band first, so deleting one never moves the ones still to go.
std::vector<std::pair<std::uint32_t, std::uint32_t>> delete_bands_highest_first(std::span<const LineBand> bands);

// The first three bytes of each name ("January" gives "Jan"); a name of three
// bytes or fewer, or one whose fourth byte continues a character, stays whole.
std::vector<std::string> name_abbreviations(std::span<const std::string> names);

}  // namespace vorlane::engine
