#pragma once
// Links to other workbooks kept from an opened file are relative to that
// file's folder; saving elsewhere rewrites them so they name the same files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/workbook.hpp"

namespace vorlane::xlsx {

// A file-system path split into its prefix (drive, server and share, or the
// root, with the root separator when there is one) and its components, "."
// left out and ".." removing the component before it.
struct ParsedPath {
  std::string prefix;
  std::vector<std::string> components;
  bool absolute = false;
};
ParsedPath parse_file_path(std::string_view path);

// A copy of the workbook whose kept external-link targets point at the same
// files from `save_path` (absolute), or none when no target needs rewriting.
// Sheets stay shared with the original; only the kept parts are copied.
std::optional<model::Workbook> rewrite_external_link_paths(const model::Workbook& wb, std::string_view save_path);

}  // namespace vorlane::xlsx
