#pragma once
// UTF-8 helpers. Case mapping and character classes come from ICU; nothing here
// depends on the process locale.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::core::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

bool is_valid(std::string_view s) noexcept;

// Decodes the code point at byte offset `pos` and advances `pos`. Malformed
// bytes yield U+FFFD and advance by one byte. Requires pos < s.size().
char32_t decode(std::string_view s, std::size_t& pos) noexcept;
void append(std::string& out, char32_t cp);
std::string encode(char32_t cp);

std::size_t count_code_points(std::string_view s) noexcept;
// Number of UTF-16 code units the text takes (astral characters count two).
std::size_t count_utf16_units(std::string_view s) noexcept;

// Byte offset of the n-th code point (s.size() when n is past the end).
std::size_t offset_of_code_point(std::string_view s, std::size_t n) noexcept;

// Full Unicode case mapping (root locale; final sigma and expansions such as
// "ß" -> "SS" included).
std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);
// Full lower-case mapping of a single character, context-free, appended to out.
void append_lower_of(std::string& out, char32_t cp);
// Full lower-case mapping of one character as code points; returns how many
// were written to out (at most 3).
int lower_code_points(char32_t cp, char32_t out[3]) noexcept;
// Full upper-case mapping of one character, context-free ("ß" -> "SS"); returns
// how many code points were written to out (at most 3).
int upper_code_points(char32_t cp, char32_t out[3]) noexcept;

// Unicode character classes.
bool is_white_space(char32_t cp) noexcept;  // Unicode White_Space property
bool is_alphabetic(char32_t cp) noexcept;
bool is_digit(char32_t cp) noexcept;         // Nd
bool is_alnum(char32_t cp) noexcept;
bool is_upper(char32_t cp) noexcept;
bool is_lower(char32_t cp) noexcept;
bool is_control(char32_t cp) noexcept;

// Sets of characters as sorted, disjoint, inclusive code-point ranges, for
// building character classes of other engines (regular expressions).
struct CodePointRange {
  char32_t first;
  char32_t last;
  friend bool operator==(const CodePointRange&, const CodePointRange&) = default;
};
enum class CharSet : std::uint8_t {
  WhiteSpace,  // the White_Space property
  Word,        // Alphabetic, marks, decimal digits, connector punctuation, joiners
  // Word minus what the general categories L, M, Nd, Pc and Nl already hold,
  // so that a class can be written compactly by category plus these ranges.
  WordBeyondCategories,
};
// The ranges of the set, or of its complement over U+0000..U+10FFFF.
std::vector<CodePointRange> char_set_ranges(CharSet set, bool complement);

// Trims Unicode white space at both ends / at one end.
std::string_view trim(std::string_view s) noexcept;
std::string_view trim_start(std::string_view s) noexcept;
std::string_view trim_end(std::string_view s) noexcept;

// ASCII-only helpers (names of sheets, tables, functions compare this way).
inline constexpr char ascii_lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline constexpr char ascii_upper(char c) noexcept { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
std::string ascii_lowercase(std::string_view s);
std::string ascii_uppercase(std::string_view s);
bool eq_ignore_ascii_case(std::string_view a, std::string_view b) noexcept;
bool starts_with_ignore_ascii_case(std::string_view s, std::string_view prefix) noexcept;
bool ends_with_ignore_ascii_case(std::string_view s, std::string_view suffix) noexcept;
std::string_view trim_ascii(std::string_view s) noexcept;
inline constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
inline constexpr bool is_ascii_alpha(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Iterates the code points of a UTF-8 text.
class CodePoints {
 public:
  explicit CodePoints(std::string_view s) noexcept : s_(s) {}
  bool done() const noexcept { return pos_ >= s_.size(); }
  std::size_t offset() const noexcept { return pos_; }
  char32_t next() noexcept { return decode(s_, pos_); }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace vorlane::core::utf8
