#pragma once
// A workbook to the bytes of one save format; nothing is written here.
#include <expected>
#include <string>
#include <string_view>

#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// The path serves only the XLSX package kind (.xlsm, .xltx, .xltm).
std::expected<std::string, CommandError> encode_workbook(const model::Workbook& wb, std::string_view path,
                                                         FileFormat format);
// The format the path's extension names; an extension that names none is refused.
std::expected<std::string, CommandError> encode_by_extension(const model::Workbook& wb, std::string_view path);

}  // namespace vorlane::engine
