#pragma once
// The tokenizer's working form: tokens whose texts are views into the formula
// text, so that reading a formula allocates nothing per token. Quoted texts and
// sheet names keep their doubled quotes until a caller asks for the text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/formula/tokenizer.hpp"

namespace vorlane::formula::detail {

struct RawToken {
  TokenKind::Tag tag = TokenKind::Tag::Eof;
  bool boolean = false;
  bool has_last = false;
  bool escaped = false;  // text (and last) hold doubled quote characters
  core::CellError error = core::CellError::Null;
  TrimKind trim = TrimKind::Leading;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  double number = 0;
  // Text: between the quotes; Sheet: the (first) sheet name; Word, Func, Struct, Op: as written.
  std::string_view text;
  std::string_view last;

  // The payload texts with doubled quotes made single.
  std::string text_value() const;
  std::string last_value() const;
  bool is_op(std::string_view op) const noexcept { return tag == TokenKind::Tag::Op && text == op; }
};

// Appends the tokens of `text` to `out` (ending with Eof), or gives the failure.
std::optional<ParseError> lex_formula(std::string_view text, bool localized, std::vector<RawToken>& out);

TokenKind to_token_kind(const RawToken& t);

}  // namespace vorlane::formula::detail
