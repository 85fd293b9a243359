#include <gtest/gtest.h>

#include <string>

#include "vorlane/formula/tokenizer.hpp"

using namespace vorlane::formula;

namespace {

// The tokens as "Kind@start-end" joined by spaces, or "error: message @ position".
std::string lex(std::string_view text, bool localized = false, bool positions = false) {
  auto t = tokenize_formula(text, localized);
  if (!t) return "error: " + t.error().message + " @ " + std::to_string(t.error().position);
  std::string out;
  for (const Token& tok : *t) {
    if (!out.empty()) out += " ";
    out += token_debug_text(tok.kind);
    if (positions) out += "@" + std::to_string(tok.start) + "-" + std::to_string(tok.end);
  }
  return out;
}

}  // namespace

TEST(Tokenizer, Kinds) {
  const std::pair<const char*, const char*> cases[] = {
      {"A1 + B1", "Word(\"A1\") Space Op(\"+\") Space Word(\"B1\") Eof"},
      {"1:3", "Word(\"1\") Colon Number(3.0) Eof"},
      {"1:$3", "Word(\"1\") Colon Word(\"$3\") Eof"},
      {"1.:3", "Word(\"1\") Trim(Leading) Number(3.0) Eof"},
      {"1:.3", "Word(\"1\") Trim(Trailing) Number(3.0) Eof"},
      {"1.5:3", "Number(1.5) Colon Number(3.0) Eof"},
      {"A1.:B9", "Word(\"A1\") Trim(Leading) Word(\"B9\") Eof"},
      {"A1:.B9", "Word(\"A1\") Trim(Trailing) Word(\"B9\") Eof"},
      {"A1.:.B9", "Word(\"A1\") Trim(All) Word(\"B9\") Eof"},
      {"$A.:$C", "Word(\"$A\") Trim(Leading) Word(\"$C\") Eof"},
      {"x.:y", "Word(\"x\") Trim(Leading) Word(\"y\") Eof"},
      {"Rate.:y", "Word(\"Rate.\") Colon Word(\"y\") Eof"},
      {"A1#", "Word(\"A1\") Op(\"#\") Eof"},
      {"#n/a", "Error(NA) Eof"},
      {"#REF!A1", "Error(Ref) Word(\"A1\") Eof"},
      {"#GETTING_DATA", "Error(GettingData) Eof"},
      {"#div/0!+#Spill!", "Error(Div0) Op(\"+\") Error(Spill) Eof"},
      {"'It''s'!A1", "Sheet(\"It's\", None) Word(\"A1\") Eof"},
      {"'Jan:Mar'!A1", "Sheet(\"Jan\", Some(\"Mar\")) Word(\"A1\") Eof"},
      {"Jan:Mar!A1", "Sheet(\"Jan\", Some(\"Mar\")) Word(\"A1\") Eof"},
      {"A1:Sheet2!B2", "Word(\"A1\") Colon Sheet(\"Sheet2\", None) Word(\"B2\") Eof"},
      {"Data!B:B", "Sheet(\"Data\", None) Word(\"B\") Colon Word(\"B\") Eof"},
      {"SUM(", "Func(\"SUM\") Eof"},
      {"true(", "Func(\"true\") Eof"},
      {"TRUE[", "error: unbalanced [ @ 4"},
      {"TRUE[x]", "Word(\"TRUE\") Struct(\"x\") Eof"},
      {"tRuE", "Bool(true) Eof"},
      {"false", "Bool(false) Eof"},
      {"1e999", "Number(inf) Eof"},
      {"1e", "Number(1.0) Word(\"e\") Eof"},
      {"1e+", "Number(1.0) Word(\"e\") Op(\"+\") Eof"},
      {"2.5E-3", "Number(0.0025) Eof"},
      {".5", "Number(0.5) Eof"},
      {"1.", "Number(1.0) Eof"},
      {"1e16", "Number(1e16) Eof"},
      {"0.00001", "Number(1e-5) Eof"},
      {"123456789012345678", "Number(1.2345678901234568e17) Eof"},
      {"{1,2;3,4}", "LBrace Number(1.0) Comma Number(2.0) Semicolon Number(3.0) Comma Number(4.0) RBrace Eof"},
      {"a;b", "Word(\"a\") Semicolon Word(\"b\") Eof"},
      {"\"a\"\"b\"", "Text(\"a\\\"b\") Eof"},
      {"\"\"", "Text(\"\") Eof"},
      {"\"tab\there\"", "Text(\"tab\\there\") Eof"},
      {"Sales[[#This Row],[Q'[1']]]", "Word(\"Sales\") Struct(\"[#This Row],[Q'[1']]\") Eof"},
      {"<>=<=>=<>", "Op(\"<>\") Op(\"=\") Op(\"<=\") Op(\">=\") Op(\"<>\") Eof"},
      {"a\\b?c_d", "Word(\"a\\\\b?c_d\") Eof"},
      {"Überblick!A1", "Sheet(\"Überblick\", None) Word(\"A1\") Eof"},
      {"x\t\r\n y", "Word(\"x\") Space Word(\"y\") Eof"},
      {"", "Eof"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(lex(text), want) << text;
}

TEST(Tokenizer, Positions) {
  EXPECT_EQ(lex("SUM(A1)", false, true), "Func(\"SUM\")@0-4 Word(\"A1\")@4-6 RParen@6-7 Eof@7-7");
  EXPECT_EQ(lex("'a b'!A1:.B2", false, true),
            "Sheet(\"a b\", None)@0-6 Word(\"A1\")@6-8 Trim(Trailing)@8-10 Word(\"B2\")@10-12 Eof@12-12");
  EXPECT_EQ(lex("é+1", false, true), "Word(\"é\")@0-2 Op(\"+\")@2-3 Number(1.0)@3-4 Eof@4-4");
  EXPECT_EQ(lex("", false, true), "Eof@0-0");
}

TEST(Tokenizer, LocalizedNotation) {
  const std::pair<const char*, const char*> cases[] = {
      {"1,5", "Number(1.5) Eof"},
      {",5", "Number(0.5) Eof"},
      {"{1\\2;3\\4}", "LBrace Number(1.0) Comma Number(2.0) Semicolon Number(3.0) Comma Number(4.0) RBrace Eof"},
      {"{a\\b}", "LBrace Word(\"a\") Comma Word(\"b\") RBrace Eof"},
      {"a\\b", "Word(\"a\\\\b\") Eof"},
      {"SUMA(1;2)", "Func(\"SUMA\") Number(1.0) Comma Number(2.0) RParen Eof"},
      {"1.5", "Number(1.0) Word(\".5\") Eof"},
      {"A1,B1", "error: unexpected character `,` @ 2"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(lex(text, true), want) << text;
}

TEST(Tokenizer, Errors) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"abc", "error: unterminated text @ 0"},
      {"1+\"a\"\"", "error: unterminated text @ 2"},
      {"'abc", "error: unterminated sheet name @ 0"},
      {"'abc'", "error: expected ! after sheet name @ 5"},
      {"'abc'A1", "error: expected ! after sheet name @ 5"},
      {"A1 #", "error: unknown error literal @ 3"},
      {"#CIRC!", "error: unknown error literal @ 0"},
      {"#", "error: unknown error literal @ 0"},
      {"[abc", "error: unbalanced [ @ 0"},
      {"[a']", "error: unbalanced [ @ 0"},
      {"1~", "error: unexpected character `~` @ 1"},
      {"!", "error: unexpected character `!` @ 0"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(lex(text), want) << text;
}

TEST(Tokenizer, DebugAndDisplayTexts) {
  TokenKind k = TokenKind::simple(TokenKind::Tag::RParen);
  EXPECT_EQ(token_display(k), "`)`");
  EXPECT_EQ(token_debug_text(k), "RParen");
  EXPECT_EQ(token_display(TokenKind::simple(TokenKind::Tag::Comma)), "`,`");
  EXPECT_EQ(token_display(TokenKind::simple(TokenKind::Tag::Eof)), "end of formula");
  EXPECT_EQ(token_display(TokenKind::with_text(TokenKind::Tag::Word, "a\"b\\c\x01")), "Word(\"a\\\"b\\\\c\\u{1}\")");
  TokenKind n = TokenKind::simple(TokenKind::Tag::Number);
  const std::pair<double, const char*> numbers[] = {
      {2, "Number(2.0)"}, {0, "Number(0.0)"}, {0.0001, "Number(0.0001)"}, {1.5e-5, "Number(1.5e-5)"},
      {1e16, "Number(1e16)"}, {9999999999999998.0, "Number(9999999999999998.0)"}, {0.1, "Number(0.1)"},
      {-3.25, "Number(-3.25)"}, {1e300, "Number(1e300)"}};
  for (auto [v, want] : numbers) {
    n.number = v;
    EXPECT_EQ(token_debug_text(n), want);
  }
}

TEST(Tokenizer, TokensEqual) {
  auto a = TokenKind::with_text(TokenKind::Tag::Word, "A1");
  EXPECT_TRUE(tokens_equal(a, TokenKind::with_text(TokenKind::Tag::Word, "A1")));
  EXPECT_FALSE(tokens_equal(a, TokenKind::with_text(TokenKind::Tag::Word, "a1")));
  EXPECT_FALSE(tokens_equal(a, TokenKind::with_text(TokenKind::Tag::Func, "A1")));
  auto s1 = TokenKind::with_text(TokenKind::Tag::Sheet, "Jan");
  auto s2 = s1;
  s2.has_last = true;
  s2.last = "";
  EXPECT_FALSE(tokens_equal(s1, s2));  // a missing last sheet equals only a missing one
  EXPECT_TRUE(tokens_equal(TokenKind::simple(TokenKind::Tag::Eof), TokenKind::simple(TokenKind::Tag::Eof)));
}
