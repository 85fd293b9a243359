#include "vorlane/core/digest.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/random.h>

namespace vorlane::core::digest {

namespace {

const EVP_MD* md_of(Algorithm a) {
  switch (a) {
    case Algorithm::Sha1: return EVP_sha1();
    case Algorithm::Sha256: return EVP_sha256();
    case Algorithm::Sha384: return EVP_sha384();
    case Algorithm::Sha512: return EVP_sha512();
  }
  return EVP_sha256();
}

}  // namespace

std::size_t digest_size(Algorithm a) noexcept {
  switch (a) {
    case Algorithm::Sha1: return 20;
    case Algorithm::Sha256: return 32;
    case Algorithm::Sha384: return 48;
    case Algorithm::Sha512: return 64;
  }
  return 32;
}

std::vector<std::uint8_t> hash2(Algorithm a, std::span<const std::uint8_t> first,
                                std::span<const std::uint8_t> second) {
  std::vector<std::uint8_t> out(digest_size(a));
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned int len = 0;
  EVP_DigestInit_ex(ctx, md_of(a), nullptr);
  if (!first.empty()) EVP_DigestUpdate(ctx, first.data(), first.size());
  if (!second.empty()) EVP_DigestUpdate(ctx, second.data(), second.size());
  EVP_DigestFinal_ex(ctx, out.data(), &len);
  EVP_MD_CTX_free(ctx);
  out.resize(len);
  return out;
}

std::vector<std::uint8_t> hash(Algorithm a, std::span<const std::uint8_t> data) {
  return hash2(a, data, {});
}

std::vector<std::uint8_t> hash(Algorithm a, std::string_view data) {
  return hash2(a, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), {});
}

std::vector<std::uint8_t> sha1(std::span<const std::uint8_t> d) { return hash(Algorithm::Sha1, d); }
std::vector<std::uint8_t> sha256(std::span<const std::uint8_t> d) { return hash(Algorithm::Sha256, d); }
std::vector<std::uint8_t> sha384(std::span<const std::uint8_t> d) { return hash(Algorithm::Sha384, d); }
std::vector<std::uint8_t> sha512(std::span<const std::uint8_t> d) { return hash(Algorithm::Sha512, d); }

bool os_random(std::span<std::uint8_t> out) noexcept {
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
    if (n <= 0) return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace vorlane::core::digest
