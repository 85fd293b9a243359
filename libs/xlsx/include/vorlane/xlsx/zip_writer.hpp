#pragma once
// The ZIP container of a written package: parts are deflated as they are
// produced and the archive is laid out once, in the order the caller gives.
// Every entry carries the same options, so equal workbooks give equal bytes:
// Deflate at level 6, the time 1980-01-01 00:00:00, Unix mode 0644, and ZIP64
// fields only where a size or offset does not fit in 32 bits.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "vorlane/xlsx/package_writer.hpp"

namespace vorlane::xlsx {

// Deflates one part piece by piece, so a large part never exists twice.
class PartDeflater {
 public:
  explicit PartDeflater(std::string path);
  PartDeflater(PartDeflater&&) noexcept;
  PartDeflater& operator=(PartDeflater&&) noexcept;
  ~PartDeflater();

  void append(std::string_view bytes);
  // The finished part; the deflater is spent afterwards.
  PackagePart finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The part compressed in one go.
PackagePart deflate_part(std::string path, std::string_view bytes);

// The archive bytes with the entries in the order given. The entries' data is
// released as it is copied, so the parts and the archive are not held together.
std::string write_zip_archive(std::span<PackagePart> entries);

}  // namespace vorlane::xlsx
