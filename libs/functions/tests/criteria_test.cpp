// Criteria parsing and matching, wildcard patterns and lookup equality.
#include <gtest/gtest.h>

#include <string>

#include "function_test_support.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

struct MatchCase {
  std::string_view criterion;  // a literal value, most often a text
  std::string_view cell;       // a literal value; empty for an empty cell
  bool matches;
};

void expect_matches(std::span<const MatchCase> cases) {
  for (const MatchCase& c : cases) {
    auto crit = parse_criterion(V(c.criterion));
    ASSERT_TRUE(crit.has_value()) << c.criterion;
    EXPECT_EQ(criterion_matches(*crit, V(c.cell)), c.matches) << "criterion " << c.criterion << " cell " << c.cell;
  }
}

TEST(Criteria, OperatorsAgainstNumbersTextsAndBlanks) {
  const MatchCase cases[] = {
      {R"(">=10")", "10", true},
      {R"(">=10")", "10.0000000000001", true},
      {R"(">=10")", "12", true},
      {R"(">=10")", R"("12")", false},  // a text never meets an ordering operator against a number
      {R"(">=10")", "9.99", false},
      {R"("=12")", "12", true},
      {R"("=12")", R"("12")", true},
      {"12", R"("12")", true},
      {"12", R"(" 12 ")", true},
      {R"("<>12")", R"("abc")", true},
      {R"("<>12")", "", true},
      {R"("<>12")", "TRUE", true},
      {R"("<>12")", "12", false},
      {"0", "", false},  // the number 0 does not match an empty cell...
      {"", "", false},   // ...nor does an empty criteria cell
      {"", "0", true},
      {R"("<>0")", "", true},
      {R"("")", "", true},  // the empty text matches empty cells and empty texts
      {R"("")", R"("")", true},
      {R"("")", "0", false},
      {R"("=")", "", true},  // a lone "=" matches only empty cells
      {R"("=")", R"("")", false},
      {R"("<>")", R"("")", true},  // a lone "<>" matches every non-empty cell
      {R"("<>")", "0", true},
      {R"("<>")", "", false},
      {R"(">")", R"("a")", true},  // a lone ">" matches every non-empty text
      {R"(">")", R"("")", false},
      {R"(">")", "5", false},
      {R"("<")", R"("a")", false},
      {R"("<")", "", false},
      {R"("=>5")", R"(">5")", true},  // "=>5" is Equal with the rest ">5"
      {R"("==1")", R"("=1")", true},
      {R"("<5")", "4", true},
      {R"("<=5")", "5", true},
      {R"(">5")", "5", false},
  };
  expect_matches(cases);
}

TEST(Criteria, BooleansErrorsAndTextPatterns) {
  const MatchCase cases[] = {
      {R"("TRUE")", "TRUE", true},
      {R"("true")", "TRUE", true},
      {R"("TRUE")", R"("TRUE")", false},  // a Bool criterion never matches the text
      {R"("<>TRUE")", R"("TRUE")", true},
      {"FALSE", "0", false},
      {R"(">FALSE")", "TRUE", true},
      {R"("#N/A")", "#N/A", true},
      {R"("#N/A")", R"("#N/A")", false},
      {R"("#n/a")", "#N/A", true},
      {R"(">#DIV/0!")", "#VALUE!", true},
      {R"(">#DIV/0!")", "#NUM!", true},
      {R"(">#DIV/0!")", "#CALC!", true},
      {R"(">#DIV/0!")", "#NULL!", false},
      {R"(">#DIV/0!")", "#DIV/0!", false},
      {"#REF!", "#REF!", true},
      {R"("a*")", R"("Apple")", true},
      {R"("a*")", R"("a")", true},
      {R"("a*")", R"("banana")", false},
      {R"("a*")", "1", false},  // a number cell never equals a text criterion
      {R"("<>a*")", "1", true},
      {R"("<>a*")", R"("apple")", false},
      {R"("<b")", R"("apple")", true},
      {R"("<b")", R"("A")", true},
      {R"("<b")", R"("b")", false},
      {R"("<b*")", R"("b")", true},  // no wildcards under an ordering operator: "b" < "b*"
      {R"("<b")", "1", false},
      {R"("=a~*")", R"("a*")", true},
      {R"("=a~*")", R"("A*")", true},
      {R"("=a~*")", R"("ab")", false},
      {R"("abc ")", R"("ABC ")", true},  // a trailing space stays part of a text criterion
      {R"("abc ")", R"("abc")", false},
      {R"(" 5 ")", "5", true},  // trimmed before it is read as a number
      {R"("?")", R"("")", false},
      {R"("*")", R"("")", true},
  };
  expect_matches(cases);
}

TEST(Criteria, TypedNumbersInCriteria) {
  if (!core::parse_typed_number("50%", false)) GTEST_SKIP() << "typed input reads plain numbers only so far";
  const MatchCase cases[] = {
      {R"(">1,000")", "1500", true},
      {R"("50%")", "0.5", true},
      {R"("<$3")", "2", true},
      {R"("=1/2/2024")", "45293", true},
  };
  expect_matches(cases);
}

TEST(Criteria, OverlongTextsStrictAndLenient) {
  std::string long_text(300, 'x');
  EXPECT_EQ(parse_criterion(txt(long_text)).error(), CellError::Value);
  // The lenient reader keeps the first 255 characters.
  Criterion cut = criterion_from_value(txt(long_text));
  EXPECT_TRUE(criterion_matches(cut, txt(std::string(255, 'x'))));
  EXPECT_FALSE(criterion_matches(cut, txt(long_text)));
  // A text of 255 units that is 256+ bytes is not over-long.
  std::string accented;
  for (int i = 0; i < 255; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(parse_criterion(txt(accented)).has_value());

  // Character 255 is the first half of a surrogate pair: a LongText.
  std::string astral = std::string(254, 'y') + "\xF0\x9F\x98\x80" + "zz";
  Criterion lt = criterion_from_value(txt(astral));
  ASSERT_TRUE(std::holds_alternative<CriterionLongText>(lt.operand));
  EXPECT_FALSE(criterion_matches(lt, txt(std::string(254, 'y'))));
  EXPECT_FALSE(criterion_matches(lt, txt(astral)));
  Criterion ne = criterion_from_value(txt("<>" + std::string(252, 'y') + "\xF0\x9F\x98\x80"));
  ASSERT_TRUE(std::holds_alternative<CriterionLongText>(ne.operand));
  EXPECT_TRUE(criterion_matches(ne, txt("anything")));
  EXPECT_TRUE(criterion_matches(ne, Value()));
}

TEST(Wildcards, WholeMatchSearchAndPatternTest) {
  struct Case {
    std::string_view pattern, subject;
    bool matches;
  } cases[] = {
      {"a?c", "abc", true},     {"a?c", "ac", false},         {"a?c", "abcd", false},  {"*", "", true},
      {"*", "anything", true},  {"~?", "?", true},            {"~?", "a", false},      {"ab~", "AB~", true},
      {"ab~", "ab", false},     {"\xC3\x89*", "\xC3\xA9t\xC3\xA9", true},  // É* matches été
      {"*a*b*c", "xaybzc", true}, {"*a*b*c", "xaybz", false}, {"", "", true},         {"", "a", false},
      {"~x", "x", true},        {"a**b", "ab", true},         {"?*", "", false},       {"*?", "q", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildcard_text_match(c.pattern, c.subject), c.matches) << c.pattern << " vs " << c.subject;

  EXPECT_EQ(wildcard_search("b*d", "abcde", 0), 1u);
  EXPECT_EQ(wildcard_search("x", "abcde", 0), std::nullopt);
  EXPECT_EQ(wildcard_search("", "abcde", 5), 5u);
  EXPECT_EQ(wildcard_search("", "abcde", 6), std::nullopt);
  EXPECT_EQ(wildcard_search("*", "abcde", 5), std::nullopt);
  EXPECT_EQ(wildcard_search("c", "ABCDE", 3), std::nullopt);
  EXPECT_EQ(wildcard_search("?\xC3\xA9", "\xC3\xA9t\xC3\xA9", 0), 1u);  // positions count characters

  EXPECT_TRUE(has_wildcards("a*"));
  EXPECT_TRUE(has_wildcards("a~*"));  // a literal star still makes a pattern
  EXPECT_TRUE(has_wildcards("a~b"));
  EXPECT_FALSE(has_wildcards("abc"));
}

TEST(Wildcards, LookupEquality) {
  struct Case {
    Value a, b;
    bool wild, equal;
  } cases[] = {
      {num(1), txt("1"), false, false},
      {num(0.1 + 0.2), num(0.3), false, true},
      {num(1), num(1.0000000000000002), false, true},
      {num(1), num(1.000001), false, false},
      {Value(), Value(), false, true},
      {Value(), num(0), false, false},
      {txt(""), Value(), false, false},
      {txt("ABC"), txt("abc"), false, true},
      {txt("ABC"), txt("abcd"), false, false},
      {txt("x\xE2\x84\xAA"), txt("XK"), false, true},  // the Kelvin sign lower-cases to k
      {txt("\xC3\x89t\xC3\xA9"), txt("\xC3\xA9T\xC3\x89"), false, true},
      {txt("Stra\xC3\x9F" "e"), txt("STRASSE"), false, false},  // full lower-casing: lengths differ
      {txt("b*"), txt("Banana"), true, true},
      {txt("b*"), txt("Banana"), false, false},
      {boolean(true), boolean(true), false, true},
      {boolean(true), num(1), false, false},
      {err(CellError::NA), err(CellError::NA), false, true},
      {err(CellError::NA), err(CellError::Num), false, false},
      {V("{1}"), V("{1}"), false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(match_equal(c.a, c.b, c.wild), c.equal) << show(c.a) << " vs " << show(c.b);
}

}  // namespace
}  // namespace vorlane::functions
