#pragma once
// Criteria of the conditional and database functions (">=10", "<>", "a*"),
// the wildcard patterns shared with text search and lookups, and the equality
// of exact lookups.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions {

// ---------------------------------------------------------------- wildcard patterns

// "*" any run of characters, "?" one character, "~" makes the next character literal.
struct WildToken {
  enum class Kind : std::uint8_t { Literal, Any, Star };
  Kind kind = Kind::Literal;
  char32_t ch = 0;  // lower-cased, for literals
  friend bool operator==(const WildToken&, const WildToken&) = default;
};
using WildcardPattern = std::vector<WildToken>;

// One character lower-cased the simple way: ASCII letters, nothing else below
// U+00C0, and from U+00C0 up the first character of its lower-case mapping.
char32_t simple_lower(char32_t cp) noexcept;

WildcardPattern compile_wildcard_pattern(std::string_view pattern);
// Whether a compiled pattern covers the whole subject (case-insensitive).
bool wildcard_matches(const WildcardPattern& pattern, std::string_view subject);
// Whether the pattern text matches the whole subject.
bool wildcard_text_match(std::string_view pattern, std::string_view subject);
// The first character position at or after `start` where the pattern matches a
// beginning of the rest of the subject.
std::optional<std::size_t> wildcard_search(std::string_view pattern, std::string_view subject, std::size_t start);
// Whether a lookup text is to be used as a pattern: it holds an unescaped "*"
// or "?", or a "~" anywhere.
bool has_wildcards(std::string_view text);

// Equality of exact lookups: no coercion between kinds; numbers within 1e-13
// and equal at 15 digits; texts equal ignoring case, or by pattern.
bool match_equal(const core::Value& lookup, const core::Value& candidate, bool use_wildcards);

// ---------------------------------------------------------------- criteria

enum class CriterionOp : std::uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct CriterionText {
  std::string text;
  WildcardPattern pattern;  // compiled once, matched against every cell
};
// A text cut at 255 UTF-16 units inside a surrogate pair; it never equals anything.
struct CriterionLongText {
  std::string text;
};
struct CriterionBlank {};

struct Criterion {
  std::variant<double, bool, core::CellError, CriterionText, CriterionLongText, CriterionBlank> operand =
      CriterionBlank{};
  CriterionOp op = CriterionOp::Equal;
  bool empty_text = false;  // the criterion was the empty text
};

inline constexpr std::size_t kMaxCriterionUnits = 255;

Criterion parse_criterion_text(std::string_view text);
// The strict reader: a text over 255 UTF-16 units gives #VALUE!; Empty means "= 0".
FnExpected<Criterion> parse_criterion(const core::Value& v);
// The lenient reader: an over-long text is cut to its first 255 UTF-16 units.
Criterion criterion_from_value(const core::Value& v);
bool criterion_matches(const Criterion& c, const core::Value& v);

}  // namespace vorlane::functions
