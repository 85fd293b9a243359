#pragma once
// Pictures placed in cells, kept in a package as rich values: the metadata
// part maps a cell's value-metadata index to a rich value, whose local-image
// structure names a media part. PNG and JPEG only, within fixed size limits.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "vorlane/model/objects.hpp"
#include "vorlane/xlsx/error.hpp"
#include "vorlane/xlsx/import_warnings.hpp"
#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/package_writer.hpp"

namespace vorlane::xlsx {

inline constexpr std::uint64_t kMaxCellPicturePartBytes = std::uint64_t{16} << 20;  // any part read, one image written
inline constexpr std::uint64_t kMaxCellPictureTotalBytes = std::uint64_t{128} << 20;
inline constexpr std::uint32_t kMaxCellPictureSide = 8192;
inline constexpr std::uint64_t kMaxCellPictureArea = 16'000'000;
inline constexpr std::size_t kMaxCellPictureRecords = 100'000;

struct SniffedPicture {
  std::string_view mime;       // "image/png" or "image/jpeg"
  std::string_view extension;  // "png" or "jpeg"
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The type and size of a PNG or JPEG image within the limits; none otherwise.
std::optional<SniffedPicture> sniff_cell_picture(std::string_view bytes) noexcept;

// One entry per value-metadata record: entry n - 1 serves the cells with
// vm = n; an empty handle where the picture could not be read. Problems that
// leave the cells their stored values become warnings.
XlsxResult<std::vector<model::CellPictureRc>> read_cell_pictures(Package& pkg, ImportWarnings& warnings,
                                                                 const std::vector<Relationship>& workbook_rels);

// Writes the rich-value, media and metadata parts for the pictures met while
// the cells were written (the writer's list, emptied), with their relationships.
XlsxResult<void> write_cell_pictures(PackageWriter& w, std::vector<Relationship>& workbook_rels);

}  // namespace vorlane::xlsx
