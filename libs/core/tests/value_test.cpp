#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vorlane/core/value.hpp"

using namespace vorlane::core;

namespace {
Value N(double x) { return Value::number(x); }
Value T(std::string_view s) { return Value::text(s); }
Value B(bool b) { return Value::boolean(b); }
Value E(CellError e) { return Value::error(e); }
Value A(std::vector<Value> v) { return Value::array(array_row_from_values(std::move(v))); }
}  // namespace

TEST(NumberToText, Table) {
  struct Case { double x; const char* text; };
  const Case cases[] = {
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {100, "100"},
      {1234567.891, "1234567.891"},
      {999999999999999, "999999999999999"},
      {1e-9, "0.000000001"},
      {9.99e-10, "9.99E-10"},
      {1e-10, "1E-10"},
      {1e15, "1E+15"},
      {1.23456789012345678e17, "1.23456789012346E+17"},
      {-1.5e-10, "-1.5E-10"},
      {-0.0, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
      {-std::numeric_limits<double>::infinity(), "0"},
      {5e-324, "4.94065645841247E-324"},
      {1.7976931348623157e308, "1.79769313486232E+308"},
      {3.141592653589793, "3.14159265358979"},
      {1.000030517578125, "1.00003051757812"},
      {1.000213623046875, "1.00021362304688"},
      {-42, "-42"},
      {1e100, "1E+100"},
      // Just below a power of ten the fifteenth digit stays.
      {99999999999999.9, "99999999999999.9"},
      {99999.9999999999, "99999.9999999999"},
      {-9999999999999.99, "-9999999999999.99"},
      {0.0000999999999999999, "0.0000999999999999999"},
      {99999.99999999999, "100000"},
      {1e14, "100000000000000"},
      {1e-5, "0.00001"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_to_text(c.x), c.text) << c.x;
}

TEST(CompareValues, Table) {
  struct Case { Value a, b; Ordering want; };
  const Case cases[] = {
      {N(1), N(1 + 1e-15), Ordering::Equal},
      {N(1), N(1.0000000001), Ordering::Less},
      {N(0.1 + 0.2), N(0.3), Ordering::Equal},
      {T("abc"), T("ABC"), Ordering::Equal},
      {T("a"), T("B"), Ordering::Less},
      {N(5), T("5"), Ordering::Less},
      {T("z"), B(false), Ordering::Less},
      {B(true), E(CellError::NA), Ordering::Less},
      {E(CellError::Null), E(CellError::Div0), Ordering::Less},
      {E(CellError::NA), Value(), Ordering::Less},
      {Value(), N(0), Ordering::Equal},
      {Value(), T(""), Ordering::Equal},
      {Value(), B(false), Ordering::Equal},
      {Value(), N(-1), Ordering::Greater},
      {Value(), N(1), Ordering::Less},
      {Value(), A({N(1)}), Ordering::Less},
      {A({N(1)}), A({N(2)}), Ordering::Equal},
      {N(std::nan("")), N(1), Ordering::Equal},
      {T("straße"), T("STRASSE"), Ordering::Greater},  // ß lower-cases to itself, after "s"
      {T("Ä"), T("ä"), Ordering::Equal},
  };
  for (const auto& c : cases) EXPECT_EQ(compare_values(c.a, c.b), c.want) << value_display_text(c.a) << " vs " << value_display_text(c.b);
}

TEST(Coercions, BoolAndNumber) {
  EXPECT_EQ(value_to_bool(T(" true")).error(), CellError::Value);
  EXPECT_EQ(value_to_bool(T("TrUe")).value(), true);
  EXPECT_EQ(value_to_bool(N(std::nan(""))).value(), true);
  Value inner = A({T("7")});
  EXPECT_EQ(value_to_number(A({inner}), false).value(), 7);
  Value empty_array = Value::array(Array{0, 0, {}});
  EXPECT_EQ(value_to_number(empty_array, false).value(), 0);
  EXPECT_EQ(value_to_bool(empty_array).value(), false);
  EXPECT_EQ(value_to_text(empty_array).value(), "");
  EXPECT_EQ(value_to_number(E(CellError::Ref), false).error(), CellError::Ref);
  EXPECT_EQ(value_to_number(T("abc"), false).error(), CellError::Value);
  EXPECT_EQ(value_to_text(B(true)).value(), "TRUE");
}

TEST(Coercions, TopLeftAndDisplay) {
  Value inner = A({N(1), N(2)});
  Value outer = A({inner});
  Value tl = value_top_left_clone(outer);
  ASSERT_TRUE(tl.is_array());
  EXPECT_TRUE(tl.shared_array().ptr_eq(inner.shared_array()));
  EXPECT_EQ(value_display_text(E(CellError::NA)), "#N/A");
  EXPECT_EQ(value_display_text(A({E(CellError::NA)})), "");
}

TEST(Arrays, Makers) {
  EXPECT_FALSE(array_new(0, 0, {}).has_value());
  EXPECT_TRUE(array_new(2, 3, std::vector<Value>(6)).has_value());
  EXPECT_FALSE(array_new(2, 3, std::vector<Value>(5)).has_value());
  Array row = array_row_from_values({});
  ASSERT_EQ(row.rows, 1u);
  EXPECT_EQ(row.data[0], E(CellError::Calc));
  Array a = *array_new(2, 3, {N(1), N(2), N(3), N(4), N(5), N(6)});
  Array t = array_transpose(a);
  EXPECT_EQ(t.rows, 3u);
  EXPECT_EQ(t.at(2, 1), N(6));
  EXPECT_EQ(t.at(1, 0), N(2));
}

TEST(Values, SharingAndCopies) {
  Value t = T("shared");
  Value u = t;
  EXPECT_TRUE(t.shared_text().ptr_eq(u.shared_text()));
  EXPECT_EQ(t.shared_text().use_count(), 2u);
  Value moved = std::move(u);
  EXPECT_EQ(t.shared_text().use_count(), 2u);
  EXPECT_TRUE(u.is_empty());
  EXPECT_EQ(sizeof(Value), 16u);
}

TEST(ErrorLiterals, Parse) {
  EXPECT_EQ(parse_error_literal("#getting_data"), CellError::GettingData);
  EXPECT_EQ(parse_error_literal("#n/a"), CellError::NA);
  EXPECT_EQ(parse_error_literal("#Div/0!"), CellError::Div0);
  EXPECT_FALSE(parse_error_literal("#N/A!").has_value());
  EXPECT_FALSE(parse_error_literal(" #N/A").has_value());
  EXPECT_EQ(error_type_number(CellError::Calc), 14);
  EXPECT_EQ(error_type_number(CellError::Circ), 15);
}

TEST(RoundTo15, Basics) {
  EXPECT_EQ(round_to_15_digits(0.1 + 0.2), 0.3);
  EXPECT_EQ(format_significant(1e15, 15), "1E+15");
  EXPECT_EQ(format_significant(1.5e-10, 15), "1.5E-10");
}
