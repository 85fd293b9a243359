#include <gtest/gtest.h>

#include <set>

#include "vorlane/core/base64.hpp"
#include "vorlane/core/password_hash.hpp"

using namespace vorlane::core;

namespace {
IteratedPasswordHash iterated(std::string alg, std::string hash, std::string salt, std::uint32_t spin) {
  return IteratedPasswordHash{std::move(alg), std::move(hash), std::move(salt), spin};
}
}  // namespace

// Sheet protections as LibreOffice 7.4 wrote them into the sheet XML of .xlsx files.
// The iterated ones were read back by LibreOffice, which unprotected the sheet with
// the password and refused other passwords, then saved these attributes.
TEST(PasswordHash, VerifiesHashesWrittenByLibreOffice) {
  struct Case { const char* password; IteratedPasswordHash stored; };
  const Case cases[] = {
      {"P\xC3\xA4sswort \xF0\x9F\x94\x92" "7",  // astral character: a surrogate pair
       iterated("SHA-512",
                "H45LALztiG2rtxYjL6OQEtLBmFI7vl1pPJ+MkEQI2FQSqIFUbKA6ezZuD0enYRZR3w6LkaNDu2tv2aMPDoWf8Q==",
                "EBESExQVFhcYGRobHB0eHw==", 100000)},
      {"Vorlane-7", iterated("SHA-256", "5a0gUQ8F2THQrTBug71WAg66tMEOt3Z2D9MV1oBXVJA=", "jBoPXiHUtzmeYEfy06tcEA==", 1000)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(verify_protection_password(c.stored, c.password), true) << c.password;
    EXPECT_EQ(verify_protection_password(c.stored, "vorlane-7"), false);
    EXPECT_EQ(verify_protection_password(c.stored, ""), false);
  }
  // Same unit count, another astral character: its surrogates must matter.
  EXPECT_EQ(verify_protection_password(cases[0].stored, "P\xC3\xA4sswort \xF0\x9F\x94\x93" "7"), false);

  const std::pair<const char*, std::uint16_t> legacy[] = {
      {"Vorlane-7", 0xAC22}, {"password", 0x83AF}, {"abc", 0xCC1A}, {"Secret 123", 0xD3EA}, {"x", 0xCEBA}};
  for (const auto& [password, value] : legacy) {
    EXPECT_EQ(legacy_password_hash(password), value) << password;
    EXPECT_EQ(verify_protection_password(LegacyPasswordHash{value}, password), true) << password;
    EXPECT_EQ(verify_protection_password(LegacyPasswordHash{value}, "other"), false) << password;
  }
}

TEST(PasswordHash, LegacyEdgeCases) {
  // A unit whose low byte is zero contributes its high byte.
  EXPECT_EQ(legacy_password_hash("\xC4\x80"), legacy_password_hash("\x01"));  // U+0100 and U+0001
  EXPECT_EQ(legacy_password_hash(""), 0xCE4B);
  EXPECT_EQ(verify_protection_password(LegacyPasswordHash{0xCE4B}, ""), true);
  EXPECT_EQ(verify_protection_password(LegacyPasswordHash{0xCE4A}, ""), false);
  // U+1F512 is the units D83D DD12, whose low bytes are those of "=" and U+0012.
  EXPECT_EQ(legacy_password_hash("\xF0\x9F\x94\x92"), legacy_password_hash("=\x12"));
  EXPECT_NE(legacy_password_hash("\xF0\x9F\x94\x92"), legacy_password_hash("="));
}

TEST(PasswordHash, StoredHashErrors) {
  const std::string good_hash = base64_encode(iterated_password_digest(digest::Algorithm::Sha512, "pw", {}, 1));
  struct Case { IteratedPasswordHash stored; std::string message; };
  const Case cases[] = {
      {iterated("", good_hash, "", 1), "the stored password hash is damaged"},
      {iterated("", "!!", "!!", 20'000'000), "the stored password hash is damaged"},
      {iterated("SHA-512", "!!", "!!", 10'000'001),
       "the password uses a spin count of 10000001, more than the 10000000 allowed"},
      {iterated("SHA-512", "YW-j", "", 1), "the stored password hash is damaged"},
      {iterated("SHA-512", good_hash, "YW-j", 1), "the stored password hash is damaged"},
      {iterated("SHA512", good_hash, "", 1), "passwords hashed with SHA512 aren't supported"},
      {iterated("SHA-1", good_hash, "", 1), "passwords hashed with SHA-1 aren't supported"},
      {iterated("MD5", good_hash, "", 1), "passwords hashed with MD5 aren't supported"},
  };
  for (const auto& c : cases) {
    auto r = verify_protection_password(c.stored, "pw");
    ASSERT_FALSE(r.has_value()) << c.message;
    EXPECT_EQ(r.error().text(), c.message);
  }
  EXPECT_EQ(verify_protection_password(iterated("sha_512", good_hash, "", 1), "pw"), true);
  EXPECT_EQ(verify_protection_password(iterated("Sha-512", good_hash, "", 1), "pw"), true);
  EXPECT_EQ(verify_protection_password(iterated("SHA-384", good_hash, "", 1), "pw"), false);  // other length
}

TEST(PasswordHash, SpinCountLimitIsInclusive) {
  // The limit itself is computed (ten million rounds, well under a few seconds).
  auto r = verify_protection_password(iterated("SHA-256", "AAAA", "", kMaxPasswordSpinCount), "pw");
  EXPECT_EQ(r, false);
}

TEST(PasswordHash, DigestShapes) {
  const std::uint8_t salt[] = {1, 2, 3};
  EXPECT_EQ(iterated_password_digest(digest::Algorithm::Sha256, "a", salt, 0).size(), 32u);
  EXPECT_EQ(iterated_password_digest(digest::Algorithm::Sha384, "a", salt, 2).size(), 48u);
  EXPECT_EQ(iterated_password_digest(digest::Algorithm::Sha512, "a", salt, 2).size(), 64u);
  // No rounds: the digest of the salt and the UTF-16LE password.
  const std::uint8_t bytes[] = {1, 2, 3, 'a', 0};
  EXPECT_EQ(iterated_password_digest(digest::Algorithm::Sha256, "a", salt, 0), digest::sha256(bytes));
  auto s = password_salt_from_text("text");
  auto full = digest::sha512(std::span(reinterpret_cast<const std::uint8_t*>("text"), 4));
  EXPECT_TRUE(std::equal(s.begin(), s.end(), full.begin()));
}

TEST(PasswordHash, MadeHashesVerify) {
  const PasswordSalt salt = password_salt_from_text("fixed");
  PasswordHash made = make_password_hash("Geheim", salt);
  const auto& it = std::get<IteratedPasswordHash>(made);
  EXPECT_EQ(it.algorithm, "SHA-512");
  EXPECT_EQ(it.spin_count, 100000u);
  EXPECT_EQ(base64_decode(it.salt)->size(), 16u);
  EXPECT_EQ(base64_decode(it.hash)->size(), 64u);
  EXPECT_EQ(verify_protection_password(made, "Geheim"), true);
  EXPECT_EQ(verify_protection_password(made, "geheim"), false);
  EXPECT_EQ(verify_protection_password(made, "Geheim "), false);
}

TEST(PasswordHash, NewHashesGetFreshSalts) {
  PasswordHash a = hash_new_password(1, "Sheet1", "pw");
  PasswordHash b = hash_new_password(1, "Sheet1", "pw");
  const auto& x = std::get<IteratedPasswordHash>(a);
  const auto& y = std::get<IteratedPasswordHash>(b);
  EXPECT_NE(x.salt, y.salt);
  EXPECT_NE(x.hash, y.hash);
  EXPECT_EQ(base64_decode(x.salt)->size(), 16u);
  EXPECT_EQ(x.algorithm, "SHA-512");
  EXPECT_EQ(x.spin_count, 100000u);
  EXPECT_EQ(verify_protection_password(a, "pw"), true);
  EXPECT_EQ(verify_protection_password(b, "pw"), true);
  EXPECT_EQ(verify_protection_password(b, "pW"), false);
}
