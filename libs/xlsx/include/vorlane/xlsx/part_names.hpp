#pragma once
// Package part names: the lookup key that makes part lookup tolerant of case,
// backslashes and leading slashes, and the resolution of relationship targets.
#include <string>
#include <string_view>
#include <utility>

namespace vorlane::xlsx {

// "\" becomes "/", leading "/" are removed, ASCII letters are lower-cased.
std::string part_name_key(std::string_view name);

// (directory, file name) after leading "/" are removed; a name without "/" has
// an empty directory.
std::pair<std::string_view, std::string_view> split_part_path(std::string_view name);

// The part name that `target` denotes when read from a part in `directory`;
// never begins with "/", never climbs above the package root, keeps letter case.
std::string resolve_part_target(std::string_view directory, std::string_view target);

}  // namespace vorlane::xlsx
