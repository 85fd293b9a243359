#include <gtest/gtest.h>

#include <string>

#include "test_util.hpp"
#include "vorlane/formula/references.hpp"

using namespace vorlane::formula;

namespace {

std::string struct_dump(std::string_view table, std::string_view text) {
  auto r = parse_struct_ref(table, text);
  if (!r) return "error: " + r.error();
  return test::dump(Expr::struct_ref(std::move(*r)));
}

}  // namespace

TEST(References, RowNumbers) {
  EXPECT_EQ(parse_row_number("3"), (RowNumber{2, false}));
  EXPECT_EQ(parse_row_number("$3"), (RowNumber{2, true}));
  EXPECT_EQ(parse_row_number("$$3"), (RowNumber{2, true}));
  EXPECT_EQ(parse_row_number("+3"), (RowNumber{2, false}));
  EXPECT_EQ(parse_row_number("1048576"), (RowNumber{1048575, false}));
  EXPECT_EQ(parse_row_number("0001"), (RowNumber{0, false}));
  for (const char* bad : {"", "$", "0", "+", "-", "-3", "++3", "1048577", "99999999999999999999", "3a", "a"})
    EXPECT_FALSE(parse_row_number(bad)) << bad;
}

TEST(References, StructuredReferenceText) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Sales", "Qty", "Struct(Sales||Qty|-)"},
      {"Sales", "[Qty]:[Price]", "Struct(Sales||Qty|Price)"},
      {"Sales", "[Qty],[Price]", "Struct(Sales||Qty|Price)"},
      {"Sales", "[#Headers],[#Data],[Qty]", "Struct(Sales|#Headers,#Data|Qty|-)"},
      {"", "@Qty", "Struct(|#This Row|Qty|-)"},
      {"Sales", "@", "Struct(Sales|#This Row|-|-)"},
      {"Sales", " @ ", "Struct(Sales|#This Row|-|-)"},
      {"Sales", "@[]", "Struct(Sales|#This Row|-|-)"},
      {"Sales", "@[Unit Price]", "Struct(Sales|#This Row|Unit Price|-)"},
      {"Sales", "#this ROW", "Struct(Sales|#This Row|-|-)"},
      {"Sales", "#This  Row", "Struct(Sales||#This  Row|-)"},
      {"Sales", " #Totals ", "Struct(Sales|#Totals|-|-)"},
      {"Sales", "", "Struct(Sales||-|-)"},
      {"Sales", "  ", "Struct(Sales||-|-)"},
      {"Sales", " Qty", "Struct(Sales|| Qty|-)"},
      {"Sales", "[ Qty]", "Struct(Sales|| Qty|-)"},
      {"Sales", "Q'[1']", "Struct(Sales||Q[1]|-)"},
      {"Sales", "It''s", "Struct(Sales||It's|-)"},
      {"Sales", "a']b", "Struct(Sales||a]b|-)"},
      {"Sales", "[a[b]c]", "error: unexpected `a[b]c` in structured reference"},
      {"Sales", "[#This Row],Qty", "Struct(Sales|#This Row|Qty|-)"},
      {"Sales", "[#This Row], Qty ", "Struct(Sales|#This Row|Qty|-)"},
      {"Sales", "[#Data],Qty", "error: unexpected `,Qty` in structured reference"},
      {"Sales", "[#This Row],[A],B", "error: unexpected `,B` in structured reference"},
      {"Sales", "[#This Row],a:b", "error: unexpected `,a:b` in structured reference"},
      {"Sales", "[A],[B],[C]", "error: a structured reference names at most two columns"},
      {"Sales", "[A] x [B]", "error: unexpected `x` in structured reference"},
      {"Sales", "[A]]", "error: unexpected `]` in structured reference"},
      {"Sales", "[Qty", "error: unclosed `[` in structured reference"},
      {"Sales", "Q]ty", "error: unexpected `Q]ty` in structured reference"},
  };
  for (const auto& [table, text, want] : cases) EXPECT_EQ(struct_dump(table, text), want) << text;
}

TEST(References, ColumnEscapingRoundTrips) {
  const std::pair<const char*, const char*> cases[] = {
      {"Q[1]", "Q'[1']"}, {"It's", "It''s"}, {"#", "'#"}, {"a]b", "a']b"}, {"plain", "plain"}, {"", ""}};
  for (const auto& [name, escaped] : cases) {
    EXPECT_EQ(escape_struct_column(name), escaped);
    EXPECT_EQ(unescape_struct_column(escaped).value_or("?"), name);
  }
  EXPECT_EQ(unescape_struct_column("ab'").value_or("?"), "ab");
  EXPECT_EQ(unescape_struct_column("a[b").error(), "unexpected `a[b` in structured reference");
}

TEST(References, TableItems) {
  EXPECT_EQ(table_item_from_text(" #ALL "), TableItem::All);
  EXPECT_EQ(table_item_from_text("#data"), TableItem::Data);
  EXPECT_EQ(table_item_from_text("#Headers"), TableItem::Headers);
  EXPECT_EQ(table_item_from_text("#totals"), TableItem::Totals);
  EXPECT_EQ(table_item_from_text("#this row"), TableItem::ThisRow);
  EXPECT_FALSE(table_item_from_text("#This  Row"));
  EXPECT_FALSE(table_item_from_text("All"));
}

TEST(References, ReplaceCharWithPair) {
  EXPECT_EQ(replace_char_with_pair("a\"b\"", '"', "\"\""), "a\"\"b\"\"");
  EXPECT_EQ(replace_char_with_pair("It's", '\'', "''"), "It''s");
  EXPECT_EQ(replace_char_with_pair("", '\'', "''"), "");
}
