#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding) for byte data kept as text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::core {

std::string base64_encode(std::span<const std::uint8_t> bytes);
std::string base64_encode(std::string_view bytes);
// Lenient: white space (not vertical tab) and "=" are skipped wherever they stand,
// and leftover bits at the end are dropped. None for any other character outside
// the alphabet.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace vorlane::core
