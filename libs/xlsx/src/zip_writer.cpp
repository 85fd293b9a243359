#include "vorlane/xlsx/zip_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace vorlane::xlsx {

namespace {

constexpr int kLevel = 6;
constexpr std::size_t kChunk = std::size_t{1} << 16;
constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;
// MS-DOS date of 1980-01-01 (year 0, month 1, day 1) at 00:00:00.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint16_t kDosTime = 0;
// Regular file, rw-r--r--, in the high half of the external attributes.
constexpr std::uint32_t kUnixMode = 0100644u << 16;
constexpr std::uint16_t kMadeByUnix = 3 << 8;

void put16(std::string& out, std::uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

std::uint32_t crc_update(std::uint32_t crc, std::string_view bytes) {
  return std::uint32_t(crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

bool needs_utf8_flag(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

struct PartDeflater::State {
  z_stream zs{};
  PackagePart part;
  bool open = false;

  void pump(int flush) {
    char buf[kChunk];
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buf);
      zs.avail_out = static_cast<uInt>(sizeof buf);
      const int rc = deflate(&zs, flush);
      if (rc == Z_STREAM_ERROR) throw std::bad_alloc();
      part.deflated.append(buf, sizeof buf - zs.avail_out);
    } while (zs.avail_out == 0 || (flush == Z_FINISH && zs.avail_in != 0));
  }
  ~State() {
    if (open) deflateEnd(&zs);
  }
};

PartDeflater::PartDeflater(std::string path) : state_(std::make_unique<State>()) {
  state_->part.path = std::move(path);
  state_->part.crc32 = std::uint32_t(crc32_z(0, nullptr, 0));
  // Raw Deflate (negative window bits): the ZIP entry supplies the framing.
  if (deflateInit2(&state_->zs, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  state_->open = true;
}

PartDeflater::PartDeflater(PartDeflater&&) noexcept = default;
PartDeflater& PartDeflater::operator=(PartDeflater&&) noexcept = default;
PartDeflater::~PartDeflater() = default;

void PartDeflater::append(std::string_view bytes) {
  State& s = *state_;
  s.part.size += bytes.size();
  s.part.crc32 = crc_update(s.part.crc32, bytes);
  while (!bytes.empty()) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
    s.zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.zs.avail_in = static_cast<uInt>(n);
    s.pump(Z_NO_FLUSH);
    bytes.remove_prefix(n);
  }
}

PackagePart PartDeflater::finish() {
  State& s = *state_;
  s.zs.next_in = nullptr;
  s.zs.avail_in = 0;
  int rc;
  do {
    char buf[kChunk];
    s.zs.next_out = reinterpret_cast<Bytef*>(buf);
    s.zs.avail_out = static_cast<uInt>(sizeof buf);
    rc = deflate(&s.zs, Z_FINISH);
    if (rc == Z_STREAM_ERROR) throw std::bad_alloc();
    s.part.deflated.append(buf, sizeof buf - s.zs.avail_out);
  } while (rc != Z_STREAM_END);
  PackagePart out = std::move(s.part);
  out.deflated.shrink_to_fit();
  state_.reset();
  return out;
}

PackagePart deflate_part(std::string path, std::string_view bytes) {
  PartDeflater d(std::move(path));
  d.append(bytes);
  return d.finish();
}

std::string write_zip_archive(std::span<PackagePart> entries) {
  struct Placed {
    std::uint64_t offset;
    std::uint64_t csize;
    bool zip64_sizes;
  };
  std::vector<Placed> placed;
  placed.reserve(entries.size());

  std::uint64_t total = 98;
  for (const auto& e : entries) total += 2 * (e.path.size() + 86) + e.deflated.size();
  std::string out;
  out.reserve(total);

  for (auto& e : entries) {
    const std::uint64_t csize = e.deflated.size();
    const bool zip64 = e.size >= kMax32 || csize >= kMax32;
    placed.push_back({out.size(), csize, zip64});
    put32(out, 0x04034b50);
    put16(out, zip64 ? 45 : 20);
    put16(out, needs_utf8_flag(e.path) ? 0x0800 : 0);
    put16(out, 8);  // Deflate
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, e.crc32);
    put32(out, zip64 ? std::uint32_t(kMax32) : std::uint32_t(csize));
    put32(out, zip64 ? std::uint32_t(kMax32) : std::uint32_t(e.size));
    put16(out, std::uint16_t(e.path.size()));
    put16(out, zip64 ? 20 : 0);
    out.append(e.path);
    if (zip64) {
      put16(out, 0x0001);
      put16(out, 16);
      put64(out, e.size);
      put64(out, csize);
    }
    out.append(e.deflated);
    // The compressed bytes now live in the archive only.
    std::string().swap(e.deflated);
  }

  const std::uint64_t cd_offset = out.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    const Placed& p = placed[i];
    const bool big_offset = p.offset >= kMax32;
    const auto extra = std::uint16_t((p.zip64_sizes ? 16 : 0) + (big_offset ? 8 : 0));
    const bool zip64 = extra != 0;
    put32(out, 0x02014b50);
    put16(out, std::uint16_t(kMadeByUnix | (zip64 ? 45 : 20)));
    put16(out, zip64 ? 45 : 20);
    put16(out, needs_utf8_flag(e.path) ? 0x0800 : 0);
    put16(out, 8);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, e.crc32);
    put32(out, p.zip64_sizes ? std::uint32_t(kMax32) : std::uint32_t(p.csize));
    put32(out, p.zip64_sizes ? std::uint32_t(kMax32) : std::uint32_t(e.size));
    put16(out, std::uint16_t(e.path.size()));
    put16(out, zip64 ? std::uint16_t(extra + 4) : 0);
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, kUnixMode);
    put32(out, big_offset ? std::uint32_t(kMax32) : std::uint32_t(p.offset));
    out.append(e.path);
    if (zip64) {
      put16(out, 0x0001);
      put16(out, extra);
      if (p.zip64_sizes) {
        put64(out, e.size);
        put64(out, p.csize);
      }
      if (big_offset) put64(out, p.offset);
    }
  }
  const std::uint64_t cd_size = out.size() - cd_offset;
  const std::uint64_t count = entries.size();

  const bool zip64_end = count >= 0xFFFF || cd_offset >= kMax32 || cd_size >= kMax32;
  if (zip64_end) {
    const std::uint64_t record = out.size();
    put32(out, 0x06064b50);
    put64(out, 44);  // size of the rest of this record
    put16(out, std::uint16_t(kMadeByUnix | 45));
    put16(out, 45);
    put32(out, 0);  // this disk
    put32(out, 0);  // disk of the directory
    put64(out, count);
    put64(out, count);
    put64(out, cd_size);
    put64(out, cd_offset);
    put32(out, 0x07064b50);  // locator
    put32(out, 0);
    put64(out, record);
    put32(out, 1);  // disks in all
  }
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, zip64_end ? 0xFFFF : std::uint16_t(count));
  put16(out, zip64_end ? 0xFFFF : std::uint16_t(count));
  put32(out, zip64_end ? std::uint32_t(kMax32) : std::uint32_t(cd_size));
  put32(out, zip64_end ? std::uint32_t(kMax32) : std::uint32_t(cd_offset));
  put16(out, 0);  // comment
  return out;
}

}  // namespace vorlane::xlsx
