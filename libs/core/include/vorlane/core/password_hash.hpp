#pragma once
// Protection password hashes: the 16-bit legacy hash and the iterated, salted SHA-2 form.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane::core {

struct IteratedPasswordHash {
  std::string algorithm;  // digest name as stored ("SHA-512")
  std::string hash;       // base64 of the final digest
  std::string salt;       // base64 of the salt bytes
  std::uint32_t spin_count = 0;
  friend bool operator==(const IteratedPasswordHash&, const IteratedPasswordHash&) = default;
};

struct LegacyPasswordHash {
  std::uint16_t value = 0;
  friend bool operator==(const LegacyPasswordHash&, const LegacyPasswordHash&) = default;
};

using PasswordHash = std::variant<IteratedPasswordHash, LegacyPasswordHash>;

}  // namespace vorlane::core
