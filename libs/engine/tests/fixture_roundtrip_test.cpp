// Workbooks written by other programs, opened, saved as XLSX and opened again
// through the file commands: what the first open holds comes back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.hpp"
#include "file_test_support.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

using namespace enginetest;
using eng::Json;

namespace {

const std::string kEngineData = std::string(VORLANE_TEST_DATA);
const std::string kXlsxData = std::string(VORLANE_SOURCE_ROOT) + "/libs/xlsx/tests/data";

const mdl::Style& style_of(const mdl::Workbook& wb, std::optional<mdl::StyleId> id) {
  return mdl::style_by_id(wb.styles, id.value_or(0));
}

void expect_same_lines(const mdl::Workbook& a, const mdl::LineMap& la, const mdl::Workbook& b,
                       const mdl::LineMap& lb, const std::string& what) {
  EXPECT_EQ(la.size(), lb.size()) << what;
  for (const auto& [n, x] : la) {
    const auto it = lb.find(n);
    if (it == lb.end()) {
      ADD_FAILURE() << what << " " << n << " is missing";
      continue;
    }
    const mdl::LineInfo& y = it->second;
    EXPECT_EQ(x.size, y.size) << what << " " << n;
    EXPECT_EQ(x.hidden, y.hidden) << what << " " << n;
    EXPECT_EQ(x.outline, y.outline) << what << " " << n;
    EXPECT_EQ(x.collapsed, y.collapsed) << what << " " << n;
    EXPECT_EQ(x.custom, y.custom) << what << " " << n;
    EXPECT_EQ(bool(x.style), bool(y.style)) << what << " " << n;
    if (x.style && y.style) EXPECT_TRUE(style_of(a, x.style) == style_of(b, y.style)) << what << " " << n;
  }
}

void expect_same_workbook(const mdl::Workbook& a, const mdl::Workbook& b) {
  ASSERT_EQ(a.sheets.size(), b.sheets.size());
  EXPECT_EQ(a.names, b.names);
  EXPECT_EQ(a.date_system, b.date_system);
  EXPECT_EQ(a.active_sheet, b.active_sheet);
  for (std::size_t i = 0; i < a.sheets.size(); ++i) {
    const mdl::Sheet& sa = *a.sheets[i];
    const mdl::Sheet& sb = *b.sheets[i];
    SCOPED_TRACE(sa.name);
    EXPECT_EQ(sa.name, sb.name);
    EXPECT_EQ(sa.visibility, sb.visibility);
    EXPECT_EQ(sa.cells.len(), sb.cells.len());
    mdl::cell_store_for_each(sa.cells, [&](std::uint32_t row, std::uint32_t col, const mdl::Cell& ca) {
      const std::string at = cr::write_cell_a1({row, col});
      const mdl::Cell* cb = mdl::cell_store_get(sb.cells, row, col);
      if (!cb) {
        ADD_FAILURE() << at << " is missing";
        return;
      }
      EXPECT_TRUE(mdl::value_bits_eq(ca.value, cb->value)) << at;
      EXPECT_EQ(bool(ca.formula), bool(cb->formula)) << at;
      if (ca.formula && cb->formula) {
        EXPECT_EQ(ca.formula->text, cb->formula->text) << at;
        EXPECT_EQ(ca.formula->array, cb->formula->array) << at;
      }
      EXPECT_TRUE(style_of(a, ca.style) == style_of(b, cb->style)) << at;
    });
    // Elements of arrays, computed again after the second open.
    EXPECT_EQ(sa.spilled_values.size(), sb.spilled_values.size());
    for (const auto& [at, v] : sa.spilled_values) {
      const auto it = sb.spilled_values.find(at);
      EXPECT_TRUE(it != sb.spilled_values.end() && mdl::value_bits_eq(v, it->second)) << cr::write_cell_a1(at);
    }
    EXPECT_EQ(sa.merges, sb.merges);
    expect_same_lines(a, sa.rows, b, sb.rows, "row");
    expect_same_lines(a, sa.cols, b, sb.cols, "column");
    EXPECT_EQ(sa.default_col_width, sb.default_col_width);
    EXPECT_EQ(sa.default_row_height, sb.default_row_height);
    EXPECT_EQ(sa.freeze, sb.freeze);
    EXPECT_EQ(sa.hyperlinks, sb.hyperlinks);
    EXPECT_EQ(sa.comments.size(), sb.comments.size());
    EXPECT_EQ(sa.tables.size(), sb.tables.size());
    EXPECT_EQ(sa.cond_formats.size(), sb.cond_formats.size());
    EXPECT_EQ(sa.validations.size(), sb.validations.size());
  }
}

Json run(eng::Session& s, std::string_view id, const Json& p) {
  register_test_commands();
  auto r = eng::execute(s, id, p);
  EXPECT_TRUE(r) << id << ": " << (r ? "" : eng::command_error_text(r.error()));
  return r ? *r : Json();
}

class FixtureRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(FixtureRoundTrip, OpenSaveReopenKeepsTheWorkbook) {
  TempDir dir;
  eng::Session first;
  run(first, "file.open", Json{{"path", GetParam()}});
  ASSERT_FALSE(first.documents.empty());
  const std::string out = dir.file("copy.xlsx");
  run(first, "file.saveAs", Json{{"path", out}});

  eng::Session second;
  run(second, "file.open", Json{{"path", out}});
  ASSERT_FALSE(second.documents.empty());
  expect_same_workbook(*doc(first).current, *doc(second).current);

  // Saving the reopened workbook writes the same package again.
  const std::string again = dir.file("again.xlsx");
  run(second, "file.saveAs", Json{{"path", again}});
  EXPECT_TRUE(slurp(again) == slurp(out)) << "the second save differs from the first";
}

INSTANTIATE_TEST_SUITE_P(
    OtherPrograms, FixtureRoundTrip,
    testing::Values(kEngineData + "/crosscheck/refs.xlsx", kEngineData + "/crosscheck/text_dates_lookup.xlsx",
                    kEngineData + "/crosscheck/stats_finance.xlsx", kEngineData + "/crosscheck/arrays.xlsx",
                    kEngineData + "/crosscheck/edges.xlsx", kEngineData + "/crosscheck/shown.xlsx",
                    kEngineData + "/crosscheck/lookup_info.xlsx", kEngineData + "/crosscheck/dates1904.xlsx",
                    kEngineData + "/crosscheck/functions.xlsx",
                    kEngineData + "/roundtrip.xlsx", kXlsxData + "/lo_basic.xlsx", kXlsxData + "/lo_1904.xlsx",
                    kXlsxData + "/lo_objects.xlsx", kXlsxData + "/lo_rules.xlsx", kXlsxData + "/gnumeric_view.xlsx"),
    [](const testing::TestParamInfo<std::string>& info) {
      std::string n = info.param.substr(info.param.rfind('/') + 1);
      n = n.substr(0, n.find('.'));
      return n;
    });

}  // namespace
