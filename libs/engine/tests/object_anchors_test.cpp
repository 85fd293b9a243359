#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/function_filter.hpp"
#include "vorlane/engine/object_anchors.hpp"
#include "vorlane/engine/range_text.hpp"
#include "vorlane/model/sheet.hpp"

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;
namespace fx = vorlane::formula;
using eng::Json;

namespace {

mdl::Anchor anchor_at(std::string_view a1, float dx, float dy, float w, float h,
                      mdl::AnchorMode mode = mdl::AnchorMode::MoveAndSize) {
  return {*cr::parse_cell_a1(a1), dx, dy, w, h, mode};
}

std::string corner_text(const eng::FarCorner& f) {
  return cr::write_cell_a1({f.row, f.col}) + "+" + std::to_string(f.x) + "," + std::to_string(f.y);
}

}  // namespace

TEST(ObjectAnchors, FarCorners) {
  mdl::Sheet s = mdl::sheet_new("S");  // columns 64 wide, rows 20 tall
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    mdl::Anchor anchor;
    const char* want;
  };
  const Case cases[] = {
      // A corner exactly on a boundary belongs to the cell right of and below it.
      {anchor_at("B2", 0, 0, 64, 20), "C3+0.000000,0.000000"},
      {anchor_at("B2", 10, 4, 30, 10), "B2+40.000000,14.000000"},
      {anchor_at("B2", 3, 2, -5, nan), "B2+3.000000,2.000000"},
      {anchor_at("XFC1", 0, 0, 200, 10), "XFD1+136.000000,10.000000"},
      {anchor_at("A1048575", 0, 0, 10, 50), "A1048576+10.000000,30.000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(corner_text(eng::anchor_far_corner(s, c.anchor)), c.want);

  // Custom sizes and hidden lines count.
  s.cols[1].size = 100;
  s.rows[0].hidden = true;
  EXPECT_EQ(corner_text(eng::anchor_far_corner(s, anchor_at("B1", 50, 0, 60, 25))), "C3+10.000000,5.000000");

  mdl::Sheet t = mdl::sheet_new("T");
  t.charts = {{1, anchor_at("A1", 0, 0, 64, 20)}, {2, anchor_at("B1", 0, 0, 64, 20)}};
  t.images = {{3, anchor_at("C1", 0, 0, 64, 20), "pic"}};
  t.shapes = {{4, anchor_at("D1", 0, 0, 64, 20)}};
  const auto corners = eng::sheet_object_far_corners(t);
  std::vector<std::string> got;
  for (const auto& f : corners) got.push_back(cr::write_cell_a1({f.row, f.col}));
  EXPECT_EQ(got, (std::vector<std::string>{"B2", "C2", "D2", "E2"}));
}

TEST(ObjectAnchors, ShiftOneAnchor) {
  const mdl::Sheet s = mdl::sheet_new("S");
  // C3 with dy 5 and three rows tall: the far corner lies in row 6, 5 down.
  const mdl::Anchor a = anchor_at("C3", 4, 5, 30, 60);
  const eng::FarCorner far = eng::anchor_far_corner(s, a);
  ASSERT_EQ(far.row, 5u);
  const auto rows = fx::LineAxis::RowAxis;
  struct Case {
    const char* what;
    eng::LineEdit edit;
    mdl::AnchorMode mode;
    std::uint32_t top_row;
    float height;
  };
  const Case cases[] = {
      {"insert inside", {true, 3, 2}, mdl::AnchorMode::MoveAndSize, 2, 100},
      {"insert before", {true, 0, 2}, mdl::AnchorMode::MoveAndSize, 4, 60},
      {"insert after", {true, 6, 2}, mdl::AnchorMode::MoveAndSize, 2, 60},
      {"delete inside", {false, 3, 2}, mdl::AnchorMode::MoveAndSize, 2, 20},
      {"delete the top row", {false, 2, 1}, mdl::AnchorMode::MoveAndSize, 2, 40},
      {"delete the far row", {false, 4, 3}, mdl::AnchorMode::MoveAndSize, 2, 0},
      {"delete before", {false, 0, 2}, mdl::AnchorMode::MoveAndSize, 0, 60},
      {"move only, insert inside", {true, 3, 2}, mdl::AnchorMode::MoveOnly, 2, 60},
      {"move only, delete the top row", {false, 2, 1}, mdl::AnchorMode::MoveOnly, 2, 60},
      {"move only, insert before", {true, 1, 4}, mdl::AnchorMode::MoveOnly, 6, 60},
      {"absolute", {true, 0, 5}, mdl::AnchorMode::Absolute, 2, 60},
  };
  for (const Case& c : cases) {
    mdl::Anchor in = a;
    in.mode = c.mode;
    // Lines inside a deleted band go to the first line after it, as the delete commands pass.
    const mdl::Anchor out = eng::shift_object_anchor(s, in, far, rows, c.edit.first, c.edit);
    EXPECT_EQ(out.cell.row, c.top_row) << c.what;
    EXPECT_EQ(out.cell.col, 2u) << c.what;
    EXPECT_FLOAT_EQ(out.height, c.height) << c.what;
    EXPECT_FLOAT_EQ(out.width, 30) << c.what;
    EXPECT_EQ(out.dx, 4) << c.what;
    EXPECT_EQ(out.dy, 5) << c.what;
    EXPECT_EQ(out.mode, c.mode) << c.what;
  }
}

TEST(ObjectAnchors, ShiftColumnsAndOverflow) {
  mdl::Sheet s = mdl::sheet_new("S");
  const mdl::Anchor a = anchor_at("B2", 0, 0, 128, 20);  // B..C, far corner D2
  const eng::FarCorner far = eng::anchor_far_corner(s, a);
  // Inserting a wider column inside the object's span: the new sheet's sizes count.
  s.cols[2].size = 100;
  const mdl::Anchor wider = eng::shift_object_anchor(s, a, far, fx::LineAxis::ColumnAxis, 0, {true, 2, 1});
  EXPECT_EQ(wider.cell.col, 1u);
  EXPECT_FLOAT_EQ(wider.width, 64 + 100 + 64);
  EXPECT_FLOAT_EQ(wider.height, 20);

  mdl::Anchor high = a;
  high.mode = mdl::AnchorMode::MoveOnly;
  high.cell.row = 0xFFFFFFF0u;
  const mdl::Anchor pushed = eng::shift_object_anchor(s, high, far, fx::LineAxis::RowAxis, 7, {true, 0, 100});
  EXPECT_EQ(pushed.cell.row, 7u);
}

TEST(ObjectAnchors, ShiftedObjectLists) {
  mdl::Sheet s = mdl::sheet_new("S");
  s.charts = {{1, anchor_at("A5", 0, 0, 64, 40)}, {2, anchor_at("A1", 0, 0, 64, 20)}};
  s.images = {{3, anchor_at("B5", 0, 0, 64, 20), ""}};
  s.shapes = {{4, anchor_at("C5", 0, 0, 64, 40)}, {5, anchor_at("D5", 0, 0, 64, 40)}};
  const auto far = eng::sheet_object_far_corners(s);
  ASSERT_EQ(far.size(), 5u);
  const eng::LineEdit insert{true, 5, 3};  // three rows inside the objects at row 5
  const auto charts = eng::shifted_object_anchors(s, std::span<const mdl::Chart>(s.charts), far,
                                                  fx::LineAxis::RowAxis, 0, insert);
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_FLOAT_EQ(charts[0].height, 100);
  EXPECT_FLOAT_EQ(charts[1].height, 20);
  const auto shapes = eng::shifted_object_anchors(s, std::span<const mdl::Shape>(s.shapes), far,
                                                  fx::LineAxis::RowAxis, 0, insert);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_FLOAT_EQ(shapes[0].height, 100);
  EXPECT_FLOAT_EQ(shapes[1].height, 100);
  // Without its far corner a shape keeps its anchor.
  const auto short_list = eng::shifted_object_anchors(s, std::span<const mdl::Shape>(s.shapes),
                                                      std::span(far).first(4), fx::LineAxis::RowAxis, 0, insert);
  EXPECT_FLOAT_EQ(short_list[0].height, 100);
  EXPECT_FLOAT_EQ(short_list[1].height, 40);
  EXPECT_EQ(short_list[1].cell.row, 4u);
}

TEST(RangeText, AbsoluteRangeText) {
  struct Case {
    const char* reference;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"B5", "Model!$B$5"},
      {" Other!b5:d9 ", "Model!$B$5:$D$9"},
      {"D9:B5", "Model!$B$5:$D$9"},
      {"$B$5", "Model!$B$5"},
      {"B5:B5", "Model!$B$5"},
      {"'My Sheet'!C:C", "Model!$C$1:$C$1048576"},
      {"2:3", "Model!$A$2:$XFD$3"},
      {"total", std::nullopt},
      {"", std::nullopt},
      {"B5,C6", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::absolute_range_text(c.reference, "Model"), c.want) << c.reference;
  EXPECT_EQ(eng::absolute_range_text("A1", "'My Data'"), "'My Data'!$A$1");
}

TEST(FunctionFilter, CategoryAndSearch) {
  const Json catalogue = Json::parse(R"([
    {"name": "SUM", "category": "Math & Trig", "description": "Adds numbers"},
    {"name": "SUMIF", "category": "math & trig", "description": "Adds cells that meet a condition"},
    {"name": "DSUM", "category": "Database", "description": "Adds database entries"},
    {"name": "SUBTOTAL", "category": "Math & Trig", "description": "A subtotal: sum, count and more"},
    {"name": "LEN", "category": "Text", "description": "Counts characters"},
    {"name": "ODD", "description": "No category"},
    {"name": "EMPTYCAT", "category": "", "description": "Empty category"},
    {"name": 5, "category": "Text", "description": 7}
  ])");
  auto names = [](const Json& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e["name"].is_string() ? e["name"].get<std::string>() : "?");
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(eng::filter_function_list(catalogue, "math & trig", std::nullopt)),
            (Names{"SUM", "SUMIF", "SUBTOTAL"}));
  EXPECT_EQ(names(eng::filter_function_list(catalogue, std::nullopt, "sum")),
            (Names{"SUM", "SUMIF", "DSUM", "SUBTOTAL"}));
  EXPECT_EQ(names(eng::filter_function_list(catalogue, "math & trig", "cond")), Names{"SUMIF"});
  EXPECT_EQ(names(eng::filter_function_list(catalogue, std::nullopt, "")).size(), 8u);
  EXPECT_EQ(names(eng::filter_function_list(catalogue, "", std::nullopt)), Names{"EMPTYCAT"});
  EXPECT_EQ(names(eng::filter_function_list(catalogue, std::nullopt, "count")), (Names{"SUBTOTAL", "LEN"}));
  EXPECT_TRUE(eng::filter_function_list(catalogue, "nothing", std::nullopt).empty());
}
