#pragma once
// The bytes of a workbook written to a given path, without touching any document.
#include <expected>
#include <string>
#include <string_view>

#include "vorlane/engine/command.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// The format comes from the path's extension. Kept links to other workbooks are
// re-pointed as seen from the path's absolute location, on a copy.
std::expected<std::string, CommandError> encode_for_path(const model::Workbook& wb, std::string_view path);

}  // namespace vorlane::engine
