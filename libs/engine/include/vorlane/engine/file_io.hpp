#pragma once
// Files on disk and bytes handed over as text: the format a path names, the
// size-limited reader, the crash-safe writer, and the Base64 forms.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::engine {

// The largest file that is read whole: 2 GiB (exactly 2 GiB is accepted).
inline constexpr std::uint64_t kFileSizeLimit = 2'147'483'648ull;

// The file-name component of a path text (after the last "/"); empty when it ends in "/".
std::string_view path_file_name(std::string_view path) noexcept;
// The extension of a file name: the part after its last dot; none without a dot,
// when the only dot comes first, or for "..".
std::optional<std::string_view> file_name_extension(std::string_view file_name) noexcept;
// The file-name component without its last extension; "Book" when there is none
// or it is not valid UTF-8.
std::string file_stem_or_book(std::string_view path);

std::optional<FileFormat> format_from_extension(std::string_view path);
// The path resolved against the current directory (the file need not exist);
// none for an empty path or a result that is not valid UTF-8.
std::optional<std::string> absolute_path(std::string_view path);

// The whole file, from a regular file only. The opened handle is checked, and
// never more than the limit plus one byte is read, whatever the size claimed.
std::expected<std::string, CommandError> read_file_limited(std::string_view path);
std::expected<std::string, CommandError> read_file_limited(std::string_view path, std::uint64_t limit);

// Writes through an exclusively created temporary file beside the target, flushed
// to disk, then renamed over it: the target is either untouched or wholly replaced.
std::expected<void, CommandError> write_file_via_temp(std::string_view path, std::string_view bytes);

std::string to_base64(std::string_view bytes);
// Standard Base64, a "data:...," header dropped; white space and "=" skipped,
// leftover bits dropped. None for any other character outside the alphabet.
std::optional<std::string> decode_base64_payload(std::string_view text);

}  // namespace vorlane::engine
