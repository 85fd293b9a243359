#pragma once
// Regular expressions of the worksheet functions: a thin layer over RE2 that
// accepts "(?<name>...)" groups, makes \d, \s and \w Unicode-aware, enforces
// the pattern length, program size and nesting limits, and expands the "$n",
// "${name}" and "$$" replacement templates. Matching is linear in the text:
// patterns come from workbook cells and must never be able to hang a
// recalculation.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <re2/re2.h>

namespace vorlane::functions::text {

inline constexpr std::size_t kMaxPatternBytes = 32'767;
inline constexpr int kMaxPatternNesting = 100;

// A pattern in RE2's syntax, or none when it is refused: nested deeper than
// the limit, or matching single bytes (\C), which would cut characters apart.
std::optional<std::string> translate_pattern(std::string_view pattern);

class TextRegex {
 public:
  TextRegex(const std::string& translated, bool case_insensitive);
  bool ok() const { return re_.ok(); }
  // Capture groups, not counting the whole match.
  int groups() const { return re_.NumberOfCapturingGroups(); }
  // Instructions of the compiled program: what keeping it costs.
  std::size_t program_size() const { return static_cast<std::size_t>(std::max(re_.ProgramSize(), 0)); }

  bool test(std::string_view text) const;
  // The first match at or after byte `from`: caps[0] the whole match, caps[i]
  // group i (data() null when the group took no part). caps.size() says how
  // many to fill, at most groups() + 1.
  bool find(std::string_view text, std::size_t from, std::span<re2::StringPiece> caps) const;
  // Successive non-overlapping matches from the left. After an empty match the
  // search moves on by one character, and an empty match right where the
  // previous match ended is not reported. `visit` returns false to stop.
  void for_each_match(std::string_view text, std::span<re2::StringPiece> caps,
                      const std::function<bool(std::span<const re2::StringPiece>)>& visit) const;

  // Appends the template expanded with one match's captures: "$$" is "$",
  // "${name}" / "${n}" / "$name" a group's text (nothing for a group that does
  // not exist or took no part), any other "$" itself.
  void expand(std::string& out, std::string_view tmpl, std::span<const re2::StringPiece> caps) const;

 private:
  re2::RE2 re_;
  const re2::StringPiece* group(std::string_view name, std::span<const re2::StringPiece> caps) const;
};

// The compiled pattern, from a bounded cache shared by all threads; null when
// the pattern is over-long, nests too deeply, or does not compile.
std::shared_ptr<const TextRegex> compile_text_regex(std::string_view pattern, bool case_insensitive);

// A replacement as typed into REGEXREPLACE: "$" and digits become "${digits}",
// so "$1a" is group 1 then "a"; "$$" stays an escaped dollar.
std::string rewrite_replacement(std::string_view replacement);

}  // namespace vorlane::functions::text
