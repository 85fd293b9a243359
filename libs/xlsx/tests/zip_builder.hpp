#pragma once
// Builds ZIP archives in memory for tests, including archives whose headers
// lie about sizes and archives with more entries than a plain end record holds.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane::xlsx::xtest {

inline std::string raw_deflate(std::string_view data, int level = Z_DEFAULT_COMPRESSION) {
  z_stream zs{};
  deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, data.size()) + 16, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

inline std::uint32_t crc_of(std::string_view data) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// A raw deflate stream of `mib` MiB of zero bytes, made from one independently
// compressed MiB repeated, so that even a 513 MiB stream costs milliseconds.
struct ZeroStream {
  std::string compressed;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};
inline ZeroStream zero_deflate_mib(std::uint32_t mib) {
  const std::string zeros(std::size_t{1} << 20, '\0');
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string block(deflateBound(&zs, zeros.size()) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  zs.avail_in = static_cast<uInt>(zeros.size());
  zs.next_out = reinterpret_cast<Bytef*>(block.data());
  zs.avail_out = static_cast<uInt>(block.size());
  deflate(&zs, Z_FULL_FLUSH);  // byte-aligned, no back references past this block
  block.resize(zs.total_out);
  deflateEnd(&zs);

  ZeroStream z;
  z.compressed.reserve(block.size() * mib + 2);
  const uLong one = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(zeros.data()), zeros.size());
  uLong crc = crc32(0, nullptr, 0);
  for (std::uint32_t i = 0; i < mib; ++i) {
    z.compressed += block;
    crc = crc32_combine(crc, one, static_cast<z_off_t>(zeros.size()));
  }
  z.compressed += std::string("\x03\x00", 2);  // final empty block
  z.crc = static_cast<std::uint32_t>(crc);
  z.size = std::uint64_t{mib} << 20;
  return z;
}

class ZipBuilder {
 public:
  // An entry whose data is stored (deflate false) or deflated.
  void add(std::string_view name, std::string_view data, bool deflate = true) {
    std::string packed = deflate ? raw_deflate(data) : std::string(data);
    add_raw(name, packed, deflate ? 8 : 0, crc_of(data), data.size());
  }
  // An entry with its compressed bytes, checksum and declared size given as they are.
  void add_raw(std::string_view name, std::string_view compressed, std::uint16_t method, std::uint32_t crc,
               std::uint64_t declared_size) {
    const std::uint64_t offset = body_.size();
    put32(body_, 0x04034b50);
    put16(body_, 20);
    put16(body_, 0x0800);
    put16(body_, method);
    put16(body_, 0);
    put16(body_, 0x21);
    put32(body_, crc);
    put32(body_, static_cast<std::uint32_t>(compressed.size()));
    put32(body_, static_cast<std::uint32_t>(declared_size));
    put16(body_, static_cast<std::uint16_t>(name.size()));
    put16(body_, 0);
    body_ += name;
    body_ += compressed;

    put32(central_, 0x02014b50);
    put16(central_, 20);
    put16(central_, 20);
    put16(central_, 0x0800);
    put16(central_, method);
    put16(central_, 0);
    put16(central_, 0x21);
    put32(central_, crc);
    put32(central_, static_cast<std::uint32_t>(compressed.size()));
    put32(central_, static_cast<std::uint32_t>(declared_size));
    put16(central_, static_cast<std::uint16_t>(name.size()));
    put16(central_, 0);
    put16(central_, 0);
    put16(central_, 0);
    put16(central_, 0);
    put32(central_, 0);
    put32(central_, static_cast<std::uint32_t>(offset));
    central_ += name;
    ++entries_;
  }
  void reserve(std::size_t body, std::size_t central) {
    body_.reserve(body);
    central_.reserve(central);
  }

  std::string finish() const {
    std::string out = body_;
    const std::uint64_t cd_offset = out.size();
    out += central_;
    const std::uint64_t cd_size = central_.size();
    if (entries_ > 0xFFFE) {
      const std::uint64_t z64 = out.size();
      put32(out, 0x06064b50);
      put64(out, 44);
      put16(out, 45);
      put16(out, 45);
      put32(out, 0);
      put32(out, 0);
      put64(out, entries_);
      put64(out, entries_);
      put64(out, cd_size);
      put64(out, cd_offset);
      put32(out, 0x07064b50);
      put32(out, 0);
      put64(out, z64);
      put32(out, 1);
    }
    const std::uint16_t count = entries_ > 0xFFFE ? 0xFFFF : static_cast<std::uint16_t>(entries_);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, static_cast<std::uint32_t>(cd_size));
    put32(out, static_cast<std::uint32_t>(cd_offset));
    put16(out, 0);
    return out;
  }

 private:
  static void put16(std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
  }
  static void put32(std::string& s, std::uint32_t v) {
    put16(s, std::uint16_t(v & 0xFFFF));
    put16(s, std::uint16_t(v >> 16));
  }
  static void put64(std::string& s, std::uint64_t v) {
    put32(s, std::uint32_t(v & 0xFFFFFFFF));
    put32(s, std::uint32_t(v >> 32));
  }
  std::string body_;
  std::string central_;
  std::uint64_t entries_ = 0;
};

}  // namespace vorlane::xlsx::xtest
