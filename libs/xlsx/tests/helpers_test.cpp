#include <gtest/gtest.h>

#include <map>
#include <string>

#include "vorlane/core/dates.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/error.hpp"
#include "vorlane/xlsx/import_warnings.hpp"
#include "vorlane/xlsx/iso_datetime.hpp"
#include "vorlane/xlsx/number_formats.hpp"
#include "vorlane/xlsx/part_names.hpp"
#include "vorlane/xlsx/sheet_helpers.hpp"
#include "vorlane/xlsx/text_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

TEST(XlsxError, DisplayTexts) {
  EXPECT_EQ(XlsxError::zip("i/o error").text(), "the file is not a valid zip package: i/o error");
  EXPECT_EQ(XlsxError::xml("no root element").text(), "the file contains invalid XML: no root element");
  EXPECT_EQ(XlsxError::invalid("no workbook part").text(), "the file is not a valid spreadsheet: no workbook part");
  EXPECT_EQ(XlsxError::too_large("200001 zip entries").text(), "the file is too large: 200001 zip entries");
  EXPECT_EQ(xlsb_error("record truncated").text(), "the file is not a valid spreadsheet: XLSB: record truncated");
}

TEST(PartNames, KeysAndResolution) {
  EXPECT_EQ(part_name_key("\\XL\\Workbook.XML"), "xl/workbook.xml");
  EXPECT_EQ(part_name_key("//xl/\xC3\x89t\xC3\xA9.xml"), "xl/\xC3\x89t\xC3\xA9.xml");
  EXPECT_EQ(split_part_path("/xl/worksheets/sheet1.xml"),
            (std::pair<std::string_view, std::string_view>{"xl/worksheets", "sheet1.xml"}));
  EXPECT_EQ(split_part_path("workbook.xml").first, "");
  EXPECT_EQ(split_part_path("xl/").second, "");
  struct Case {
    const char* dir;
    const char* target;
    const char* part;
  } cases[] = {
      {"xl", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
      {"xl", "/xl/styles.xml", "xl/styles.xml"},
      {"xl/worksheets", "../media/image1.png#x", "xl/media/image1.png"},
      {"xl/worksheets", "..\\..\\..\\..\\up.xml", "up.xml"},
      {"xl//a/", "./b//c/../d.xml", "xl/a/b/d.xml"},
      {"xl", "", "xl"},
      {"xl", "#only", "xl"},
      {"", "Dir/.../X.XML", "Dir/.../X.XML"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_part_target(c.dir, c.target), c.part) << c.dir << " " << c.target;
}

TEST(NumberFormats, BuiltinsAndIds) {
  EXPECT_EQ(builtin_number_formats().size(), 36u);
  EXPECT_EQ(builtin_number_format(0), "General");
  EXPECT_EQ(builtin_number_format(13), "# ?\?/??");
  EXPECT_EQ(builtin_number_format(22), "m/d/yyyy h:mm");
  EXPECT_EQ(builtin_number_format(44), R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))");
  EXPECT_EQ(builtin_number_format(49), "@");
  for (std::uint32_t id : {23u, 36u, 50u, 164u}) EXPECT_FALSE(builtin_number_format(id)) << id;

  std::map<std::string, std::uint32_t, std::less<>> custom{{"general", 164}, {std::string(*builtin_number_format(5)), 165}};
  EXPECT_EQ(number_format_id(custom, "0.00%"), 10u);
  EXPECT_EQ(number_format_id(custom, "General"), 0u);
  EXPECT_EQ(number_format_id(custom, "general"), 164u);
  EXPECT_EQ(number_format_id({}, "general"), std::nullopt);
  EXPECT_EQ(number_format_id(custom, *builtin_number_format(5)), 165u);  // never 5
  EXPECT_EQ(number_format_id({}, *builtin_number_format(8)), std::nullopt);
}

TEST(ImportWarnings, DistinctAndCapped) {
  ImportWarnings w;
  push_warning(w, "a");
  push_warning(w, "b");
  push_warning_string(w, "a");
  push_warning(w, "A");
  push_warning(w, "b ");
  EXPECT_EQ(w.list(), (std::vector<std::string>{"a", "b", "A", "b "}));
  for (int i = 0; i < 2000; ++i) push_warning_string(w, "w" + std::to_string(i));
  ASSERT_EQ(w.size(), 1000u);
  EXPECT_EQ(w[999], "w995");
  push_warning(w, "new");
  push_warning(w, "a");
  EXPECT_EQ(w.size(), 1000u);
  EXPECT_EQ(w[0], "a");
}

TEST(TextHelpers, BracesAndDollars) {
  EXPECT_EQ(trim_braces("{1A2B}"), "1A2B");
  EXPECT_EQ(trim_braces("}x{"), "x");
  EXPECT_EQ(trim_braces("{}"), "");
  EXPECT_EQ(trim_braces("{{a}b}}"), "a}b");
  EXPECT_EQ(strip_dollar_signs("$A$1:$B2"), "A1:B2");
}

TEST(IsoDatetime, Texts) {
  const double day = *core::date_to_serial(false, 2024, 3, 15);
  struct Case {
    const char* text;
    bool date1904;
    std::optional<double> serial;
  } cases[] = {
      {"2024-03-15T12:30:00Z", false, day + 45000.0 / 86400},
      {"2024-03-15T12:30:00Z", true, day - 1462 + 45000.0 / 86400},
      {"2024-03-15", false, day},
      {"12:00", false, 0.5},
      {"T06:00", false, 0.25},
      {"2024-13-01", false, std::nullopt},
      {"2024-03", false, std::nullopt},
      {"24:00", false, std::nullopt},
      {"00:00:60.5", false, 60.5 / 86400},
      {"00:00:61", false, std::nullopt},
      {"2024-03-15T10:00:00+02:00", false, day + 10.0 / 24},
      {"2024-03-15T10:00:00-05:00", false, std::nullopt},
      {"Z", false, 0.0},
      {"ZZZ", false, 0.0},
      {"", false, 0.0},
      {"2024-03-15T", false, std::nullopt},
      {"2024-03-xx", false, std::nullopt},
      {"1:2:3:ignored", false, (3 + 3600 + 120) / 86400.0},
      {"2024-03-15T12", false, day + 0.5},
  };
  for (const auto& c : cases) {
    auto got = parse_iso_datetime(c.text, c.date1904);
    ASSERT_EQ(got.has_value(), c.serial.has_value()) << c.text;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.serial) << c.text;
    }
  }
}

TEST(SheetHelpers, NamesAndErrorCodes) {
  model::Workbook wb = model::workbook_new();
  wb.sheets.push_back(core::make_rc<model::Sheet>(model::sheet_new("\xC3\xA9t\xC3\xA9")));
  wb.sheets.push_back(core::make_rc<model::Sheet>(model::sheet_new(std::string(31, 'x') + "tail")));
  EXPECT_TRUE(sheet_name_in_use(wb.sheets, "sheet1"));
  EXPECT_TRUE(sheet_name_in_use(wb.sheets, "\xC3\xA9T\xC3\xA9"));
  EXPECT_FALSE(sheet_name_in_use(wb.sheets, "\xC3\x89t\xC3\xA9"));  // only ASCII letters fold
  EXPECT_TRUE(sheet_name_in_use(wb.sheets, std::string(31, 'X') + "other ending"));
  EXPECT_FALSE(sheet_name_in_use(wb.sheets, std::string(30, 'x')));
  EXPECT_FALSE(sheet_name_in_use(wb.sheets, "Sheet2"));

  struct Case {
    std::uint8_t code;
    core::CellError error;
  } cases[] = {{0x00, core::CellError::Null}, {0x07, core::CellError::Div0}, {0x0F, core::CellError::Value},
               {0x17, core::CellError::Ref},  {0x1D, core::CellError::Name}, {0x24, core::CellError::Num},
               {0x2A, core::CellError::NA},   {0x2B, core::CellError::GettingData}, {0x10, core::CellError::NA},
               {0xFF, core::CellError::NA}};
  for (const auto& c : cases) EXPECT_EQ(biff_error_code(c.code), c.error) << int(c.code);
}
