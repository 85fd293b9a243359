#pragma once
// Message digests (OpenSSL libcrypto) and operating-system randomness.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorlane::core::digest {

enum class Algorithm : unsigned char { Sha1, Sha256, Sha384, Sha512 };

std::size_t digest_size(Algorithm a) noexcept;
std::vector<std::uint8_t> hash(Algorithm a, std::span<const std::uint8_t> data);
std::vector<std::uint8_t> hash(Algorithm a, std::string_view data);
// Hashes the concatenation of two byte runs (the usual salted-hash step).
std::vector<std::uint8_t> hash2(Algorithm a, std::span<const std::uint8_t> first,
                                std::span<const std::uint8_t> second);

std::vector<std::uint8_t> sha1(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> sha256(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> sha384(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> sha512(std::span<const std::uint8_t> data);

// Fills `out` from the operating system's random source; false when it is unavailable.
bool os_random(std::span<std::uint8_t> out) noexcept;

}  // namespace vorlane::core::digest
