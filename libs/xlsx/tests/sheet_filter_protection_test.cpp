// The sheet-level autoFilter read, and protection, editable ranges and the
// filter written after the cells.
#include <gtest/gtest.h>

#include "vorlane/xlsx/sheet_filter_protection.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

namespace {

XmlElement xml(std::string_view text) {
  auto r = parse_xml_tree(text);
  EXPECT_TRUE(r) << text;
  return r ? std::move(*r) : XmlElement{};
}

core::RangeRef range(std::string_view a1) { return *core::parse_range_a1(a1); }

std::vector<model::Style> dxfs() {
  model::Style fill = model::default_style();
  fill.fill = {model::PatternType::Solid, model::Color::from_rgb(0xFFFF00), {}};
  fill.font.color = model::Color::from_rgb(0x0000FF);
  return {fill};
}

// The criteria of one filter column read from `inner`, with the warnings.
std::pair<std::optional<model::FilterCriterion>, ImportWarnings> column(std::string_view inner) {
  ImportWarnings w;
  auto f = read_sheet_autofilter(
      xml(R"(<autoFilter ref="A1:D20"><filterColumn colId="1">)" + std::string(inner) + "</filterColumn></autoFilter>"),
      dxfs(), w);
  EXPECT_TRUE(f);
  if (!f || f->criteria.empty()) return {std::nullopt, std::move(w)};
  EXPECT_EQ(f->criteria[0].column, 1u);
  return {f->criteria[0].criterion, std::move(w)};
}

model::FilterCriterion crit(auto kind) { return model::FilterCriterion{std::move(kind)}; }

std::string protection_text(const model::Sheet& s) {
  std::string out;
  write_sheet_protection(out, s);
  write_protected_ranges(out, s);
  return out;
}

}  // namespace

TEST(SheetAutoFilterRead, RangeAndColumns) {
  ImportWarnings w;
  EXPECT_FALSE(read_sheet_autofilter(xml(R"(<autoFilter/>)"), dxfs(), w));
  EXPECT_FALSE(read_sheet_autofilter(xml(R"(<autoFilter ref="A1:"/>)"), dxfs(), w));
  auto bare = read_sheet_autofilter(xml(R"(<autoFilter ref="A1:D20"/>)"), dxfs(), w);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->range, range("A1:D20"));
  EXPECT_TRUE(bare->criteria.empty());

  auto some = read_sheet_autofilter(
      xml(R"(<autoFilter ref="B2:E9"><filterColumn colId="x"><filters><filter val="a"/></filters></filterColumn>)"
          R"(<filterColumn colId="3"><dynamicFilter type="today"/></filterColumn>)"
          R"(<filterColumn colId="2"><filters><filter val="b"/></filters></filterColumn>)"
          R"(<filterColumn colId="0"><dynamicFilter type="thisMonth"/></filterColumn>)"
          R"(<filterColumn colId="1"><top10 val="3"/></filterColumn></autoFilter>)"),
      dxfs(), w);
  ASSERT_TRUE(some);
  ASSERT_EQ(some->criteria.size(), 2u);
  EXPECT_EQ(some->criteria[0], (model::FilterColumn{2, crit(model::FilterValues{{"b"}, false})}));
  EXPECT_EQ(some->criteria[1].column, 1u);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0], "date filters in AutoFilters are not supported");
}

TEST(SheetAutoFilterRead, Criteria) {
  using C = model::FilterCondition;
  struct Case {
    std::string inner;
    std::optional<model::FilterCriterion> want;
  };
  const Case cases[] = {
      {R"(<filters blank="1"><filter val="x"/><filter/><filter val=" y "/><dateGroupItem year="2024"/></filters>)",
       crit(model::FilterValues{{"x", " y "}, true})},
      {R"(<filters/>)", crit(model::FilterValues{})},
      {R"(<customFilters><customFilter operator="greaterThanOrEqual" val="100"/></customFilters>)",
       crit(model::FilterCustom{C{">=", "100"}, std::nullopt, false})},
      // The kinds are looked for in a fixed order, whatever the document order.
      {R"(<customFilters><customFilter val="1"/></customFilters><filters/>)", crit(model::FilterValues{})},
      {R"(<filters><filter val="a"/></filters><customFilters><customFilter val="1"/></customFilters>)",
       crit(model::FilterValues{{"a"}, false})},
      {R"(<customFilters and="1"><customFilter operator="notEqual" val="a*"/><customFilter operator="lessThan" val="9"/>)"
       R"(<customFilter val="ignored"/></customFilters>)",
       crit(model::FilterCustom{C{"<>", "a*"}, C{"<", "9"}, true})},
      {R"(<customFilters><customFilter operator="greaterThan"/><customFilter operator="lessThanOrEqual" val="5"/>)"
       R"(</customFilters>)",
       crit(model::FilterCustom{C{">", ""}, C{"<=", "5"}, false})},
      {R"(<customFilters><customFilter operator="equal" val="1"/><customFilter operator="odd" val="2"/></customFilters>)",
       crit(model::FilterCustom{C{"=", "1"}, C{"=", "2"}, false})},
      {R"(<customFilters and="1"/>)", std::nullopt},
      {R"(<top10 val="5.7"/>)", crit(model::FilterTop10{false, false, 5})},
      {R"(<top10 val="-3" percent="1"/>)", crit(model::FilterTop10{false, true, 0})},
      {R"(<top10 val="9e12"/>)", crit(model::FilterTop10{false, false, 1000000000})},
      {R"(<top10 top="0"/>)", crit(model::FilterTop10{true, false, 10})},
      {R"(<top10 val="x" top="1"/>)", crit(model::FilterTop10{false, false, 10})},
      {R"(<dynamicFilter type="aboveAverage"/>)", crit(model::FilterAboveAverage{true})},
      {R"(<dynamicFilter type="belowAverage"/>)", crit(model::FilterAboveAverage{false})},
      {R"(<colorFilter dxfId="0"/>)", crit(model::FilterFillColor{model::Color::from_rgb(0xFFFF00)})},
      {R"(<colorFilter dxfId="0" cellColor="1"/>)", crit(model::FilterFillColor{model::Color::from_rgb(0xFFFF00)})},
      {R"(<colorFilter dxfId="0" cellColor="0"/>)", crit(model::FilterFontColor{model::Color::from_rgb(0x0000FF)})},
      {R"(<colorFilter dxfId="1"/>)", std::nullopt},
      {R"(<colorFilter/>)", std::nullopt},
      {R"(<iconFilter iconSet="3Arrows" iconId="2"/>)", crit(model::FilterIcon{"3Arrows", 2u})},
      {R"(<iconFilter iconSet="3Arrows"/>)", crit(model::FilterIcon{"3Arrows", std::nullopt})},
      {R"(<iconFilter iconId="2"/>)", std::nullopt},
      {R"(<unknown/>)", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto [got, warnings] = column(c.inner);
    EXPECT_EQ(got, c.want) << c.inner;
    EXPECT_TRUE(warnings.empty()) << c.inner;
  }
}

TEST(SheetProtectionWrite, Protection) {
  model::Sheet s = model::sheet_new("S");
  EXPECT_EQ(protection_text(s), "");

  s.protection = model::SheetProtection{};
  EXPECT_EQ(protection_text(s), R"(<sheetProtection sheet="1" objects="1" scenarios="1"/>)");

  model::SheetProtection all;
  all.format_cells = all.format_columns = all.format_rows = true;
  all.insert_columns = all.insert_rows = all.delete_columns = all.delete_rows = true;
  all.sort = all.autofilter = true;
  s.protection = all;
  EXPECT_EQ(protection_text(s),
            R"(<sheetProtection sheet="1" objects="1" scenarios="1" formatCells="0" formatColumns="0" formatRows="0")"
            R"( insertColumns="0" insertRows="0" deleteColumns="0" deleteRows="0" sort="0" autoFilter="0"/>)");

  model::SheetProtection locked;
  locked.select_locked = false;
  locked.select_unlocked = false;
  locked.sort = true;
  locked.password_hash = core::LegacyPasswordHash{0x1A};
  locked.password = 1234;  // a plain number has no form in the file
  s.protection = locked;
  EXPECT_EQ(protection_text(s), R"(<sheetProtection sheet="1" objects="1" scenarios="1" sort="0")"
                                R"( selectLockedCells="1" selectUnlockedCells="1" password="001A"/>)");

  s.protection->password_hash = core::IteratedPasswordHash{"SHA-512", "h&sh", "", 100000};
  EXPECT_EQ(protection_text(s), R"(<sheetProtection sheet="1" objects="1" scenarios="1" sort="0")"
                                R"( selectLockedCells="1" selectUnlockedCells="1" algorithmName="SHA-512")"
                                R"( hashValue="h&amp;sh" saltValue="" spinCount="100000"/>)");
}

TEST(SheetProtectionWrite, ProtectedRanges) {
  model::Sheet s = model::sheet_new("S");
  s.edit_ranges = {
      {"Inputs", {range("A1:B2"), range("D4")}, std::nullopt, std::nullopt},
      {"Empty", {}, core::LegacyPasswordHash{1}, std::nullopt},
      {"A&B", {range("C:C")}, core::LegacyPasswordHash{0xCC1A}, "O:WD\"x\""},
  };
  EXPECT_EQ(protection_text(s),
            R"(<protectedRanges><protectedRange name="Inputs" sqref="A1:B2 D4"/>)"
            R"(<protectedRange name="A&amp;B" sqref="C:C" password="CC1A" securityDescriptor="O:WD&quot;x&quot;"/>)"
            R"(</protectedRanges>)");
  s.edit_ranges.resize(2);
  s.edit_ranges.erase(s.edit_ranges.begin());
  EXPECT_EQ(protection_text(s), "");
}

TEST(SheetAutoFilterWrite, TablesTakeTheirFilter) {
  model::Sheet s = model::sheet_new("S");
  DxfList dx;
  std::string out;
  write_sheet_level_autofilter(out, s, dx);
  EXPECT_EQ(out, "");

  s.autofilter = model::AutoFilter{range("A1:D20"), {{1, crit(model::FilterFontColor{model::Color::from_rgb(0xFF)})}}};
  model::Table t;
  t.range = range("F1:H10");
  s.tables.push_back(t);
  write_sheet_level_autofilter(out, s, dx);
  EXPECT_EQ(out, R"(<autoFilter ref="A1:D20"><filterColumn colId="1"><colorFilter dxfId="0" cellColor="0"/>)"
                 R"(</filterColumn></autoFilter>)");
  EXPECT_EQ(dx.size(), 1u);

  for (std::string_view other : {"C5:E8", "D20", "A1:A1"}) {
    s.tables.back().range = range(other);
    out.clear();
    write_sheet_level_autofilter(out, s, dx);
    EXPECT_EQ(out, "") << other;
  }
}
