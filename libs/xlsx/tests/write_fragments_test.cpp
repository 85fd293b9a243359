#include <gtest/gtest.h>

#include "vorlane/xlsx/write_fragments.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

TEST(WritePieces, PasswordAttributes) {
  struct Case {
    core::PasswordHash hash;
    std::string_view prefix;
    std::string_view text;
  } cases[] = {
      {core::LegacyPasswordHash{0x4A1}, "", " password=\"04A1\""},
      {core::LegacyPasswordHash{0}, "", " password=\"0000\""},
      {core::LegacyPasswordHash{0xFFFF}, "workbook", " workbookPassword=\"FFFF\""},
      {core::IteratedPasswordHash{"SHA-512", "h+/=", "", 100000}, "",
       " algorithmName=\"SHA-512\" hashValue=\"h+/=\" saltValue=\"\" spinCount=\"100000\""},
      {core::IteratedPasswordHash{"a\"b", "<h>", "s&", 0}, "workbook",
       " workbookAlgorithmName=\"a&quot;b\" workbookHashValue=\"&lt;h&gt;\" workbookSaltValue=\"s&amp;\" "
       "workbookSpinCount=\"0\""},
  };
  for (const auto& c : cases) EXPECT_EQ(write_password_hash_attrs(c.hash, c.prefix), c.text);
  EXPECT_EQ(prefixed_attr_name("", "password"), "password");
  EXPECT_EQ(prefixed_attr_name("x", "1st"), "x1st");
  EXPECT_EQ(prefixed_attr_name("rev", "algorithmName"), "revAlgorithmName");
}

TEST(WritePieces, ConditionalFormatValues) {
  using V = model::CfValueKind;
  struct Case {
    V value;
    std::string_view cfvo, x14;
  } cases[] = {
      {V::min(), "<cfvo type=\"min\"/>", "<x14:cfvo type=\"min\"/>"},
      {V::max(), "<cfvo type=\"max\"/>", "<x14:cfvo type=\"max\"/>"},
      {V::number(50), "<cfvo type=\"num\" val=\"50\"/>", "<x14:cfvo type=\"num\"><xm:f>50</xm:f></x14:cfvo>"},
      {V::number(-3), "<cfvo type=\"num\" val=\"-3\"/>", "<x14:cfvo type=\"num\"><xm:f>-3</xm:f></x14:cfvo>"},
      {V::number(1e20), "<cfvo type=\"num\" val=\"1E20\"/>", "<x14:cfvo type=\"num\"><xm:f>1E20</xm:f></x14:cfvo>"},
      {V::percent(12.5), "<cfvo type=\"percent\" val=\"12.5\"/>",
       "<x14:cfvo type=\"percent\"><xm:f>12.5</xm:f></x14:cfvo>"},
      {V::percentile(90), "<cfvo type=\"percentile\" val=\"90\"/>",
       "<x14:cfvo type=\"percentile\"><xm:f>90</xm:f></x14:cfvo>"},
      {V::from_formula("=$A$1"), "<cfvo type=\"formula\" val=\"$A$1\"/>",
       "<x14:cfvo type=\"formula\"><xm:f>$A$1</xm:f></x14:cfvo>"},
      {V::from_formula("IF(A1<2,\"x\",0)"), "<cfvo type=\"formula\" val=\"IF(A1&lt;2,&quot;x&quot;,0)\"/>",
       "<x14:cfvo type=\"formula\"><xm:f>IF(A1&lt;2,\"x\",0)</xm:f></x14:cfvo>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(write_cfvo(c.value), c.cfvo);
    EXPECT_EQ(write_x14_cfvo(c.value), c.x14);
  }
}

TEST(WritePieces, TableColumnNames) {
  auto names = [](std::uint32_t width, std::vector<std::string> stored) {
    model::Table t;
    t.range = {{1, 1}, {8, 1 + width - 1}};
    for (auto& s : stored) t.columns.push_back({std::move(s)});
    return table_column_names(t);
  };
  using L = std::vector<std::string>;
  EXPECT_EQ(names(3, {}), (L{"Column1", "Column2", "Column3"}));
  EXPECT_EQ(names(3, {"Amount", "amount", "AMOUNT"}), (L{"Amount", "amount2", "AMOUNT3"}));
  EXPECT_EQ(names(2, {"   ", "B"}), (L{"Column1", "B"}));
  EXPECT_EQ(names(2, {"", "Column1"}), (L{"Column1", "Column12"}));
  EXPECT_EQ(names(2, {" Pad ", "x", "ignored"}), (L{" Pad ", "x"}));
  EXPECT_EQ(names(3, {"Ä", "ä", "a2"}), (L{"Ä", "ä2", "a2"}));
  EXPECT_EQ(names(3, {"a", "a", "a2"}), (L{"a", "a2", "a22"}));
}

TEST(WritePieces, NamesFormulasAndIds) {
  EXPECT_EQ(clean_name_chars("Sales 2024-Q1"), "Sales_2024_Q1");
  EXPECT_EQ(clean_name_chars("Größe.Ü"), "Größe.Ü");
  EXPECT_EQ(clean_name_chars("\\a\\b"), "\\a_b");
  EXPECT_EQ(clean_name_chars("日本語"), "日本語");
  EXPECT_EQ(clean_name_chars("a€$"), "a__");

  EXPECT_EQ(validation_formula_text("=A1<5"), "A1&lt;5");
  EXPECT_EQ(validation_formula_text("  \"a, b,c\"  "), "\"a, b,c\"");
  EXPECT_EQ(validation_formula_text("\"x<y\""), "\"x&lt;y\"");
  EXPECT_EQ(validation_formula_text(" $A$1:$A$9 "), "$A$1:$A$9");
  EXPECT_EQ(validation_formula_text("=SUM("), "SUM(");

  EXPECT_EQ(formula_text_literal(""), "\"\"");
  EXPECT_EQ(formula_text_literal("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(formula_text_literal(" <x> "), "\" <x> \"");

  std::uint64_t counter = 0;
  EXPECT_EQ(threaded_comment_ids(0, 2, counter, 0),
            (std::vector<std::string>{"{00000000-0000-4000-8001-000000000001}",
                                      "{00000000-0000-4000-8001-000000000002}",
                                      "{00000000-0000-4000-8001-000000000003}"}));
  EXPECT_EQ(counter, 3u);
  EXPECT_TRUE(threaded_comment_ids(2, 1, counter, 5).empty());
  EXPECT_EQ(counter, 3u);
  counter = 0xFFFF'FFFF'FFFFull;
  EXPECT_EQ(threaded_comment_ids(0, 0, counter, 0x1A), (std::vector<std::string>{"{0000001A-0000-4000-8001-000000000000}"}));
}
