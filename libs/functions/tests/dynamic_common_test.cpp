// Row identity, the family's sort order and building results from rows.
#include <gtest/gtest.h>

#include "function_test_support.hpp"
#include "vorlane/functions/dynamic.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;
using core::Ordering;

std::string key_of(std::string_view literal) {
  Value v = V(literal);
  return group_key_text(std::span<const Value>(&v, 1));
}

TEST(DynamicCommon, GroupKeyText) {
  EXPECT_EQ(key_of(R"("ABC")"), key_of(R"("abc")"));
  EXPECT_NE(key_of("1"), key_of(R"("1")"));
  EXPECT_EQ(key_of("-0.0"), key_of("0"));
  EXPECT_NE(key_of(""), key_of(R"("")"));  // Empty is not the empty text
  EXPECT_NE(key_of("0.30000000000000004"), key_of("0.3"));
  EXPECT_EQ(key_of("#N/A"), key_of("#n/a"));
  EXPECT_NE(key_of("#N/A"), key_of("#DIV/0!"));
  EXPECT_NE(key_of("TRUE"), key_of("1"));
  EXPECT_EQ(key_of("{5,6}"), key_of("5"));
  // Lists: the separator keeps ("a","bc") apart from ("ab","c").
  std::vector<Value> ab_c{txt("ab"), txt("c")}, a_bc{txt("a"), txt("bc")};
  EXPECT_NE(group_key_text(ab_c), group_key_text(a_bc));
  std::vector<Value> upper{txt("STRASSE")}, lower{txt("strasse")};
  EXPECT_EQ(group_key_text(upper), group_key_text(lower));
}

TEST(DynamicCommon, SortKeyOrder) {
  struct Case {
    const char* a;
    const char* b;
    int dir;
    Ordering want;
  };
  const Case cases[] = {
      {"", "5", -1, Ordering::Greater},     // blanks last, descending too
      {"", "5", 1, Ordering::Greater},
      {"5", "", -1, Ordering::Less},
      {"", "", 1, Ordering::Equal},
      {"#N/A", "#DIV/0!", 1, Ordering::Equal},
      {"#N/A", "#DIV/0!", -1, Ordering::Equal},
      {"TRUE", "5", -1, Ordering::Less},
      {"TRUE", "5", 1, Ordering::Greater},
      {R"("a")", R"("A")", 1, Ordering::Equal},
      {R"("")", R"("a")", 1, Ordering::Less},
      {"2", R"("a")", -1, Ordering::Greater},
      {"#N/A", "TRUE", 1, Ordering::Greater},
  };
  for (const Case& c : cases) {
    Value a = V(c.a), b = V(c.b);
    EXPECT_EQ(compare_sort_key(a, b, c.dir), c.want) << c.a << " vs " << c.b << " dir " << c.dir;
  }
  // Levels: the first unequal level decides.
  std::vector<Value> x{num(1), num(2)}, y{num(1), num(3)};
  std::vector<int> dirs{1, -1};
  EXPECT_EQ(compare_sort_keys(x, y, dirs), Ordering::Greater);
  std::vector<int> one{1};
  EXPECT_EQ(compare_sort_keys(x, y, one), Ordering::Equal);
}

TEST(DynamicCommon, RowsToArray) {
  std::vector<std::vector<Value>> rows{{num(1), num(2), num(3)}, {num(4)}};
  auto r = rows_to_array(std::move(rows), err(CellError::NA));
  ASSERT_TRUE(r);
  EXPECT_TRUE(same_value(*r, V("{1,2,3;4,#N/A,#N/A}"))) << show(*r);
  std::vector<std::vector<Value>> empties(3);
  auto e = rows_to_array(std::move(empties), Value());
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error(), CellError::Calc);
  auto none = rows_to_array({}, Value());
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), CellError::Calc);
}

}  // namespace
}  // namespace vorlane::functions
