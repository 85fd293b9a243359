#pragma once
// Byte-to-text decoding shared by the XML reader and the delimited-text import.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::xlsx::detail {

// Where a text stops being valid UTF-8: the bytes before `valid_up_to` are
// valid; `error_len` is the length of the invalid sequence there, or none when
// the text ends in the middle of a sequence.
struct Utf8Fault {
  std::size_t valid_up_to = 0;
  std::optional<std::size_t> error_len;
};
std::optional<Utf8Fault> check_utf8(std::string_view s) noexcept;

// Appends the text with each invalid sequence (maximal subpart) as U+FFFD.
void append_utf8_lossy(std::string& out, std::string_view s);

// Appends UTF-16 code units as UTF-8: an odd last byte is ignored, an unpaired
// surrogate becomes U+FFFD.
void append_utf16(std::string& out, std::string_view bytes, bool big_endian);

// Appends single-byte Windows-1252 text as UTF-8 (the five undefined bytes
// become the C1 controls of the same number).
void append_windows_1252(std::string& out, std::string_view bytes);

}  // namespace vorlane::xlsx::detail
