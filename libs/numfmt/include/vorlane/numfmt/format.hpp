#pragma once
// Compiled number-format codes. A code such as "#,##0.00;[Red]-#,##0.00" is split into
// up to four sections, each a normalised token list, so that rendering never re-reads
// the code text. Compiled formats are immutable and shared between threads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/rc.hpp"

namespace vorlane::numfmt {

enum class TokenKind : std::uint8_t {
  Literal = 0,
  Digit = 1,
  DecimalPoint = 2,
  Comma = 3,  // only while tokenizing; never left in a compiled Number section
  Percent = 4,
  Exponent = 5,
  Slash = 6,
  Denominator = 7,
  Fill = 8,
  TextPlaceholder = 9,
  General = 10,
  DateTime = 11,
};

enum class DatePart : std::uint8_t {
  Year,
  Month,
  Minute,
  Day,
  Hour,
  Second,
  SubSecond,  // count = number of fraction-of-second digits
  ElapsedHours,
  ElapsedMinutes,
  ElapsedSeconds,
  AmPm,       // "AM/PM"
  AmPmLetters,  // "a/p" in any case; the two letters are kept as written
};

enum class ComparisonOp : std::uint8_t {
  Equal = 0,
  NotEqual = 1,
  Less = 2,
  LessOrEqual = 3,
  Greater = 4,
  GreaterOrEqual = 5,
  None = 255,
};

enum class SectionKind : std::uint8_t { Number = 0, DateTime = 1, Text = 2, General = 3 };

// A section colour: kind Black 0 .. Yellow 7, Indexed 8 (index 1 to 56), 255 = none.
struct FormatColour {
  enum Kind : std::uint8_t { Black, Blue, Cyan, Green, Magenta, Red, White, Yellow, Indexed, None = 255 };
  std::uint8_t kind = None;
  std::uint8_t index = 0;

  static constexpr FormatColour none() noexcept { return {}; }
  static constexpr FormatColour named(Kind k) noexcept { return {k, 0}; }
  static constexpr FormatColour indexed(std::uint8_t i) noexcept { return {Indexed, i}; }
  constexpr bool has_value() const noexcept { return kind != None; }
  friend constexpr bool operator==(FormatColour, FormatColour) = default;
};

struct FormatToken {
  TokenKind kind = TokenKind::Literal;
  char placeholder = 0;     // Digit: '0', '#' or '?'
  bool upper = false;       // Exponent: "E" rather than "e"
  bool plus = false;        // Exponent: "+" rather than "-"
  DatePart part = DatePart::Year;  // DateTime
  std::uint8_t count = 0;   // DateTime: number of letters / sub-second digits (at most 255)
  char am = 0, pm = 0;      // DateTime AmPmLetters: the two letters as written
  char32_t fill = 0;        // Fill: the character to repeat
  std::string text;         // Literal text, or a Denominator's digits

  static FormatToken literal(std::string s) {
    FormatToken t;
    t.text = std::move(s);
    return t;
  }
  static FormatToken of(TokenKind k) {
    FormatToken t;
    t.kind = k;
    return t;
  }
  static FormatToken digit(char c) {
    FormatToken t = of(TokenKind::Digit);
    t.placeholder = c;
    return t;
  }
  static FormatToken date(DatePart p, std::uint8_t count) {
    FormatToken t = of(TokenKind::DateTime);
    t.part = p;
    t.count = count;
    return t;
  }
  bool is(TokenKind k) const noexcept { return kind == k; }
  bool is_date(DatePart p) const noexcept { return kind == TokenKind::DateTime && part == p; }
};

struct FormatSection {
  std::vector<FormatToken> tokens;
  double condition_value = 0;
  ComparisonOp condition_op = ComparisonOp::None;
  std::int32_t scale_count = 0;    // scaling commas, each divides by 1000
  std::int32_t percent_count = 0;  // "%" tokens, each multiplies by 100
  FormatColour colour;
  bool grouping = false;
  bool has_text_placeholder = false;
  bool has_digits = false;
  bool has_exponent = false;
  bool is_fraction = false;
  bool has_currency = false;
  bool has_fill = false;
  SectionKind kind = SectionKind::Number;

  bool has_condition() const noexcept { return condition_op != ComparisonOp::None; }
  // Whether x satisfies the section's condition (exact comparisons); false without one.
  bool condition_holds(double x) const noexcept;
  // A Year, Month or Day token (minutes written "m" do not count).
  bool has_date_part() const noexcept;
};

struct NumberFormat {
  std::optional<std::size_t> text_section;  // the section that formats text values
  std::string code;                         // exactly as passed in
  std::vector<FormatSection> sections;      // at most four, in code order
  std::size_t numeric_sections = 0;         // leading sections that format numbers (0 to 3)
  bool is_general = false;                  // then sections is empty
};

// Shared, immutable once built; the last holder frees it.
using SharedNumberFormat = core::Rc<NumberFormat>;

// Compiles a code; never fails (what cannot be understood becomes literal text or is dropped).
// Prefer compile_number_format_cached or a caller-held cache over compiling per cell.
SharedNumberFormat compile_number_format(std::string_view code);

// The text a token stands for when it is shown literally.
std::string format_token_text(const FormatToken& t);

// Building blocks of the compiler, exposed for tests.
std::vector<std::string> split_format_sections(std::string_view code);
FormatSection tokenize_format_section(std::string_view section);
void classify_format_section(FormatSection& s);
// Appends literal text, merging with a preceding Literal; empty text adds nothing.
void push_literal(std::vector<FormatToken>& tokens, std::string_view text);

}  // namespace vorlane::numfmt
