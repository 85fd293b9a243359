#include <gtest/gtest.h>

#include "vorlane/model/objects.hpp"
#include "vorlane/model/pivot.hpp"
#include "vorlane/model/sheet_names.hpp"
#include "vorlane/model/workbook.hpp"

using namespace vorlane::model;
using vorlane::core::make_rc;
using vorlane::core::Value;

namespace {
SheetRc named(std::string n) { return make_rc<Sheet>(sheet_new(std::move(n))); }
DefinedName dname(std::string n, std::optional<std::uint64_t> scope, std::string f = "1") {
  return DefinedName{std::move(n), scope, std::move(f), "", false};
}
}  // namespace

TEST(Workbook, NewWorkbook) {
  const Workbook wb = workbook_new();
  ASSERT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(wb.sheets[0]->name, "Sheet1");
  EXPECT_EQ(wb.active_sheet, 0u);
  EXPECT_EQ(wb.date_system, DateSystem::D1900);
  EXPECT_EQ(wb.calc, (CalcSettings{CalcMode::Automatic, false, 100, 0.001, false}));
  EXPECT_TRUE(wb.names.empty());
  EXPECT_TRUE(wb.custom_lists.empty());
  EXPECT_TRUE(wb.cell_styles.empty());
  EXPECT_FALSE(wb.vba_project);
  EXPECT_FALSE(wb.csv_delimiter);
  EXPECT_FALSE(wb.structure_password);
  EXPECT_EQ(wb.styles.styles.size(), 1u);
  EXPECT_EQ(wb.theme, default_theme());
  EXPECT_EQ(wb.props, DocProps{});
}

TEST(Workbook, CopyEditsLeaveTheSnapshot) {
  Workbook wb = workbook_new();
  wb.sheets.push_back(named("Sheet2"));
  sheet_set_value(sheet_make_mut(wb.sheets[0]), 0, 0, Value::number(1));
  const Workbook snapshot = wb;
  Workbook next = snapshot;
  sheet_set_value(sheet_make_mut(next.sheets[0]), 0, 0, Value::number(2));
  EXPECT_EQ(sheet_value_at(*snapshot.sheets[0], 0, 0).as_number(), 1);
  EXPECT_EQ(sheet_value_at(*next.sheets[0], 0, 0).as_number(), 2);
  EXPECT_FALSE(next.sheets[0].ptr_eq(snapshot.sheets[0]));
  EXPECT_TRUE(next.sheets[1].ptr_eq(snapshot.sheets[1]));
}

TEST(Workbook, DefinedNameLookup) {
  Workbook wb = workbook_new();
  wb.sheets.push_back(named("Sheet2"));
  wb.names = {dname("Rate", 1, "0.1"), dname("RATE", std::nullopt, "0.2")};
  EXPECT_EQ(workbook_find_defined_name(wb, "rate", 1)->formula, "0.1");
  EXPECT_EQ(workbook_find_defined_name(wb, "rate", 0)->formula, "0.2");
  wb.names = {dname("Rate", 1)};
  EXPECT_EQ(workbook_find_defined_name(wb, "rate", 0), nullptr);
  // Only ASCII letters fold: capital and small A-umlaut differ.
  wb.names = {dname("\xC3\x84pfel", std::nullopt)};
  EXPECT_EQ(workbook_find_defined_name(wb, "\xC3\xA4pfel", 0), nullptr);
  EXPECT_NE(workbook_find_defined_name(wb, "\xC3\x84PFEL", 0), nullptr);
}

TEST(Workbook, TableLookup) {
  Workbook wb = workbook_new();
  wb.sheets.push_back(named("B"));
  wb.sheets.push_back(named("C"));
  Table sales;
  sales.name = "Sales";
  Table other;
  other.name = "Other";
  sheet_make_mut(wb.sheets[2]).tables = {sales};
  sales.name = "SALES";
  sheet_make_mut(wb.sheets[0]).tables = {other, sales};
  EXPECT_EQ(workbook_find_table(wb, "sales"), (std::pair<std::size_t, std::size_t>{0, 1}));
  EXPECT_EQ(workbook_find_table(wb, "nope"), std::nullopt);
}

TEST(Workbook, NextObjectId) {
  Workbook wb = workbook_new();
  EXPECT_EQ(workbook_next_object_id(wb), 1u);
  PivotTable pivot = pivot_table_default();
  pivot.id = 12;
  sheet_make_mut(wb.sheets[0]).pivots.push_back(pivot);
  EXPECT_EQ(workbook_next_object_id(wb), 1u);  // pivots do not count
  wb.sheets.push_back(named("Two"));
  sheet_make_mut(wb.sheets[1]).charts.push_back(Chart{7});
  Table t;
  t.id = 3;
  sheet_make_mut(wb.sheets[0]).tables.push_back(t);
  EXPECT_EQ(workbook_next_object_id(wb), 8u);
  // The largest id taken: the smallest free one, never a wrap to 0.
  sheet_make_mut(wb.sheets[1]).shapes.push_back(Shape{0xFFFFFFFFu});
  sheet_make_mut(wb.sheets[1]).images.push_back(Image{1});
  sheet_make_mut(wb.sheets[0]).slicers.push_back(Slicer{2});
  EXPECT_EQ(workbook_next_object_id(wb), 4u);
}

TEST(SheetNames, Validation) {
  std::vector<SheetRc> sheets = {named("Sheet1"), named("Sheet2")};
  struct Case {
    std::string name;
    std::optional<std::size_t> own;
    std::optional<SheetNameError> error;
  };
  const std::string accented31 = [] {
    std::string s;
    for (int i = 0; i < 31; ++i) s += "\xC3\xA9";
    return s;
  }();
  const Case cases[] = {
      {"", {}, SheetNameError::Blank},
      {" ", {}, std::nullopt},
      {accented31, {}, std::nullopt},
      {std::string(31, 'a') + ":", {}, SheetNameError::TooLong},
      {"'Budget", {}, SheetNameError::Apostrophe},
      {"Budget'", {}, SheetNameError::Apostrophe},
      {"Bob's", {}, std::nullopt},
      {"'History'", {}, SheetNameError::Apostrophe},
      {"HISTORY", {}, SheetNameError::Reserved},
      {"history", {}, SheetNameError::Reserved},
      {"Histories", {}, std::nullopt},
      {"History2", {}, std::nullopt},
      {"a[b", {}, SheetNameError::BadCharacter},
      {"a]b", {}, SheetNameError::BadCharacter},
      {"a:b", {}, SheetNameError::BadCharacter},
      {"a\\b", {}, SheetNameError::BadCharacter},
      {"a/b", {}, SheetNameError::BadCharacter},
      {"a?b", {}, SheetNameError::BadCharacter},
      {"a*b", {}, SheetNameError::BadCharacter},
      {"SHEET1", 0, std::nullopt},
      {"SHEET1", 1, SheetNameError::Taken},
      {"sheet2", {}, SheetNameError::Taken},
  };
  for (const Case& c : cases) {
    auto r = validate_sheet_name(sheets, c.name, c.own);
    if (c.error) {
      ASSERT_FALSE(r.has_value()) << c.name;
      EXPECT_EQ(r.error(), *c.error) << c.name;
    } else
      EXPECT_TRUE(r.has_value()) << c.name;
  }
}

TEST(SheetNames, Messages) {
  EXPECT_EQ(sheet_name_error_text(SheetNameError::Blank), "A sheet name can't be blank.");
  EXPECT_EQ(sheet_name_error_text(SheetNameError::TooLong), "A sheet name can't be longer than 31 characters.");
  EXPECT_EQ(sheet_name_error_text(SheetNameError::BadCharacter),
            "A sheet name can't contain any of these characters: : \\ / ? * [ ]");
  EXPECT_EQ(sheet_name_error_text(SheetNameError::Apostrophe), "A sheet name can't begin or end with an apostrophe.");
  EXPECT_EQ(sheet_name_error_text(SheetNameError::Reserved), "\"History\" is a reserved name.");
  EXPECT_EQ(sheet_name_error_text(SheetNameError::Taken), "That name is already taken. Try a different one.");
}

TEST(SheetNames, NextNameAndLookup) {
  EXPECT_EQ(next_sheet_name({}), "Sheet1");
  std::vector<SheetRc> sheets = {named("Sheet1"), named("sheet2"), named("Sheet4")};
  EXPECT_EQ(next_sheet_name(sheets), "Sheet3");
  std::vector<SheetRc> pair = {named("Data"), named("DATA")};
  EXPECT_EQ(workbook_sheet_index(pair, "data"), 0u);
  EXPECT_EQ(workbook_sheet_index(pair, "Other"), std::nullopt);
}

TEST(Defaults, IconSetsPivotsAndColumns) {
  auto values = [](std::string_view name) {
    std::vector<double> out;
    for (const CfValueKind& k : icon_set_default_criteria(name)) {
      EXPECT_EQ(k.kind, CfValueKind::Kind::Percent);
      out.push_back(k.value);
    }
    return out;
  };
  EXPECT_EQ(values("3Arrows"), (std::vector<double>{0, 33, 67}));
  EXPECT_EQ(values("4Rating"), (std::vector<double>{0, 25, 50, 75}));
  EXPECT_EQ(values("5Quarters"), (std::vector<double>{0, 20, 40, 60, 80}));
  EXPECT_EQ(values("9X").size(), 5u);
  EXPECT_EQ(values("0X").size(), 3u);
  EXPECT_EQ(values("Arrows").size(), 3u);
  EXPECT_EQ(values("").size(), 3u);

  const PivotTable p = pivot_table_default();
  EXPECT_EQ(p.name, "PivotTable1");
  EXPECT_EQ(p.anchor, (vorlane::core::CellRef{0, 0}));
  EXPECT_EQ(p.style, "PivotStyleLight16");
  EXPECT_TRUE(p.grand_totals_rows && p.grand_totals_cols && p.subtotals && p.subtotals_top && p.show_headers);
  EXPECT_EQ(p.layout, PivotLayout::Compact);
  EXPECT_FALSE(p.values_on_rows);
  EXPECT_EQ(p.id, 0u);

  Table t;
  t.columns = {{"Region"}, {"Amount"}, {"AMOUNT"}, {"\xC3\x89t\xC3\xA9"}};
  EXPECT_EQ(table_column_index(t, "AMOUNT"), 1u);
  EXPECT_EQ(table_column_index(t, "region"), 0u);
  EXPECT_EQ(table_column_index(t, "\xC3\xA9t\xC3\xA9"), std::nullopt);
  EXPECT_EQ(table_column_index(t, "missing"), std::nullopt);
}

TEST(SheetNames, SanitizeForImport) {
  struct Case {
    std::string in;
    std::size_t limit;
    std::string out;
  };
  const std::string forty(40, 'x');
  const Case cases[] = {
      {"Q1/Q2 [plan]", 31, "Q1Q2 plan"},
      {"a:b/c?d*e[f]g\\h", 31, "abcdefgh"},
      {forty, 31, std::string(31, 'x')},
      // Characters dropped before the cut do not count towards it.
      {"a:b" + std::string(31, 'c'), 31, "ab" + std::string(29, 'c')},
      {":/?*[]\\", 31, ""},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80xyz", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
      {" 'kept' ", 31, " 'kept' "},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(sanitize_sheet_name(c.in, c.limit), c.out) << c.in;
}
