#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/analysis_lists.hpp"
#include "vorlane/engine/derived_lists.hpp"
#include "vorlane/engine/labels.hpp"
#include "vorlane/engine/page_breaks.hpp"
#include "vorlane/engine/render_geometry.hpp"
#include "vorlane/engine/session.hpp"
#include "vorlane/model/workbook.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;
using eng::Json;
using U32s = std::vector<std::uint32_t>;

TEST(Orderings, RowBreaks) {
  const Json list = Json::parse(R"([1, 2, "3", " +4 ", "-5", "1e2", 5.0, 1048576, 1048577, null,
      "++6", "+", "", " 7 8", 1e2, -3, true, [9], {"a": 10}, "18446744073709551617"])");
  EXPECT_EQ(eng::row_break_positions(list), (U32s{1, 2, 3, 1048575}));
  // Numbers built in code are signed integers; they count the same.
  EXPECT_EQ(eng::row_break_positions(Json::array({Json(3), Json(std::uint64_t(4)), Json(-2)})), (U32s{2, 3}));
  EXPECT_EQ(eng::row_break_positions(Json("5")), U32s{});
  EXPECT_EQ(eng::row_break_positions(Json::array()), U32s{});
}

TEST(Orderings, ColumnBreaks) {
  const Json list = Json::parse(R"(["A", "B", "$$c", "xfd", "XFE", "AAAA", "11", 16384, 16385, 1,
      " $K ", "B2", "$", "", 2.0, false])");
  EXPECT_EQ(eng::col_break_positions(list), (U32s{1, 2, 16383, 16383, 10}));
}

TEST(Orderings, BreakLimitCountsAcceptedEntries) {
  Json list = Json::array();
  for (int i = 0; i < 2000; ++i) {
    list.push_back("junk");
    list.push_back(i + 2);
  }
  const U32s rows = eng::row_break_positions(list);
  ASSERT_EQ(rows.size(), eng::kPageBreakLimit);
  EXPECT_EQ(rows.front(), 1u);
  EXPECT_EQ(rows.back(), 1026u);
  EXPECT_EQ(eng::col_break_positions(Json::parse(R"(["B","C","D"])"), 2), (U32s{1, 2}));
}

TEST(Orderings, UndoLabels) {
  std::vector<eng::UndoEntry> stack;
  EXPECT_TRUE(eng::undo_labels_newest_first(stack).empty());
  EXPECT_TRUE(eng::recent_undo_labels(stack, 20).empty());
  for (int i = 1; i <= 25; ++i) {
    eng::UndoEntry e;
    e.label = fmt::format("Edit {}", i);
    stack.push_back(std::move(e));
  }
  const auto all = eng::undo_labels_newest_first(stack);
  const auto recent = eng::recent_undo_labels(stack, 20);
  ASSERT_EQ(all.size(), 25u);
  ASSERT_EQ(recent.size(), 20u);
  EXPECT_EQ(all.front(), "Edit 25");
  EXPECT_EQ(all.back(), "Edit 1");
  EXPECT_EQ(recent.front(), "Edit 25");
  EXPECT_EQ(recent.back(), "Edit 6");
}

TEST(Orderings, DeleteBandsHighestFirst) {
  // Rows 3 to 4 and 8 to 9.
  const eng::LineBand bands[] = {{2, 3}, {7, 8}};
  EXPECT_EQ(eng::delete_bands_highest_first(bands),
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{7, 2}, {2, 2}}));
  const eng::LineBand one[] = {{5, 5}};
  EXPECT_EQ(eng::delete_bands_highest_first(one), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5, 1}}));
  EXPECT_TRUE(eng::delete_bands_highest_first({}).empty());
}

TEST(Orderings, EllipseOutline) {
  const auto pts = eng::ellipse_outline_points(0, 0, 10, 20, 0, eng::kEllipsePoints);
  ASSERT_EQ(pts.size(), 72u);
  EXPECT_FLOAT_EQ(pts[0].x, 10);
  EXPECT_FLOAT_EQ(pts[0].y, 10);
  EXPECT_NEAR(pts[18].x, 5, 1e-5);
  EXPECT_NEAR(pts[18].y, 20, 1e-5);
  EXPECT_NEAR(pts[36].x, 0, 1e-5);
  EXPECT_NEAR(pts[54].y, 0, 1e-5);
  const auto part = eng::ellipse_outline_points(5, 5, 2, 2, 18, 19);
  ASSERT_EQ(part.size(), 1u);
  EXPECT_NEAR(part[0].y, 7, 1e-5);
  EXPECT_TRUE(eng::ellipse_outline_points(0, 0, 1, 1, 5, 5).empty());
}

TEST(Orderings, NameAbbreviations) {
  const std::vector<std::string> names = {"January", "May", "Mo", "", "Sept", "\xC3\xA9t\xC3\xA9",  // "été": 5 bytes
                                          "ab\xC3\xA9x"};  // fourth byte continues "é"
  EXPECT_EQ(eng::name_abbreviations(names),
            (std::vector<std::string>{"Jan", "May", "Mo", "", "Sep", "\xC3\xA9t", "ab\xC3\xA9x"}));
}

TEST(Orderings, NumericLists) {
  const auto rows = eng::identity_matrix_rows(3, 0, 3);
  EXPECT_EQ(rows, (std::vector<std::vector<double>>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
  EXPECT_EQ(eng::identity_matrix_rows(3, 1, 2), (std::vector<std::vector<double>>{{0, 1, 0}}));

  const auto edges = eng::histogram_bin_edges(0, 1, 3);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_EQ(edges[0], 0.0);
  EXPECT_EQ(edges[1], 1.0 / 3.0);
  EXPECT_EQ(edges[2], 2.0 / 3.0);
  EXPECT_EQ(edges[3], 1.0);
  const auto negative = eng::histogram_bin_edges(-2, 2, 4);
  EXPECT_EQ(negative, (std::vector<double>{-2, -1, 0, 1, 2}));

  const double inf = std::numeric_limits<double>::infinity();
  const double three[] = {-0.0, inf, 2.5};
  const std::uint64_t counts[] = {4, 3, 2, 1};
  const auto hist = eng::histogram_rows(three, cr::Value::text("More"), counts);
  ASSERT_EQ(hist.size(), 4u);
  EXPECT_TRUE(hist[0].first.is_number());
  EXPECT_FALSE(std::signbit(hist[0].first.as_number()));
  EXPECT_EQ(hist[1].first.as_error(), cr::CellError::Num);
  EXPECT_EQ(hist[2].first.as_number(), 2.5);
  EXPECT_EQ(hist[3].first.as_text(), "More");
  EXPECT_EQ(hist[3].second, 1u);
  EXPECT_EQ(eng::histogram_rows(three, cr::Value::text("More"), std::span(counts, 2)).size(), 2u);

  const double x[] = {5, 7, 9, 11}, y[] = {1, 2, 3};
  EXPECT_EQ(eng::paired_differences(x, y, 0, 4), (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(eng::paired_differences(x, y, 1, 2), (std::vector<double>{5}));

  const double c[] = {1.5, 0.0, -2};
  const auto neg = eng::negated_coefficients(c);
  EXPECT_EQ(neg, (std::vector<double>{-1.5, -0.0, 2}));
  EXPECT_TRUE(std::signbit(neg[1]));

  // Two variables, one slack, two artificial columns, then the right-hand side.
  EXPECT_EQ(eng::simplex_column_mask(2, 1, 5, 0, 6), (std::vector<bool>{true, true, true, false, false, true}));
}

TEST(Orderings, ValueLists) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::Sheet& s = mdl::sheet_make_mut(wb.sheets[0]);
  for (std::uint32_t r = 0; r < 3; ++r)
    for (std::uint32_t col = 0; col < 3; ++col) {
      mdl::Cell cell;
      cell.value = cr::Value::number(10.0 * r + col);
      mdl::sheet_set_cell(s, r + 1, col + 1, std::move(cell));  // B2:D4
    }
  s.spilled_values[{5, 1}] = cr::Value::number(99);
  auto numbers = [](const std::vector<cr::Value>& v) {
    std::vector<double> out;
    for (const auto& x : v) out.push_back(x.is_number() ? x.as_number() : -1);
    return out;
  };
  EXPECT_EQ(numbers(eng::analysis_group_values(s, {1, 1}, true, 1, 3)), (std::vector<double>{10, 11, 12}));
  EXPECT_EQ(numbers(eng::analysis_group_values(s, {1, 1}, false, 2, 3)), (std::vector<double>{2, 12, 22}));
  EXPECT_EQ(numbers(eng::analysis_group_values(s, {1, 1}, false, 0, 5)), (std::vector<double>{0, 10, 20, -1, 99}));
  EXPECT_EQ(numbers(eng::analysis_group_values(s, {1048575, 16383}, true, 0, 2)), (std::vector<double>{-1, -1}));

  wb.sheets.push_back(wb.sheets[0]);
  wb.sheets.push_back(wb.sheets[0]);
  const eng::CellKey keys[] = {{0, 1, 1}, {2, 3, 3}, {5, 1, 1}, {1, 9, 9}};
  const auto out = eng::what_if_output_values(wb, keys);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].as_number(), 0);
  EXPECT_EQ(out[1].as_number(), 22);
  EXPECT_TRUE(out[2].is_empty());
  EXPECT_TRUE(out[3].is_empty());
}

TEST(Orderings, SparklinePoints) {
  auto arr = cr::array_new(2, 2, {cr::Value::number(1), cr::Value::text("x"), cr::Value(), cr::Value::number(4)});
  ASSERT_TRUE(arr);
  const cr::Value data = cr::value_from_array(std::move(*arr));
  const auto pts = eng::sparkline_points(data);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[0], (std::pair<bool, double>{true, 1}));
  EXPECT_FALSE(pts[1].first);
  EXPECT_FALSE(pts[2].first);
  EXPECT_EQ(pts[3], (std::pair<bool, double>{true, 4}));
  EXPECT_EQ(eng::sparkline_points(data, 3).size(), 3u);
  const auto single = eng::sparkline_points(cr::Value::number(7));
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].second, 7);
  EXPECT_FALSE(eng::sparkline_points(cr::Value::text("a"))[0].first);
}
