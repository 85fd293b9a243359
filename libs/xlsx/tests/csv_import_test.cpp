#include <gtest/gtest.h>

#include <string>

#include "vorlane/core/dates.hpp"
#include "vorlane/model/cell_store.hpp"
#include "vorlane/xlsx/csv_import.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

namespace {

DelimitedImport import_ok(std::string_view bytes, CsvImportOptions o = {}) {
  auto r = import_delimited_text(bytes, o);
  EXPECT_TRUE(r) << (r ? "" : r.error().text());
  return r ? std::move(*r) : DelimitedImport{model::workbook_new(), {}};
}

const model::Sheet& sheet_of(const DelimitedImport& d) { return *d.workbook.sheets.at(0); }

const model::Cell* cell_at(const DelimitedImport& d, std::uint32_t row, std::uint32_t col) {
  return model::cell_store_get(sheet_of(d).cells, row, col);
}

std::string text_at(const DelimitedImport& d, std::uint32_t row, std::uint32_t col) {
  const model::Cell* c = cell_at(d, row, col);
  if (!c) return "<empty>";
  if (!c->value.is_text()) return "<not text>";
  return std::string(c->value.as_text());
}

std::string number_format_at(const DelimitedImport& d, std::uint32_t row, std::uint32_t col) {
  const model::Cell* c = cell_at(d, row, col);
  return c ? std::string(model::style_by_id(d.workbook.styles, c->style).num_fmt.view()) : "<empty>";
}

CsvImportOptions text_only() {
  CsvImportOptions o;
  o.parse_values = 0;
  return o;
}

}  // namespace

TEST(CsvImport, DelimiterDetection) {
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "a;b\n";
  struct Case {
    const char* name;
    std::string text;
    char delimiter;
  } cases[] = {
      {"semicolon lines", "a;b;c\n1;2,5;3\n", ';'},
      {"comma inside quotes not counted", "name,note\nx,\"a,b\"\n", ','},
      {"tie keeps comma", "a,b,c;d;e\n1,2,3;4;5\n", ','},
      {"larger total wins", "a,b,c;d;e\n1,2,3;4;5;6\n", ';'},
      {"tab", "a\tb\n1\t2\n", '\t'},
      {"no candidate", "just one column\nanother\n", ','},
      {"blank and CR-only lines not counted", "a;b\n\n\r\n\r\r\nc;d\n", ';'},
      {"semicolon missing on one line", "a;b\nc\n", ','},
      {"line cut by the budget counts", std::string(70000, 'x') + ";y\n", ','},
      {"twenty lines only", twenty + "no delimiter here\n", ';'},
  };
  for (const auto& c : cases) EXPECT_EQ(detect_delimiter(c.text, U'"'), c.delimiter) << c.name;

  auto d = import_ok("a;b;c\n1;2,5;3\n", text_only());
  EXPECT_EQ(d.workbook.csv_delimiter, ';');
  EXPECT_EQ(text_at(d, 1, 1), "2,5");

  auto one = import_ok("single column\nsecond line\n");
  EXPECT_EQ(one.workbook.csv_delimiter, ',');
  EXPECT_EQ(text_at(one, 1, 0), "second line");
  EXPECT_EQ(model::cell_store_bounds(sheet_of(one).cells), (core::RangeRef{{0, 0}, {1, 0}}));
}

TEST(CsvImport, QuoteMustDifferFromDelimiter) {
  CsvImportOptions o;
  o.quote = ',';
  auto r = import_delimited_text("plain words\nmore\n", o);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), XlsxError::invalid("the delimiter and quote character must differ"));
  EXPECT_EQ(r.error().text(), "the file is not a valid spreadsheet: the delimiter and quote character must differ");

  o.quote = 0;
  o.delimiter = '"';
  EXPECT_FALSE(import_delimited_text("a", o));
}

TEST(CsvImport, Quoting) {
  auto d = import_ok(
      "\"a\"\"b\",\"ab\"cd,ab\"cd,\"\",\"x,y\"\n"
      "\"line\nbreak\",\"cr\r\nlf\",\"\"\"\",end\n"
      "\"unclosed, runs\nto the end",
      text_only());
  EXPECT_EQ(text_at(d, 0, 0), "a\"b");
  EXPECT_EQ(text_at(d, 0, 1), "abcd");
  EXPECT_EQ(text_at(d, 0, 2), "ab\"cd");
  EXPECT_EQ(text_at(d, 0, 3), "<empty>");  // a quoted empty field stores nothing
  EXPECT_EQ(text_at(d, 0, 4), "x,y");
  EXPECT_EQ(text_at(d, 1, 0), "line\nbreak");
  EXPECT_EQ(text_at(d, 1, 1), "cr\r\nlf");
  EXPECT_EQ(text_at(d, 1, 2), "\"");
  EXPECT_EQ(text_at(d, 1, 3), "end");
  EXPECT_EQ(text_at(d, 2, 0), "unclosed, runs\nto the end");
  EXPECT_EQ(model::cell_store_bounds(sheet_of(d).cells)->end.row, 2u);

  // Text after a closing quote joins the field, with doubled quotes before it.
  auto t = import_ok("\"a\"\"b\"c\"d,e\n", text_only());
  EXPECT_EQ(text_at(t, 0, 0), "a\"bc\"d");
  EXPECT_EQ(text_at(t, 0, 1), "e");

  // A different quote character, and a non-ASCII delimiter.
  CsvImportOptions o = text_only();
  o.quote = '\'';
  o.delimiter = 0xA7;  // section sign
  auto s = import_ok("'a\xC2\xA7" "b'\xC2\xA7\"c\"\n", o);
  EXPECT_EQ(text_at(s, 0, 0), "a\xC2\xA7" "b");
  EXPECT_EQ(text_at(s, 0, 1), "\"c\"");
  EXPECT_EQ(s.workbook.csv_delimiter, 0xA7);
}

TEST(CsvImport, RecordsAndRows) {
  auto cr = import_ok("a,b\rc,d", text_only());
  EXPECT_EQ(text_at(cr, 1, 0), "c");
  EXPECT_EQ(text_at(cr, 1, 1), "d");

  auto gaps = import_ok("1,2\n\n3,4\n");
  EXPECT_TRUE(cell_at(gaps, 0, 0));
  EXPECT_FALSE(cell_at(gaps, 1, 0));
  ASSERT_TRUE(cell_at(gaps, 2, 1));
  EXPECT_EQ(cell_at(gaps, 2, 1)->value, core::Value::number(4));
  EXPECT_EQ(model::cell_store_bounds(sheet_of(gaps).cells)->end.row, 2u);
  EXPECT_TRUE(gaps.warnings.empty());

  auto crlf = import_ok("a,b\r\n\r\nc\r\n", text_only());
  EXPECT_EQ(text_at(crlf, 2, 0), "c");
  EXPECT_EQ(model::cell_store_bounds(sheet_of(crlf).cells)->end.row, 2u);

  auto empty = import_ok("");
  EXPECT_EQ(empty.workbook.sheets.size(), 1u);
  EXPECT_EQ(sheet_of(empty).name, "Sheet1");
  EXPECT_TRUE(sheet_of(empty).cells.empty());
}

TEST(CsvImport, GridLimitsAreReported) {
  std::string wide;
  for (int i = 0; i < 20'000; ++i) wide += std::to_string(i) + ",";
  wide += "last\nnext\n";
  auto w = import_ok(wide);
  EXPECT_EQ(model::cell_store_bounds(sheet_of(w).cells), (core::RangeRef{{0, 0}, {1, 16'383}}));
  ASSERT_TRUE(cell_at(w, 0, 16'383));
  EXPECT_EQ(cell_at(w, 0, 16'383)->value, core::Value::number(16'383));
  EXPECT_EQ(text_at(w, 1, 0), "next");
  ASSERT_EQ(w.warnings.size(), 1u);
  EXPECT_EQ(w.warnings[0], kWarnFieldsDropped);

  // Empty lines fill the grid cheaply; the last row still takes a record.
  std::string tall(1'048'575, '\n');
  tall += "kept\ndropped\nalso dropped\n";
  auto t = import_ok(tall, text_only());
  EXPECT_EQ(text_at(t, 1'048'575, 0), "kept");
  EXPECT_EQ(sheet_of(t).cells.len(), 1u);
  ASSERT_EQ(t.warnings.size(), 1u);
  EXPECT_EQ(t.warnings[0], kWarnRowsDropped);

  std::string exactly(1'048'575, '\n');
  exactly += "kept\n";
  EXPECT_TRUE(import_ok(exactly).warnings.empty());
}

TEST(CsvImport, TypedValues) {
  auto d = import_ok("10%,TRUE,'007,\"$1,234.50\",$2.00,#N/A,2024-03-15, \n");
  ASSERT_TRUE(cell_at(d, 0, 0));
  EXPECT_EQ(cell_at(d, 0, 0)->value, core::Value::number(0.1));
  EXPECT_EQ(number_format_at(d, 0, 0), "0%");
  EXPECT_EQ(cell_at(d, 0, 1)->value, core::Value::boolean(true));
  EXPECT_EQ(cell_at(d, 0, 1)->style, 0u);
  EXPECT_EQ(text_at(d, 0, 2), "007");
  EXPECT_EQ(cell_at(d, 0, 3)->value, core::Value::number(1234.5));
  EXPECT_EQ(cell_at(d, 0, 5)->value, core::Value::error(core::CellError::NA));
  // Two currency fields of one format share one style; the table grew once per format.
  EXPECT_EQ(cell_at(d, 0, 3)->style, cell_at(d, 0, 4)->style);
  const auto styles = d.workbook.styles.styles.size();
  EXPECT_EQ(styles, 4u);  // default, percent, currency, date
  const double serial1900 = cell_at(d, 0, 6)->value.as_number();
  EXPECT_EQ(serial1900, *core::date_to_serial(false, 2024, 3, 15));

  CsvImportOptions o1904;
  o1904.date1904 = 1;
  auto d1904 = import_ok("2024-03-15\n", o1904);
  EXPECT_EQ(d1904.workbook.date_system, model::DateSystem::D1904);
  EXPECT_EQ(cell_at(d1904, 0, 0)->value.as_number(), serial1900 - 1462);

  auto plain = import_ok("10%,TRUE\n", text_only());
  EXPECT_EQ(text_at(plain, 0, 0), "10%");
  EXPECT_EQ(text_at(plain, 0, 1), "TRUE");
  EXPECT_EQ(plain.workbook.styles.styles.size(), 1u);
}

TEST(CsvImport, Decoding) {
  auto cp1252 = import_ok("price,\x80 5\n", text_only());
  EXPECT_EQ(text_at(cp1252, 0, 1), "\xE2\x82\xAC 5");
  auto undefined = import_ok("\x81\x8D\x8F\x90\x9D\xE9\n", text_only());
  EXPECT_EQ(text_at(undefined, 0, 0), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xC3\xA9");
  auto utf8 = import_ok("caf\xC3\xA9,\xE2\x82\xAC\n", text_only());
  EXPECT_EQ(text_at(utf8, 0, 0), "caf\xC3\xA9");
  auto bom = import_ok("\xEF\xBB\xBFname;x\xFFy\n", text_only());
  EXPECT_EQ(bom.workbook.csv_delimiter, ';');
  EXPECT_EQ(text_at(bom, 0, 0), "name");
  EXPECT_EQ(text_at(bom, 0, 1), "x\xEF\xBF\xBDy");

  const std::string u16le("\xFF\xFE" "a\0,\0b\0\n\0c\0!", 13);  // odd last byte dropped
  auto le = import_ok(u16le, text_only());
  EXPECT_EQ(text_at(le, 0, 1), "b");
  EXPECT_EQ(text_at(le, 1, 0), "c");
  const std::string u16be("\xFE\xFF\0x\0\t\0y\xD8\x3D\xDE\x00", 12);
  auto be = import_ok(u16be, text_only());
  EXPECT_EQ(be.workbook.csv_delimiter, '\t');
  EXPECT_EQ(text_at(be, 0, 1), "y\xF0\x9F\x98\x80");
}

// Files as LibreOffice writes them.
TEST(CsvImport, LibreOfficeSamples) {
  for (auto [file, delim] : {std::pair{"sample.csv", ','}, std::pair{"sample.tsv", '\t'}}) {
    std::FILE* f = std::fopen((std::string(VORLANE_TEST_DATA) + "/detect/" + file).c_str(), "rb");
    ASSERT_TRUE(f) << file;
    char buf[256];
    std::string bytes(buf, std::fread(buf, 1, sizeof buf, f));
    std::fclose(f);
    auto d = import_ok(bytes);
    EXPECT_EQ(d.workbook.csv_delimiter, delim) << file;
    EXPECT_EQ(text_at(d, 0, 0), "name");
    EXPECT_EQ(text_at(d, 0, 1), "qty");
    EXPECT_EQ(cell_at(d, 1, 1)->value, core::Value::number(1));
  }
}
