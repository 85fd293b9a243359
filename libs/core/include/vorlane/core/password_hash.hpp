#pragma once
// Protection password hashes: the 16-bit legacy hash and the iterated, salted SHA-2 form.
#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vorlane/core/digest.hpp"
#include "vorlane/core/result.hpp"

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

// A stored hash asking for more rounds than this is refused rather than computed.
inline constexpr std::uint32_t kMaxPasswordSpinCount = 10'000'000;
inline constexpr std::uint32_t kNewPasswordSpinCount = 100'000;
inline constexpr std::string_view kNewPasswordAlgorithm = "SHA-512";
inline constexpr std::size_t kPasswordSaltSize = 16;

using PasswordSalt = std::array<std::uint8_t, kPasswordSaltSize>;

// true when the password matches, false when it does not; an error when the stored
// hash cannot be checked (damaged, too many rounds, unsupported digest).
Result<bool, Error> verify_protection_password(const PasswordHash& stored, std::string_view password);

// An iterated SHA-512 hash of 100,000 rounds with the given salt.
PasswordHash make_password_hash(std::string_view password, std::span<const std::uint8_t> salt);

// The first 16 bytes of the SHA-512 digest of the bytes.
PasswordSalt password_salt_from_text(std::span<const std::uint8_t> bytes);
PasswordSalt password_salt_from_text(std::string_view bytes);

// digest(salt + password as UTF-16LE), then spin_count rounds of digest(H + round as 4 bytes LE).
std::vector<std::uint8_t> iterated_password_digest(digest::Algorithm algorithm, std::string_view password,
                                                   std::span<const std::uint8_t> salt, std::uint32_t spin_count);

std::uint16_t legacy_password_hash(std::string_view password);

// A fresh hash for a password being set on a protected object (`name`: the sheet's
// name, "workbook", or a sheet name followed by an edit range's title). Every call
// gets its own salt.
PasswordHash hash_new_password(std::uint64_t document_id, std::string_view name, std::string_view password);

}  // namespace vorlane::core
