#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vorlane/core/base64.hpp"

using namespace vorlane::core;

namespace {
std::optional<std::string> decode(std::string_view s) {
  auto b = base64_decode(s);
  if (!b) return std::nullopt;
  return std::string(b->begin(), b->end());
}
}  // namespace

TEST(Base64, Encode) {
  const std::pair<std::string, const char*> cases[] = {
      {"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {"foobar", "Zm9vYmFy"},
      {std::string("\xFB\xFF\xBF", 3), "+/+/"}, {std::string("\0\0\0\0", 4), "AAAAAA=="},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(base64_encode(bytes), text) << text;
}

TEST(Base64, DecodeIsLenientAboutPaddingAndSpace) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"YWJj", "abc"},       {"YW Jj", "abc"},      {"YWJj====", "abc"}, {"YWJ=j", "abc"},
      {"YWI=", "ab"},        {"YQ", "a"},           {"YQ=", "a"},        {"\tY\r\nW\fJj ", "abc"},
      {"", ""},              {"Y", ""},             {"+/+/", "\xFB\xFF\xBF"},
      {"YW-j", std::nullopt}, {"YW_j", std::nullopt}, {"YW\vJj", std::nullopt}, {"YWJj\xC3\xA9", std::nullopt},
      {"YW.j", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(decode(text), want) << text;
}

TEST(Base64, RoundTripsEveryByteAndLength) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    std::string_view part(bytes.data(), n);
    std::string text = base64_encode(part);
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(decode(text), std::string(part)) << n;
  }
}
