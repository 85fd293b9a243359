#include "vorlane/core/password_hash.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include <fmt/format.h>

#include "vorlane/core/base64.hpp"
#include "vorlane/core/log.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::core {

namespace {

constexpr std::uint16_t kLegacyFinal = 0xCE4B;

std::vector<std::uint16_t> utf16_units(std::string_view s) {
  std::vector<std::uint16_t> units;
  units.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    char32_t cp = utf8::decode(s, pos);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(cp));
    }
  }
  return units;
}

std::vector<std::uint8_t> utf16le_bytes(std::string_view s) {
  std::vector<std::uint8_t> out;
  for (std::uint16_t u : utf16_units(s)) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return out;
}

const EVP_MD* md_of(digest::Algorithm a) {
  switch (a) {
    case digest::Algorithm::Sha1: return EVP_sha1();
    case digest::Algorithm::Sha256: return EVP_sha256();
    case digest::Algorithm::Sha384: return EVP_sha384();
    case digest::Algorithm::Sha512: return EVP_sha512();
  }
  return EVP_sha512();
}

std::uint16_t rot15(std::uint16_t h) { return static_cast<std::uint16_t>(((h << 1) & 0x7FFF) | ((h >> 14) & 1)); }

Error damaged() { return Error{Errc::InvalidInput, "the stored password hash is damaged"}; }

}  // namespace

std::vector<std::uint8_t> iterated_password_digest(digest::Algorithm algorithm, std::string_view password,
                                                   std::span<const std::uint8_t> salt, std::uint32_t spin_count) {
  const std::vector<std::uint8_t> pw = utf16le_bytes(password);
  const std::size_t size = digest::digest_size(algorithm);
  // One context and one buffer for every round: the rounds dominate the cost.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  const EVP_MD* md = md_of(algorithm);
  std::vector<std::uint8_t> buf(size + 4);
  unsigned int len = 0;
  EVP_DigestInit_ex(ctx.get(), md, nullptr);
  EVP_DigestUpdate(ctx.get(), salt.data(), salt.size());
  EVP_DigestUpdate(ctx.get(), pw.data(), pw.size());
  EVP_DigestFinal_ex(ctx.get(), buf.data(), &len);
  for (std::uint32_t i = 0; i < spin_count; ++i) {
    buf[size] = static_cast<std::uint8_t>(i);
    buf[size + 1] = static_cast<std::uint8_t>(i >> 8);
    buf[size + 2] = static_cast<std::uint8_t>(i >> 16);
    buf[size + 3] = static_cast<std::uint8_t>(i >> 24);
    EVP_DigestInit_ex(ctx.get(), md, nullptr);
    EVP_DigestUpdate(ctx.get(), buf.data(), size + 4);
    EVP_DigestFinal_ex(ctx.get(), buf.data(), &len);
  }
  buf.resize(size);
  return buf;
}

std::uint16_t legacy_password_hash(std::string_view password) {
  const std::vector<std::uint16_t> units = utf16_units(password);
  std::uint16_t h = 0;
  for (auto it = units.rbegin(); it != units.rend(); ++it) {
    std::uint16_t c = (*it & 0xFF) != 0 ? (*it & 0xFF) : (*it >> 8);
    h = static_cast<std::uint16_t>(rot15(h) ^ c);
  }
  return static_cast<std::uint16_t>(rot15(h) ^ (units.size() & 0xFFFF) ^ kLegacyFinal);
}

Result<bool, Error> verify_protection_password(const PasswordHash& stored, std::string_view password) {
  if (const auto* legacy = std::get_if<LegacyPasswordHash>(&stored)) return legacy_password_hash(password) == legacy->value;
  const auto& it = std::get<IteratedPasswordHash>(stored);
  if (it.algorithm.empty()) return unexpected(damaged());
  if (it.spin_count > kMaxPasswordSpinCount)
    return fail(Errc::LimitExceeded, fmt::format("the password uses a spin count of {}, more than the {} allowed",
                                                 it.spin_count, kMaxPasswordSpinCount));
  auto hash = base64_decode(it.hash);
  auto salt = base64_decode(it.salt);
  if (!hash || !salt) return unexpected(damaged());
  std::string name = utf8::ascii_uppercase(it.algorithm);
  for (char& c : name)
    if (c == '_') c = '-';
  digest::Algorithm alg;
  if (name == "SHA-512") alg = digest::Algorithm::Sha512;
  else if (name == "SHA-384") alg = digest::Algorithm::Sha384;
  else if (name == "SHA-256") alg = digest::Algorithm::Sha256;
  else return fail(Errc::Unsupported, fmt::format("passwords hashed with {} aren't supported", it.algorithm));
  return iterated_password_digest(alg, password, *salt, it.spin_count) == *hash;
}

PasswordHash make_password_hash(std::string_view password, std::span<const std::uint8_t> salt) {
  auto d = iterated_password_digest(digest::Algorithm::Sha512, password, salt, kNewPasswordSpinCount);
  return IteratedPasswordHash{std::string(kNewPasswordAlgorithm), base64_encode(d), base64_encode(salt),
                              kNewPasswordSpinCount};
}

PasswordSalt password_salt_from_text(std::span<const std::uint8_t> bytes) {
  auto d = digest::sha512(bytes);
  PasswordSalt salt{};
  std::copy_n(d.begin(), salt.size(), salt.begin());
  return salt;
}

PasswordSalt password_salt_from_text(std::string_view bytes) {
  return password_salt_from_text(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

PasswordHash hash_new_password(std::uint64_t document_id, std::string_view name, std::string_view password) {
  static std::atomic<std::uint64_t> counter{0};
  const std::uint64_t n = counter.fetch_add(1, std::memory_order_relaxed);
  using namespace std::chrono;
  const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  const double serial = micros < 0 ? 25569.0 : 25569.0 + static_cast<double>(micros) / 86'400'000'000.0;
  std::string text = fmt::format("{}{}{}{}", name, n, document_id, numtext::format_shortest(serial));
  // The counter and the clock only make salts differ; unpredictable bytes make them secret.
  std::uint8_t random[16];
  if (digest::os_random(random)) text.append(reinterpret_cast<const char*>(random), sizeof random);
  else log::warn("vorlane_core::password_hash", "no system randomness; the new password's salt is predictable");
  return make_password_hash(password, password_salt_from_text(text));
}

}  // namespace vorlane::core
