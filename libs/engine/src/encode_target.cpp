#include "vorlane/engine/encode_target.hpp"

#include <optional>

#include "vorlane/engine/file_io.hpp"
#include "vorlane/engine/file_save.hpp"
#include "vorlane/xlsx/relink.hpp"

namespace vorlane::engine {

std::expected<std::string, CommandError> encode_for_path(const model::Workbook& wb, std::string_view path) {
  std::optional<model::Workbook> relinked;
  if (const auto abs = absolute_path(path)) relinked = xlsx::rewrite_external_link_paths(wb, *abs);
  return encode_by_extension(relinked ? *relinked : wb, path);
}

}  // namespace vorlane::engine
