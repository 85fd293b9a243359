#include <gtest/gtest.h>

#include "engine_test_support.hpp"
#include "vorlane/engine/delimited_export.hpp"

using namespace enginetest;

namespace {

mdl::StyleId style_with_format(mdl::Workbook& wb, std::string_view code) {
  mdl::Style st = mdl::default_style();
  st.num_fmt = cr::SharedText(code);
  return mdl::style_table_intern(wb.styles, st);
}

std::string csv(const mdl::Workbook& wb, std::uint8_t delimiter = ',') {
  auto r = eng::export_delimited(wb, *wb.sheets[0], delimiter);
  EXPECT_TRUE(r) << (r ? "" : eng::command_error_text(r.error()));
  return r ? *r : std::string();
}

mdl::Sheet& first(mdl::Workbook& wb) { return mdl::sheet_make_mut(wb.sheets[0]); }

}  // namespace

TEST(DelimitedExport, CoversTheUsedRangeOnly) {
  mdl::Workbook wb = mdl::workbook_new();
  EXPECT_EQ(csv(wb), "");  // an empty sheet gives empty output
  put(first(wb), "B2", num(1));
  put(first(wb), "C3", txt("x"));
  EXPECT_EQ(csv(wb), "1,\r\n,x\r\n");
}

TEST(DelimitedExport, NumbersAndDisplayTexts) {
  mdl::Workbook wb = mdl::workbook_new();
  const mdl::StyleId two = style_with_format(wb, "0.00");
  const mdl::StyleId date = style_with_format(wb, "m/d/yyyy");
  const mdl::StyleId general_lower = style_with_format(wb, "general");
  mdl::Sheet& sh = first(wb);
  const struct {
    const char* cell;
    cr::Value value;
    mdl::StyleId style;
    std::string want;
  } cases[] = {
      {"A1", num(0.1 + 0.2), 0, "0.30000000000000004"},
      {"A2", num(0.1 + 0.2), two, "0.30"},
      {"A3", num(45000), date, "3/15/2023"},
      {"A4", num(1e20), 0, "100000000000000000000"},
      {"A5", num(1.5e-7), 0, "0.00000015"},
      {"A6", num(42), 0, "42"},
      {"A7", num(-2.5), 0, "-2.5"},
      {"A8", num(123456789.125), general_lower, "123456789.125"},
      {"A9", cr::Value::boolean(true), 0, "TRUE"},
      {"A10", cr::Value::error(cr::CellError::Div0), 0, "#DIV/0!"},
      {"A11", num(5e-324), 0, std::string("0.").append(323, '0').append("5")},
  };
  for (const auto& c : cases) put(sh, c.cell, c.value, c.style);
  const std::string out = csv(wb);
  std::size_t pos = 0;
  for (const auto& c : cases) {
    const std::size_t end = out.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(out.substr(pos, end - pos), c.want) << c.cell;
    pos = end + 2;
  }
}

TEST(DelimitedExport, FormulaCellsGiveTheirValuesAndSpillsTheirElements) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sh = first(wb);
  put_formula(sh, "A1", "1+1", num(2));
  put_formula(sh, "B1", "SEQUENCE(2)", num(1));
  sh.spill_ranges[{0, 1}] = *cr::parse_range_a1("B1:B2");
  sh.spilled_values[{1, 1}] = num(2);
  // A formula that has not produced a value yet gives an empty field.
  put_formula(sh, "C1", "NOW()");
  EXPECT_EQ(csv(wb), "2,1,\r\n,2,\r\n");
}

TEST(DelimitedExport, QuotesFieldsThatNeedIt) {
  const struct {
    const char* text;
    std::uint8_t delimiter;
    const char* want;
  } cases[] = {
      {"plain", ',', "plain"},
      {"a,b", ',', "\"a,b\""},
      {"say \"hi\", then go", ',', "\"say \"\"hi\"\", then go\""},
      {"two\nlines", ',', "\"two\nlines\""},
      {"cr\ronly", ',', "\"cr\ronly\""},
      {"a,b", '\t', "a,b"},  // in TSV a comma alone does not force quoting
      {"a\tb", '\t', "\"a\tb\""},
      {"q\"", '\t', "\"q\"\"\""},
      {"x;y", ';', "\"x;y\""},
      {"x,y", ';', "x,y"},
      {"\xC2\xA7 sign", 0xA7, "\"\xC2\xA7 sign\""},
      {"no \xC2\xA8 here", 0xA7, "no \xC2\xA8 here"},
  };
  for (const auto& c : cases) {
    mdl::Workbook wb = mdl::workbook_new();
    put(first(wb), "A1", txt(c.text));
    put(first(wb), "B1", num(1));
    const std::string delim = c.delimiter >= 0x80 ? std::string{char(0xC2), char(c.delimiter)} : std::string(1, char(c.delimiter));
    EXPECT_EQ(csv(wb, c.delimiter), std::string(c.want) + delim + "1\r\n") << c.text;
  }
  mdl::Workbook wb = mdl::workbook_new();
  put(first(wb), "A1", txt("a"));
  put(first(wb), "B1", txt("b"));
  EXPECT_EQ(csv(wb, 0), "a,b\r\n");  // byte 0 means the comma
}

TEST(DelimitedExport, RowAndColumnStylesFormatSpilledPositions) {
  mdl::Workbook wb = mdl::workbook_new();
  const mdl::StyleId pct = style_with_format(wb, "0%");
  mdl::Sheet& sh = first(wb);
  put_formula(sh, "A1", "SEQUENCE(2,2)", num(0.25));
  sh.spill_ranges[{0, 0}] = *cr::parse_range_a1("A1:B2");
  sh.spilled_values[{0, 1}] = num(0.5);
  sh.spilled_values[{1, 0}] = num(0.75);
  sh.spilled_values[{1, 1}] = num(1);
  sh.cols[1].style = pct;  // column B
  EXPECT_EQ(csv(wb), "0.25,50%\r\n0.75,100%\r\n");
  sh.rows[1].style = 0;  // a row's style comes before its column's
  EXPECT_EQ(csv(wb), "0.25,50%\r\n0.75,1\r\n");
}

TEST(DelimitedExport, RefusesBlocksOverTheLimit) {
  mdl::Workbook wb = mdl::workbook_new();
  put(first(wb), "A1", num(1));
  put(first(wb), "XFD1048576", num(2));
  auto r = eng::export_delimited(wb, *wb.sheets[0], ',');
  ASSERT_FALSE(r);
  EXPECT_EQ(eng::command_error_text(r.error()),
            "the file is too large: the CSV would be at least 16385 MiB (1048576 rows by 16384 columns), over the "
            "limit of 512 MiB; export a smaller range");
}

TEST(DelimitedExport, StopsAfterTheRowThatPassesTheLimit) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& sh = first(wb);
  const cr::Value wide = txt(std::string(99'998, 'w'));  // 100,000 bytes a row with its line ending
  for (std::uint32_t r = 0; r < 30; ++r) put(sh, fmt::format("A{}", r + 1), wide);
  auto out = eng::write_delimited_text(wb, *wb.sheets[0], ',', 1'048'576);
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().text(),
            "the file is too large: the CSV would be more than 1 MiB (stopped at row 11), over the limit of 1 MiB; "
            "export a smaller range");
  EXPECT_TRUE(eng::write_delimited_text(wb, *wb.sheets[0], ',', 3'000'000));
}

TEST(DelimitedExport, PlainShortestNumbers) {
  const struct {
    double x;
    const char* want;
  } cases[] = {{0.1, "0.1"}, {-0.0, "0"}, {1e20, "100000000000000000000"}, {1.5e-7, "0.00000015"},
               {-42, "-42"}, {1e15 + 0.5, "1000000000000000.5"}, {123.456, "123.456"}};
  for (const auto& c : cases) {
    std::string out;
    eng::append_plain_shortest(out, c.x);
    EXPECT_EQ(out, c.want);
  }
}
