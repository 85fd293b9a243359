#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "case_table.hpp"
#include "vorlane/numfmt/cache.hpp"

using namespace vorlane;
using namespace vorlane::numfmt;
using core::CellError;
using core::Value;

TEST(FormatValue, CaseTable) {
  const auto cases = table::load_cases(table::case_data("format_cases.tsv"));
  ASSERT_GT(cases.size(), 100u);
  for (const auto& c : cases) {
    auto f = compile_number_format(c.code);
    EXPECT_EQ(format_value(c.value, *f, c.date1904), c.want)
        << "format_cases.tsv:" << c.line << ": " << c.value_text << " with \"" << c.code << "\"";
  }
}

TEST(FormatValue, NonFiniteAndArrays) {
  auto f = compile_number_format("0.00");
  for (double x : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    FormattedValue v = format_value(Value::number(x), *f, false);
    EXPECT_EQ(v.text, "#NUM!");
    EXPECT_FALSE(v.is_number);
  }
  core::Array arr{1, 2, {Value::number(1.5), Value::text("x")}};
  EXPECT_EQ(format_value(Value::array(arr), *f, false).text, "1.50");
  EXPECT_EQ(format_value(Value::array(core::Array{}), *f, false).text, "");
  core::Array nested{1, 1, {Value::array(arr)}};
  EXPECT_EQ(format_value(Value::array(nested), *f, false).text, "");
}

TEST(FormatValueWithCode, TextFunctionContract) {
  using R = std::expected<std::string, CellError>;
  auto text = [](const Value& v, std::string_view code, bool d1904 = false) {
    return format_value_with_code(v, code, d1904);
  };
  EXPECT_EQ(text(Value::number(1234.5), "#,##0.00"), R("1,234.50"));
  EXPECT_EQ(text(Value::text("12"), "000"), R("012"));
  EXPECT_EQ(text(Value::text(" 12 "), "000"), R("012"));
  EXPECT_EQ(text(Value::text("abc"), "000"), R("abc"));
  EXPECT_EQ(text(Value::text("1,234"), "0"), R("1234"));  // text that reads as a typed number
  EXPECT_EQ(text(Value::text("$1,234"), "0.0"), R("1234.0"));
  EXPECT_EQ(text(Value::text("50%"), "0.00"), R("0.50"));
  EXPECT_EQ(text(Value::text("abc"), "0;0;0;\\[@\\]"), R("[abc]"));
  EXPECT_EQ(text(Value::boolean(true), "0"), R("TRUE"));
  EXPECT_EQ(text(Value::boolean(false), "0;0;0;\"<\"@\">\""), R("<FALSE>"));
  EXPECT_EQ(text(Value::number(-1), "yyyy"), R(std::unexpected(CellError::Value)));
  EXPECT_EQ(text(Value::number(std::nan("")), "0"), R(std::unexpected(CellError::Num)));
  EXPECT_EQ(text(Value::error(CellError::NA), "0"), R(std::unexpected(CellError::NA)));
  EXPECT_EQ(text(Value(), "0.0"), R("0.0"));
  EXPECT_EQ(text(Value::number(5), ""), R(""));
  EXPECT_EQ(text(Value::array(core::Array{}), "0.0"), R("0.0"));
  EXPECT_EQ(text(Value::array(core::Array{1, 1, {Value::number(2)}}), "0.0"), R("2.0"));
  core::Array inner{1, 1, {Value::number(2)}};
  EXPECT_EQ(text(Value::array(core::Array{1, 1, {Value::array(inner)}}), "0"), R(std::unexpected(CellError::Value)));
  EXPECT_EQ(text(Value::number(0), "d/m/yyyy", true), R("1/1/1904"));

  // The limit counts characters, not bytes: 255 two-byte characters are still a code.
  EXPECT_EQ(text(Value::number(1), std::string(300, '0')), R(std::unexpected(CellError::Value)));
  EXPECT_EQ(text(Value::number(1), std::string(256, '0')), R(std::unexpected(CellError::Value)));
  EXPECT_EQ(text(Value::number(1), std::string(255, '0')), R(std::string(254, '0') + "1"));
  std::string euros;
  for (int i = 0; i < 255; ++i) euros += "\u00e9";
  EXPECT_EQ(text(Value::number(1), euros), R(euros));
}

TEST(FormatValue, PrependMovesFill) {
  FormattedValue v;
  v.text = "5";
  v.fill = U'-';
  v.fill_position = 0;
  prepend_text(v, "\u20ac");
  EXPECT_EQ(v.text, "\u20ac5");
  EXPECT_EQ(v.fill_position, 3u);
}

TEST(GeneralSection, WidthAndHashes) {
  auto f = compile_number_format("General");
  EXPECT_TRUE(f->is_general);
  auto g = compile_number_format("\"x\"General");
  const FormatSection& s = g->sections[0];
  EXPECT_EQ(render_general_section(s, 123456.789, 4).text, "x####");
  EXPECT_EQ(render_general_section(s, 123456.789, 40).text, "x123456.789");
  EXPECT_EQ(render_general_section(s, 5, 0).text, "x#");
  EXPECT_FALSE(render_general_section(s, 5, 11).zero);
}
