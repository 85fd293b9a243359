#include <gtest/gtest.h>

#include "vorlane/numfmt/cache.hpp"
#include "vorlane/numfmt/format.hpp"

using namespace vorlane::numfmt;

namespace {

// A compact picture of a token list: literals in quotes, others by kind.
std::string describe(const std::vector<FormatToken>& toks) {
  std::string s;
  for (const auto& t : toks) {
    if (!s.empty()) s += ' ';
    switch (t.kind) {
      case TokenKind::Literal: s += "'" + t.text + "'"; break;
      case TokenKind::Digit: s += t.placeholder; break;
      case TokenKind::DecimalPoint: s += "."; break;
      case TokenKind::Comma: s += ","; break;
      case TokenKind::Percent: s += "%"; break;
      case TokenKind::Exponent: s += format_token_text(t); break;
      case TokenKind::Slash: s += "/"; break;
      case TokenKind::Denominator: s += "den" + t.text; break;
      case TokenKind::Fill: s += "*" + std::string(1, char(t.fill)); break;
      case TokenKind::TextPlaceholder: s += "@"; break;
      case TokenKind::General: s += "G"; break;
      case TokenKind::DateTime: {
        static const char* names[] = {"Y", "M", "Min", "D", "H", "S", "Sub", "[H]", "[M]", "[S]", "AMPM", "A/P"};
        s += names[int(t.part)];
        if (t.part == DatePart::AmPmLetters) s += std::string{'(', t.am, t.pm, ')'};
        else if (t.part != DatePart::AmPm) s += std::to_string(t.count);
        break;
      }
    }
  }
  return s;
}

std::string tokens_of(std::string_view code, std::size_t section = 0) {
  auto f = compile_number_format(code);
  return section < f->sections.size() ? describe(f->sections[section].tokens) : "<none>";
}

}  // namespace

TEST(Compile, GeneralCodes) {
  for (std::string_view code : {"", "   ", "  general  ", "GENERAL", "General", "checkbox", " checkbox "}) {
    auto f = compile_number_format(code);
    EXPECT_TRUE(f->is_general) << code;
    EXPECT_TRUE(f->sections.empty());
    EXPECT_EQ(f->numeric_sections, 0u);
    EXPECT_EQ(f->code, code);
  }
  auto cb = compile_number_format("Checkbox");
  ASSERT_FALSE(cb->is_general);
  EXPECT_EQ(cb->sections[0].kind, SectionKind::DateTime);
  EXPECT_EQ(tokens_of("Checkbox"), "'C' H1 Y4 'ckbox'");
  // 256 characters or more become General; bytes alone do not count.
  EXPECT_TRUE(compile_number_format(std::string(256, '0'))->is_general);
  EXPECT_FALSE(compile_number_format(std::string(255, '0'))->is_general);
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\u00e9";  // 400 bytes, 200 characters
  EXPECT_FALSE(compile_number_format(wide)->is_general);
}

TEST(Compile, SectionSplit) {
  struct Case { std::string_view code; std::vector<std::string> want; };
  const Case cases[] = {
      {"0;-0;;@", {"0", "-0", "", "@"}},
      {";;;", {"", "", "", ""}},
      {"0;0;0;0;0", {"0", "0", "0", "0"}},
      {"\"a;b\"0;1", {"\"a;b\"0", "1"}},
      {"[h;]0;1", {"[h;]0", "1"}},
      {"0\\;0;1", {"0\\;0", "1"}},
      {"*;0;_;1", {"*;0", "_;1"}},
      {"0[;1", {"0[", "1"}},  // a "[" with no "]" after it is ordinary
      {"0", {"0"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_format_sections(c.code), c.want) << c.code;
}

TEST(Compile, SectionsAndTextSection) {
  auto f = compile_number_format("0;-0;;@");
  EXPECT_EQ(f->sections.size(), 4u);
  EXPECT_EQ(f->numeric_sections, 3u);
  EXPECT_EQ(f->text_section, 3u);
  auto g = compile_number_format(";;;");
  EXPECT_EQ(g->sections.size(), 4u);
  EXPECT_EQ(g->numeric_sections, 3u);
  EXPECT_EQ(g->text_section, 3u);
  auto h = compile_number_format("0;@");
  EXPECT_EQ(h->numeric_sections, 1u);
  EXPECT_EQ(h->text_section, 1u);
  auto k = compile_number_format("0;0;0;0.0");  // the fourth is the text section whatever its kind
  EXPECT_EQ(k->text_section, 3u);
  EXPECT_EQ(k->sections[3].kind, SectionKind::Number);
  auto t = compile_number_format("@");
  EXPECT_EQ(t->numeric_sections, 0u);
  EXPECT_EQ(t->text_section, 0u);
  auto n = compile_number_format("0;0");
  EXPECT_FALSE(n->text_section);
  EXPECT_EQ(n->numeric_sections, 2u);
}

TEST(Compile, BracketsColoursAndConditions) {
  auto f = compile_number_format("[Red]0;[Color 10]-0");
  EXPECT_EQ(f->sections[0].colour, FormatColour::named(FormatColour::Red));
  EXPECT_EQ(f->sections[1].colour, FormatColour::indexed(10));
  EXPECT_EQ(compile_number_format("[COLOR+10]0")->sections[0].colour, FormatColour::indexed(10));
  for (std::string_view code : {"[Color57]0", "[Color0]0", "[Color+]0", "[Color-5]0", "[Colorx]0", "[Color300]0"})
    EXPECT_FALSE(compile_number_format(code)->sections[0].colour.has_value()) << code;
  EXPECT_EQ(compile_number_format("[Blue][Green]0")->sections[0].colour, FormatColour::named(FormatColour::Green));

  auto c = compile_number_format("[<=9999999]###-####;(###) ###-####");
  EXPECT_EQ(c->sections[0].condition_op, ComparisonOp::LessOrEqual);
  EXPECT_EQ(c->sections[0].condition_value, 9999999);
  EXPECT_FALSE(c->sections[1].has_condition());
  struct Cond { std::string_view code; ComparisonOp op; double v; };
  const Cond conds[] = {
      {"[<abc]0", ComparisonOp::None, 0},     {"[<>0]0", ComparisonOp::NotEqual, 0},
      {"[>= 1e3 ]0", ComparisonOp::GreaterOrEqual, 1000}, {"[=-2.5]0", ComparisonOp::Equal, -2.5},
      {"[>1e999]0", ComparisonOp::None, 0},   {"[<1]0", ComparisonOp::Less, 1},
      {"[>1][<5]0", ComparisonOp::Less, 5},
  };
  for (const auto& k : conds) {
    const FormatSection& s = compile_number_format(k.code)->sections[0];
    EXPECT_EQ(s.condition_op, k.op) << k.code;
    if (k.op != ComparisonOp::None) {
      EXPECT_EQ(s.condition_value, k.v) << k.code;
    }
  }
}

TEST(Compile, TokenLists) {
  struct Case { std::string_view code; std::string want; };
  const Case cases[] = {
      // date/time: minutes versus months
      {"h:mm", "H1 ':' Min2"},
      {"mm:ss", "Min2 ':' S2"},
      {"mm/dd", "M2 '/' D2"},
      {"[h]:mm", "[H]1 ':' Min2"},
      {"mmm h", "M3 ' ' H1"},
      {"h AM/PM m", "H1 ' ' AMPM ' ' M1"},  // AM/PM sits between, so the "m" stays a month
      {"hh:mm:ss.000", "H2 ':' Min2 ':' S2 Sub3"},
      {"d.0", "D1 Sub1"},
      {"ss.00#", "S2 Sub2 '#'"},
      {"yyyy e", "Y4 ' ' Y4"},
      {"h:mm a/P", "H1 ':' Min2 ' ' A/P(aP)"},
      {"[ss].0", "[S]2 Sub1"},
      {"dddd yy #,?", "D4 ' ' Y2 ' #,?'"},
      // numbers: grouping, scaling, literal commas
      {"#,##0", "# # # 0"},
      {"0,", "0"},
      {"0,,", "0"},
      {",0", "',' 0"},
      {"0.0,0", "0 . 0 ',' 0"},
      // exponents
      {"0.00E+00", "0 . 0 0 E+ 0 0"},
      {"E+00", "'E+' 0 0"},
      {"0.0E+0.0", "0 . 0 E+ 0 '.' 0"},
      // fractions
      {"# ?/?", "# ' ' ? / ?"},
      {"# ?" "?/16", "# ' ' ? ? / den16"},
      {"0.0/4", "0 . 0 '/4'"},
      {"?/?/?", "? / ? '/' ?"},
      {"0 / 0", "0 ' ' / ' ' 0"},
      {"0/0E+0", "0 '/' 0 E+ 0"},
      {"# ?.?/?", "# ' ' ? . ? '/' ?"},  // a point came first: no fraction
      // currency, fill, escapes
      {"[$\u20ac-407] #,##0.00", "'\u20ac ' # # # 0 . 0 0"},
      {"[$-409]0", "0"},
      {"[$USD] 0", "'USD ' 0"},
      {"*-0", "*- 0"},
      {"0*", "0"},
      {"0\\", "0"},
      {"0_", "0"},
      {"_(0_)", "' ' 0 ' '"},
      {"\\E+0", "'E+' 0"},
      {"\"unterminated", "'unterminated'"},
      {"[DBNum1]0", "0"},
      {"0]", "0 ']'"},
      {"General\" kg\"", "G ' kg'"},
      {"@ \"x\" 0", "@ ' x ' 0"},
      {"a/b 0", "'a/b ' 0"},
      {"0 Ab", "0 ' Ab'"},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens_of(c.code), c.want) << c.code;
}

TEST(Compile, NumberSectionFlags) {
  auto s = [](std::string_view code) { return compile_number_format(code)->sections[0]; };
  EXPECT_TRUE(s("#,##0").grouping);
  EXPECT_EQ(s("0,").scale_count, 1);
  EXPECT_EQ(s("0,,").scale_count, 2);
  EXPECT_EQ(s("0.0,,").scale_count, 2);
  EXPECT_FALSE(s(",0").grouping);
  EXPECT_EQ(s("0%%").percent_count, 2);
  EXPECT_TRUE(s("0.00E+00").has_exponent);
  EXPECT_FALSE(s("E+00").has_exponent);
  EXPECT_TRUE(s("# ?/?").is_fraction);
  EXPECT_TRUE(s("# ?" "?/16").is_fraction);
  EXPECT_FALSE(s("0.0/4").is_fraction);
  auto eur = s("[$\u20ac-407] #,##0.00");
  EXPECT_TRUE(eur.has_currency);
  EXPECT_TRUE(eur.grouping);
  EXPECT_FALSE(s("[$-409]0").has_currency);
  EXPECT_TRUE(s("\"\u00a3\"0").has_currency);
  EXPECT_TRUE(s("\\\u20b90").has_currency);
  EXPECT_TRUE(s("\u0e3f0").has_currency);
  EXPECT_FALSE(s("\u00a40").has_currency);
  EXPECT_TRUE(s("*-0").has_fill);
  EXPECT_TRUE(s("0").has_digits);
  EXPECT_FALSE(s("\"Total\"").has_digits);
  EXPECT_EQ(s("\"Total\"").kind, SectionKind::Number);
  EXPECT_EQ(compile_number_format(";")->sections[1].kind, SectionKind::Number);  // an empty section
  EXPECT_EQ(compile_number_format("0;\"x\"@")->sections[1].kind, SectionKind::Text);
}

TEST(Compile, CountsAreCapped) {
  auto f = compile_number_format(std::string(300, 'y'));  // over 256 characters: General
  EXPECT_TRUE(f->is_general);
  auto g = compile_number_format(std::string(255, 'd'));
  EXPECT_EQ(g->sections[0].tokens[0].count, 255);
}

TEST(Category, Table) {
  struct Case { std::string_view code; FormatCategory want; };
  const Case cases[] = {
      {"General", FormatCategory::General},
      {"", FormatCategory::General},
      {"#,##0.00", FormatCategory::Number},
      {"0", FormatCategory::Number},
      {"_(\"$\"* #,##0.00_)", FormatCategory::Accounting},
      {"[$\u20ac-407] #,##0.00", FormatCategory::Currency},
      {"\"$\"#,##0", FormatCategory::Currency},
      {"\u00a30.00", FormatCategory::Currency},
      {"0%", FormatCategory::Percentage},
      {"0.00%;[Red]-0.00%", FormatCategory::Percentage},
      {"# ?/?", FormatCategory::Fraction},
      {"0.00E+00", FormatCategory::Scientific},
      {"m/d/yyyy", FormatCategory::Date},
      {"d-mmm", FormatCategory::Date},
      {"h:mm AM/PM", FormatCategory::Time},
      {"[h]:mm:ss", FormatCategory::Time},
      {"mm:ss", FormatCategory::Time},
      {"@", FormatCategory::Text},
      {"\"x\"@", FormatCategory::Text},
      {"00000", FormatCategory::Special},
      {"00000-0000", FormatCategory::Special},
      {"000-00-0000", FormatCategory::Special},
      {"[<=9999999]###-####;(###) ###-####", FormatCategory::Special},
      {"\"Total\"", FormatCategory::Custom},
      {"General;-General", FormatCategory::General},
      {"@;0", FormatCategory::Text},  // a Text first section that is not the text section
      {"checkbox", FormatCategory::General},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_category(*compile_number_format(c.code)), c.want) << c.code;
  }
  EXPECT_EQ(format_category_name(FormatCategory::Accounting), "Accounting");
  EXPECT_EQ(format_category_name(FormatCategory::Custom), "Custom");
}
