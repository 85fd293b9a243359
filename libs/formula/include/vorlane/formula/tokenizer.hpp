#pragma once
// Splits formula text (without its leading "=") into tokens with byte positions,
// in the canonical notation or in the localised one ("," decimal point, ";"
// between arguments, "\" between array columns).
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/value.hpp"

namespace vorlane::formula {

// The failure of reading a formula: a complete sentence and a byte offset into
// the formula text without its leading "=".
struct ParseError {
  std::string message;
  std::uint32_t position = 0;
  friend bool operator==(const ParseError&, const ParseError&) = default;
};

enum class TrimKind : std::uint8_t { Leading, Trailing, All };

// A token kind with its payload. Which payload field is meaningful depends on
// the tag: Number: number; Bool: boolean; Error: error; Trim: trim;
// Text/Word/Func/Struct/Op: text; Sheet: text (the name) and last (3-D prefix).
struct TokenKind {
  enum class Tag : std::uint8_t {
    Number,
    Text,
    Bool,
    Error,
    Word,
    Sheet,
    Func,
    Struct,
    Op,
    LParen,
    RParen,
    LBrace,
    RBrace,
    Comma,
    Semicolon,
    Colon,
    Trim,
    Space,
    Eof,
  };
  Tag tag = Tag::Eof;
  bool boolean = false;
  bool has_last = false;
  core::CellError error = core::CellError::Null;
  TrimKind trim = TrimKind::Leading;
  double number = 0;
  std::string text;
  std::string last;

  static TokenKind simple(Tag t) {
    TokenKind k;
    k.tag = t;
    return k;
  }
  static TokenKind with_text(Tag t, std::string s) {
    TokenKind k;
    k.tag = t;
    k.text = std::move(s);
    return k;
  }
};

struct Token {
  TokenKind kind;
  std::uint32_t start = 0;  // byte offset of the first character
  std::uint32_t end = 0;    // byte offset just after the last character
};

// Always ends with an Eof token whose start and end equal the text length.
std::expected<std::vector<Token>, ParseError> tokenize_formula(std::string_view text, bool localized);

// Kinds equal and payloads equal (numbers by float equality, strings by bytes).
bool tokens_equal(const TokenKind& a, const TokenKind& b) noexcept;

// The kind as shown in parser messages: Word("A1"), Number(2.0), Sheet("Data", None),
// Op("+"), Trim(Leading), RBrace.
std::string token_debug_text(const TokenKind& kind);
// "`)`" for RParen, "`,`" for Comma, "end of formula" for Eof, else the debug text.
std::string token_display(const TokenKind& kind);

// Word characters: Unicode letters and digits, "$", ".", "?", "\" and "_".
bool is_word_char(char32_t c) noexcept;

}  // namespace vorlane::formula
