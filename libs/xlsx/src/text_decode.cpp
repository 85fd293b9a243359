#include "text_decode.hpp"

#include <array>
#include <cstdint>

#include "vorlane/core/utf8.hpp"

namespace vorlane::xlsx::detail {

namespace {

constexpr bool is_cont(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

}  // namespace

std::optional<Utf8Fault> check_utf8(std::string_view s) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    // ASCII runs dominate: skip them eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t w;
      __builtin_memcpy(&w, p + i, 8);
      if (w & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    auto fault = [&](std::optional<std::size_t> len) { return Utf8Fault{i, len}; };
    if (b >= 0xC2 && b <= 0xDF) {
      if (i + 1 >= n) return fault(std::nullopt);
      if (!is_cont(p[i + 1])) return fault(1);
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if (i + 1 >= n) return fault(std::nullopt);
      unsigned char c = p[i + 1];
      bool ok = b == 0xE0 ? (c >= 0xA0 && c <= 0xBF) : b == 0xED ? (c >= 0x80 && c <= 0x9F) : is_cont(c);
      if (!ok) return fault(1);
      if (i + 2 >= n) return fault(std::nullopt);
      if (!is_cont(p[i + 2])) return fault(2);
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (i + 1 >= n) return fault(std::nullopt);
      unsigned char c = p[i + 1];
      bool ok = b == 0xF0 ? (c >= 0x90 && c <= 0xBF) : b == 0xF4 ? (c >= 0x80 && c <= 0x8F) : is_cont(c);
      if (!ok) return fault(1);
      if (i + 2 >= n) return fault(std::nullopt);
      if (!is_cont(p[i + 2])) return fault(2);
      if (i + 3 >= n) return fault(std::nullopt);
      if (!is_cont(p[i + 3])) return fault(3);
      i += 4;
    } else {
      return fault(1);
    }
  }
  return std::nullopt;
}

void append_utf8_lossy(std::string& out, std::string_view s) {
  while (!s.empty()) {
    auto f = check_utf8(s);
    if (!f) {
      out.append(s);
      return;
    }
    out.append(s.substr(0, f->valid_up_to));
    core::utf8::append(out, core::utf8::kReplacement);
    if (!f->error_len) return;
    s.remove_prefix(f->valid_up_to + *f->error_len);
  }
}

void append_utf16(std::string& out, std::string_view bytes, bool big_endian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  out.reserve(out.size() + units + units / 2);
  auto unit = [&](std::size_t k) -> char32_t {
    return big_endian ? char32_t(p[2 * k] << 8 | p[2 * k + 1]) : char32_t(p[2 * k + 1] << 8 | p[2 * k]);
  };
  for (std::size_t k = 0; k < units; ++k) {
    char32_t u = unit(k);
    if (u < 0x80) {
      out.push_back(char(u));
    } else if (u >= 0xD800 && u <= 0xDBFF) {
      if (k + 1 < units) {
        char32_t v = unit(k + 1);
        if (v >= 0xDC00 && v <= 0xDFFF) {
          core::utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
          ++k;
          continue;
        }
      }
      core::utf8::append(out, core::utf8::kReplacement);
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      core::utf8::append(out, core::utf8::kReplacement);
    } else {
      core::utf8::append(out, u);
    }
  }
}

void append_windows_1252(std::string& out, std::string_view bytes) {
  // 0x80-0x9F; zero marks the bytes the code page leaves undefined.
  static constexpr std::array<char16_t, 32> kHigh{
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  out.reserve(out.size() + bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else if (b < 0xA0 && kHigh[b - 0x80] != 0) {
      core::utf8::append(out, kHigh[b - 0x80]);
    } else {
      core::utf8::append(out, b);
    }
  }
}

}  // namespace vorlane::xlsx::detail
