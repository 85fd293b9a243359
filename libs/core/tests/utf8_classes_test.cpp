// Single-character upper-case mapping and the character sets exported for
// other engines' character classes.
#include <gtest/gtest.h>

#include <algorithm>

#include "vorlane/core/utf8.hpp"

namespace vorlane::core {
namespace {

bool contains(const std::vector<utf8::CodePointRange>& rs, char32_t cp) {
  return std::any_of(rs.begin(), rs.end(), [cp](const auto& r) { return r.first <= cp && cp <= r.last; });
}

TEST(Utf8, UpperCodePoints) {
  struct Case {
    char32_t in;
    std::u32string out;
  };
  const Case cases[] = {
      {U'a', U"A"},     {U'1', U"1"},           {U'\u00DF', U"SS"},  // ß expands
      {U'\u00E9', U"\u00C9"}, {U'\u03C2', U"\u03A3"},  // final sigma upper-cases to capital sigma
      {U'\u0390', U"\u0399\u0308\u0301"},               // three characters
      {U'\U0001F600', U"\U0001F600"},
  };
  for (const Case& c : cases) {
    char32_t buf[3];
    int n = utf8::upper_code_points(c.in, buf);
    EXPECT_EQ(std::u32string(buf, buf + n), c.out) << static_cast<unsigned>(c.in);
  }
}

TEST(Utf8, CharSetRanges) {
  auto space = utf8::char_set_ranges(utf8::CharSet::WhiteSpace, false);
  for (char32_t cp : {U'\t', U'\r', U' ', U'\u0085', U'\u00A0', U'\u2028', U'\u3000'}) EXPECT_TRUE(contains(space, cp));
  EXPECT_FALSE(contains(space, U'a'));
  EXPECT_FALSE(contains(space, U'\u200B'));  // zero-width space is not white space

  auto word = utf8::char_set_ranges(utf8::CharSet::Word, false);
  for (char32_t cp : {U'a', U'Z', U'_', U'7', U'\u00E9', U'\u0663', U'\u0301', U'\u24B6', U'\u200D'})
    EXPECT_TRUE(contains(word, cp)) << static_cast<unsigned>(cp);
  for (char32_t cp : {U'-', U' ', U'\u20AC'}) EXPECT_FALSE(contains(word, cp));

  auto non_word = utf8::char_set_ranges(utf8::CharSet::Word, true);
  EXPECT_TRUE(contains(non_word, U'-'));
  EXPECT_FALSE(contains(non_word, U'a'));
  EXPECT_TRUE(contains(non_word, U'\U0010FFFF'));

  // What categories do not cover: circled letters are Alphabetic but So.
  auto beyond = utf8::char_set_ranges(utf8::CharSet::WordBeyondCategories, false);
  EXPECT_TRUE(contains(beyond, U'\u24B6'));
  EXPECT_FALSE(contains(beyond, U'a'));
  EXPECT_LT(beyond.size(), 40u);
}

}  // namespace
}  // namespace vorlane::core
